// The accept loop and thread of the test servers.
#include "support/LoopbackServer.h"

namespace test_support {

namespace asio = boost::asio;
using tcp = boost::asio::ip::tcp;

// Binds to port 0 and reads back the port the OS chose, then runs a chain of accepts on one
// thread, where handling a connection queues the next accept.
LoopbackServer::LoopbackServer() {
  tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  acceptor_.open(endpoint.protocol());
  acceptor_.set_option(tcp::acceptor::reuse_address(true));
  acceptor_.bind(endpoint);
  acceptor_.listen();
  port_ = acceptor_.local_endpoint().port();
}

LoopbackServer::~LoopbackServer() {
  stop();
}

void LoopbackServer::start(OnAccept onAccept) {
  onAccept_ = std::move(onAccept);
  // Queued before the thread starts, because run() returns as soon as the io_context has no work.
  accept();
  thread_ = std::thread([this] { io_.run(); });
}

void LoopbackServer::stop() {
  io_.stop();
  if (thread_.joinable()) thread_.join();
}

void LoopbackServer::accept() {
  acceptor_.async_accept([this](boost::system::error_code ec, tcp::socket socket) {
    if (ec) return;
    onAccept_(std::move(socket));
    accept();
  });
}

}  // namespace test_support
