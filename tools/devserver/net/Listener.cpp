// Binding and the accept loop.
#include "devserver/net/Listener.h"

#include "devserver/ServerLog.h"

#include <boost/asio/error.hpp>

#include <chrono>

namespace devserver {

namespace asio = boost::asio;
using tcp = boost::asio::ip::tcp;

Listener::Listener(asio::io_context& io, std::string name, ServerLog& log)
    : acceptor_(io), retry_(io), name_(std::move(name)), log_(log) {}

bool Listener::bind(uint16_t port) {
  const tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), port);
  // Each step runs only while ec is clear, so the message logged below belongs to the first step
  // that failed.
  boost::system::error_code ec;
  acceptor_.open(endpoint.protocol(), ec);
  if (!ec) acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) acceptor_.bind(endpoint, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  // Asks the socket rather than copying the argument, since with port 0 the real number is known
  // only after binding.
  if (!ec) port_ = acceptor_.local_endpoint(ec).port();
  if (ec) {
    log_.write(name_ + ": cannot listen on 127.0.0.1:" + std::to_string(port) + ": " +
               ec.message());
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    return false;
  }
  return true;
}

void Listener::start(OnAccept onAccept) {
  onAccept_ = std::move(onAccept);
  accept();
}

void Listener::stop() {
  // Set before closing, because an accept that has already succeeded may have its handler queued
  // with no error; the flag makes that handler drop its socket.
  stopped_ = true;
  boost::system::error_code ignored;
  acceptor_.close(ignored);
  retry_.cancel();
}

void Listener::accept() {
  // The handlers hold a plain this, so the listener must outlive them.
  acceptor_.async_accept([this](boost::system::error_code ec, tcp::socket socket) {
    if (stopped_ || ec == asio::error::operation_aborted) return;
    if (ec) {
      // The pause keeps a lasting failure from turning into a busy loop of accepts and log lines.
      log_.write(name_ + ": accept failed: " + ec.message() + "; retrying in 100 ms");
      retry_.expires_after(std::chrono::milliseconds(100));
      retry_.async_wait([this](boost::system::error_code waitEc) {
        // Cancelling the timer sets waitEc; stopped_ covers a timer that had already expired when
        // stop() ran.
        if (!waitEc && !stopped_) accept();
      });
      return;
    }
    onAccept_(std::move(socket));
    accept();
  });
}

}  // namespace devserver
