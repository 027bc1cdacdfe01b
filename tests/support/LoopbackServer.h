// What both test servers share (internal to tests/support): an io_context on its own thread and
// an acceptor on 127.0.0.1 at a port the OS picks, handing each accepted socket to a callback.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <cstdint>
#include <functional>
#include <thread>

namespace test_support {

class LoopbackServer {
 public:
  using OnAccept = std::function<void(boost::asio::ip::tcp::socket socket)>;

  /// Binds and listens at once, so port() is known; accepts nothing until start().
  LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  /// Stops if still running. The owner should call stop() itself before destroying what the
  /// callbacks use.
  ~LoopbackServer();

  /// Starts the thread; `onAccept` runs on it for every connection.
  void start(OnAccept onAccept);
  /// Stops the io_context (handlers not yet run are dropped) and joins the thread. Idempotent.
  void stop();

  [[nodiscard]] boost::asio::io_context& io() { return io_; }
  [[nodiscard]] uint16_t port() const { return port_; }

 private:
  void accept();

  boost::asio::io_context io_;  // first: outlives the acceptor and every accepted socket
  boost::asio::ip::tcp::acceptor acceptor_{io_};
  uint16_t port_ = 0;
  OnAccept onAccept_;
  std::thread thread_;
};

}  // namespace test_support
