// An accept loop on 127.0.0.1, shared by the lobby, table and HTTP servers. Network thread only.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace devserver {

class ServerLog;

class Listener {
 public:
  using OnAccept = std::function<void(boost::asio::ip::tcp::socket socket)>;

  /// `name` labels its log lines ("lobby", "table", "http").
  Listener(boost::asio::io_context& io, std::string name, ServerLog& log);
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  /// Binds 127.0.0.1:`port` (0: the OS picks) and listens; false, with a log line, when the
  /// port cannot be had. Accepts nothing until start().
  bool bind(uint16_t port);
  /// Hands every accepted socket to `onAccept`, on the network thread.
  void start(OnAccept onAccept);
  /// Stops accepting; open connections are not touched.
  void stop();

  /// The bound port (0 before bind()).
  [[nodiscard]] uint16_t port() const { return port_; }

 private:
  void accept();

  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::steady_timer retry_;  // after a failed accept (out of descriptors), try again later
  std::string name_;
  ServerLog& log_;
  OnAccept onAccept_;
  uint16_t port_ = 0;
  bool stopped_ = false;
};

}  // namespace devserver
