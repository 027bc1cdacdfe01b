// The dev server's HTTP endpoint (Boost.Beast): HTTP/1.1 with keep-alive, each request answered
// by answerZoneAddress. Requests are bounded in size and time. Network thread only.
#pragma once

#include "devserver/net/Listener.h"

#include <cstdint>
#include <memory>
#include <set>

namespace devserver {

class HttpSession;
class ServerLog;
class TableServer;

class HttpServer {
 public:
  HttpServer(boost::asio::io_context& io, ServerLog& log, const TableServer& table);
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;
  ~HttpServer();

  /// Binds 127.0.0.1:`port` (0: the OS picks); false, logged, when it cannot.
  bool bind(uint16_t port) { return listener_.bind(port); }
  void start();
  /// Stops accepting and closes every connection.
  void stop();

  [[nodiscard]] uint16_t port() const { return listener_.port(); }

 private:
  ServerLog& log_;
  const TableServer& table_;
  Listener listener_;
  std::set<std::shared_ptr<HttpSession>> sessions_;
};

}  // namespace devserver
