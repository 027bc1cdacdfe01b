// The test HTTP server on Boost.Asio, with Beast's parser reading the requests.
#include "support/TestHttpServer.h"

#include "support/LoopbackServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>

namespace test_support {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;

namespace {

// Serves one request per connection on a single server thread. A session reads the request,
// records it, asks the route's handler for a reply and then lets the reply's ending decide whether
// to send, cut, park or trickle it. The test thread sees the results through state guarded by a
// mutex and through atomic counters, while parked sessions belong to the server thread, so
// releasing them is posted there.
constexpr uint64_t kMaxRequestBodyBytes = uint64_t{64} << 20;

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The reply's header block, with Content-Length for the whole body and Connection: close.
std::string headBlock(const HttpReply& reply) {
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                     std::string(http::obsolete_reason(static_cast<http::status>(reply.status))) +
                     "\r\n";
  bool hasLength = false;
  // A route may supply its own Content-Length, in whatever letter case, and it then replaces the
  // computed one, so a test can announce a length that differs from the body.
  for (const auto& [name, value] : reply.headers) {
    if (lowerCase(name) == "content-length") hasLength = true;
    head += name + ": " + value + "\r\n";
  }
  if (!hasLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  head += "Connection: close\r\n\r\n";
  return head;
}

}  // namespace

class Session;

struct TestHttpServer::Impl {
  LoopbackServer loop;  // first: its io_context outlives every session

  mutable std::mutex mutex;  // routes and exchanges: the test thread reads them
  std::map<std::string, Handler> routes;
  std::vector<HttpExchange> exchanges;
  std::atomic<size_t> sent{0};
  std::atomic<size_t> held{0};
  // Server thread only: set by releaseHeld, so a Held reply whose request arrives later (a
  // request still in flight when the test released) is sent at once instead of parked forever.
  bool heldReleased = false;

  // Server thread only: sessions kept open without an answer.
  std::vector<std::shared_ptr<Session>> parked;
};

// A session has no owner except the handlers waiting on it, which capture a shared_ptr, and the
// parked list. Once neither refers to it, it is destroyed and its socket closes.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(TestHttpServer::Impl& server, tcp::socket socket)
      : server_(server), socket_(std::move(socket)) {}

  void start() {
    // Must be set before the read starts. Beast's default limit for requests is 1 MiB; this raises
    // it to 64 << 20 = 67,108,864 bytes.
    parser_.body_limit(kMaxRequestBodyBytes);
    http::async_read(
        socket_, buffer_, parser_,
        [self = shared_from_this()](beast::error_code ec, size_t) { self->onRead(ec); });
  }

  // Tells Held sessions from Silent ones, since both sit in the parked list.
  bool isHeld() const { return held_; }

  void release() {
    // The session stays in the parked list after its release, so clearing the flag keeps a second
    // releaseHeld() from sending the reply again.
    held_ = false;
    send(headBlock(reply_) + reply_.body);
  }

 private:
  void onRead(beast::error_code ec) {
    if (ec) return;
    const auto& request = parser_.get();
    HttpExchange exchange;
    exchange.method = std::string(request.method_string());
    exchange.target = std::string(request.target());
    // "/a?x=1" gives "/a". Without a '?', find returns npos and substr keeps the whole target.
    exchange.path = exchange.target.substr(0, exchange.target.find('?'));
    for (const auto& field : request) {
      // When a header is repeated, the last value replaces the earlier ones.
      exchange.headers[lowerCase(std::string(field.name_string()))] = std::string(field.value());
    }
    exchange.body = request.body();
    TestHttpServer::Handler handler;
    {
      // The handler is copied under the lock but called after it is released. The mutex is not
      // recursive, so a handler that calls route() or exchanges() would otherwise deadlock.
      std::lock_guard<std::mutex> lock(server_.mutex);
      server_.exchanges.push_back(exchange);
      auto it = server_.routes.find(exchange.path);
      if (it != server_.routes.end()) handler = it->second;
    }
    if (handler) {
      reply_ = handler(exchange);
    } else {
      reply_.status = 404;
      reply_.body = "no route";
    }
    switch (reply_.ending) {
      case HttpReply::Ending::Complete:
        send(headBlock(reply_) + reply_.body);
        break;
      case HttpReply::Ending::Cut:
        // The head is built from the full body: with 10 bytes and cutAfterBytes 4, it announces 10
        // and 4 follow. A cut beyond the end sends the whole body.
        send(headBlock(reply_) +
             reply_.body.substr(0, std::min(reply_.cutAfterBytes, reply_.body.size())));
        break;
      case HttpReply::Ending::Silent:
        // No read, write or timer is pending here, so this reference is what keeps the connection
        // open.
        server_.parked.push_back(shared_from_this());
        break;
      case HttpReply::Ending::Trickle:
        trickle(0);
        break;
      case HttpReply::Ending::Held:
        if (server_.heldReleased) {
          send(headBlock(reply_) + reply_.body);
          break;
        }
        held_ = true;
        server_.parked.push_back(shared_from_this());
        // Counted after parking, so a test that waits for heldCount() and then calls releaseHeld()
        // finds this session in the list.
        ++server_.held;
        break;
    }
  }

