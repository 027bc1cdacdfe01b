// The test WebSocket server: one Beast stream per connection on one server thread.
#include "support/TestWebSocketServer.h"

#include "support/LoopbackServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <mutex>

namespace test_support {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

// Holds what the sessions report and the test thread reads: messages and targets under the mutex,
// and an atomic count of closes begun by clients. Each accepted socket gets a session that reads
// the upgrade request, accepts it and then alternates between reading a message and writing the
// answer. Commands leave that cycle by closing or dropping the connection, or change the answer.
// All sessions run on the loop's single thread, so their own fields need no lock.
struct TestWebSocketServer::Impl {
  LoopbackServer loop;  // first: its io_context outlives every session

  mutable std::mutex mutex;
  std::vector<Message> received;
  std::vector<std::string> targets;
  std::atomic<size_t> closedByClient{0};
};

namespace {

// Kept alive by the shared_ptr in its pending handlers; when a handler returns without starting
// another operation, the session ends and its socket closes.
class WsSession : public std::enable_shared_from_this<WsSession> {
 public:
  WsSession(TestWebSocketServer::Impl& server, tcp::socket socket)
      : server_(server), ws_(std::move(socket)) {}

  void start() {
    // The upgrade request is read as plain HTTP first, which makes its target available before the
    // handshake is answered.
    http::async_read(ws_.next_layer(), buffer_, request_,
                     [self = shared_from_this()](beast::error_code ec, size_t) {
                       if (ec || !websocket::is_upgrade(self->request_)) return;
                       // Recorded before the answer goes out: a client that sees the connection open must find
                       // its target here.
                       {
                         std::lock_guard<std::mutex> lock(self->server_.mutex);
                         self->server_.targets.emplace_back(self->request_.target());
                       }
                       self->ws_.async_accept(self->request_, [self](beast::error_code ec2) {
                         self->onAccepted(ec2);
                       });
                     });
  }

 private:
  void onAccepted(beast::error_code ec) {
    if (ec) return;
    buffer_.consume(buffer_.size());
    read();
  }

  void read() {
    ws_.async_read(buffer_,
                   [self = shared_from_this()](beast::error_code ec, size_t) { self->onRead(ec); });
  }

  void onRead(beast::error_code ec) {
    if (ec == websocket::error::closed) {
      // Beast reports closed whichever side began the handshake; closing_ is set when the server
      // did, and such closes are not counted.
      if (!closing_) ++server_.closedByClient;
      return;
    }
    if (ec) return;
    TestWebSocketServer::Message message;
    message.binary = ws_.got_binary();
    message.bytes = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    {
      std::lock_guard<std::mutex> lock(server_.mutex);
      // Recorded before the commands are looked at, so they show up in received() too.
      server_.received.push_back(message);
    }
    // Commands must be text: a binary message with the same bytes is echoed.
    if (!message.binary && message.bytes == "server:close") {
      closing_ = true;
      ws_.async_close(websocket::close_code::normal,
                      [self = shared_from_this()](beast::error_code) {});
      read();  // completes with closed once the client answers
      return;
    }
    if (!message.binary && message.bytes == "server:drop") {
      beast::error_code ignored;
      // Closes the TCP socket beneath the WebSocket stream, so no close frame is sent.
      ws_.next_layer().close(ignored);
      return;
    }
    if (!message.binary && message.bytes == "server:binary-nul") {
      message.binary = true;
      // The explicit length is needed, as construction from a plain C string would stop at the NUL
      // and give just "a".
      message.bytes = std::string("a\0b", 3);
    }
    // message is a local and async_write does not copy, so the bytes move to a member. The next
    // read starts after this write finishes, so out_ is not overwritten while in use.
    out_ = std::move(message.bytes);
    // The stream keeps this setting between messages, so it is set again for each answer.
    ws_.binary(message.binary);
    ws_.async_write(asio::buffer(out_), [self = shared_from_this()](beast::error_code ec2, size_t) {
      if (!ec2) self->read();
    });
  }

  TestWebSocketServer::Impl& server_;
  websocket::stream<tcp::socket> ws_;
  beast::flat_buffer buffer_;
  http::request<http::string_body> request_;
  std::string out_;
  bool closing_ = false;
};

}  // namespace

TestWebSocketServer::TestWebSocketServer() : impl_(std::make_unique<Impl>()) {
  impl_->loop.start([impl = impl_.get()](tcp::socket socket) {
    std::make_shared<WsSession>(*impl, std::move(socket))->start();
  });
}

TestWebSocketServer::~TestWebSocketServer() {
  // Joins the server thread before Impl is destroyed, since the handlers refer to it.
  impl_->loop.stop();
}

uint16_t TestWebSocketServer::port() const {
  return impl_->loop.port();
}

std::string TestWebSocketServer::url(const std::string& target) const {
  return "ws://127.0.0.1:" + std::to_string(port()) + target;
}

std::vector<TestWebSocketServer::Message> TestWebSocketServer::received() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->received;
}

std::vector<std::string> TestWebSocketServer::handshakeTargets() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->targets;
}

size_t TestWebSocketServer::closedByClient() const {
  return impl_->closedByClient.load();
}

}  // namespace test_support