  // Writes the head with the first piece, then each further piece after a pause.
  void trickle(size_t piece) {
    const size_t pieces = std::max<size_t>(reply_.pieces, 1);
    // Rounds up, so 10 bytes in 4 pieces go out as 3, 3, 3 and 1. Zero pieces count as one.
    const size_t size = (reply_.body.size() + pieces - 1) / pieces;
    std::string bytes = piece == 0 ? headBlock(reply_) : std::string();
    // Rounding up can use the body early: 5 bytes in 4 pieces give 2, 2, 1 and nothing. The fourth
    // offset would be 6, and substr throws past the end, hence the clamp to 5.
    bytes += reply_.body.substr(std::min(piece * size, reply_.body.size()), size);
    // The last piece goes through send(), which also closes the connection.
    if (piece + 1 >= pieces) return send(std::move(bytes));
    out_ = std::move(bytes);
    asio::async_write(
        socket_, asio::buffer(out_),
        [self = shared_from_this(), piece](beast::error_code ec, size_t) {
          if (ec) return;
          self->timer_.expires_after(std::chrono::milliseconds(self->reply_.pauseMilliseconds));
          self->timer_.async_wait([self, piece](beast::error_code ec2) {
            if (!ec2) self->trickle(piece + 1);
          });
        });
  }

  void send(std::string bytes) {
    // async_write does not copy the bytes, so they must live in the session until the handler
    // runs.
    out_ = std::move(bytes);
    asio::async_write(socket_, asio::buffer(out_),
                      [self = shared_from_this()](beast::error_code, size_t) {
                        beast::error_code ignored;
                        self->socket_.shutdown(tcp::socket::shutdown_send, ignored);
                        self->socket_.close(ignored);
                        ++self->server_.sent;
                      });
  }

  TestHttpServer::Impl& server_;
  tcp::socket socket_;
  beast::flat_buffer buffer_;
  http::request_parser<http::string_body> parser_;
  HttpReply reply_;
  std::string out_;
  // Declared after socket_, whose executor it takes on construction.
  asio::steady_timer timer_{socket_.get_executor()};
  bool held_ = false;
};

TestHttpServer::TestHttpServer() : impl_(std::make_unique<Impl>()) {
  impl_->loop.start([impl = impl_.get()](tcp::socket socket) {
    std::make_shared<Session>(*impl, std::move(socket))->start();
  });
}

TestHttpServer::~TestHttpServer() {
  // Joining the thread first leaves nothing else that could touch the parked list while it is
  // cleared.
  impl_->loop.stop();
  impl_->parked.clear();
}

uint16_t TestHttpServer::port() const {
  return impl_->loop.port();
}

std::string TestHttpServer::url(const std::string& target) const {
  return "http://127.0.0.1:" + std::to_string(port()) + target;
}

void TestHttpServer::route(const std::string& path, Handler handler) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->routes[path] = std::move(handler);
}

void TestHttpServer::route(const std::string& path, HttpReply reply) {
  route(path, [reply](const HttpExchange&) { return reply; });
}

std::vector<HttpExchange> TestHttpServer::exchanges() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->exchanges;
}

size_t TestHttpServer::requestCount() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->exchanges.size();
}

size_t TestHttpServer::repliesSent() const {
  return impl_->sent.load();
}

size_t TestHttpServer::heldCount() const {
  return impl_->held.load();
}

void TestHttpServer::releaseHeld() {
  // The parked list and the held flags have no lock, so the work runs on the server thread, and
  // this call returns before the replies go out. Releasing just starts writes, whose handlers run
  // later, so the list does not change during the loop.
  asio::post(impl_->loop.io(), [impl = impl_.get()] {
    impl->heldReleased = true;
    for (auto& session : impl->parked) {
      if (session->isHeld()) {
        session->release();
        --impl->held;
      }
    }
  });
}

uint16_t closedPort() {
  asio::io_context io;
  // This constructor opens, binds and listens, so the OS has assigned the port by the next line.
  tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  uint16_t port = acceptor.local_endpoint().port();
  acceptor.close();
  return port;
}

}  // namespace test_support
