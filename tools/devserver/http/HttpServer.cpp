// Beast's reading and writing around the zone-address answer.
#include "devserver/http/HttpServer.h"

#include "devserver/ServerLog.h"
#include "devserver/http/ZoneAddress.h"
#include "devserver/table/TableServer.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <functional>
#include <optional>

namespace devserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;

namespace {

// A request over either limit makes the parser fail, so it reaches onRead() as an error: it is
// logged and the connection is closed without an HTTP answer.
constexpr std::uint32_t kMaxHeaderBytes = 8 * 1024;
constexpr std::uint64_t kMaxBodyBytes = 8 * 1024;
// A connection that sends nothing for this long is closed.
constexpr std::chrono::seconds kIdleTimeout{30};

}  // namespace

// One connection, alternating between one read and one write, so a single parser_ and response_
// are enough. The completion handlers hold a shared_ptr to the session, which keeps it alive while
// an operation is pending, even after the server has dropped it from its set.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(asio::ip::tcp::socket socket, ServerLog& log, const TableServer& table,
              std::function<void(const std::shared_ptr<HttpSession>&)> onGone)
      : stream_(std::move(socket)), log_(log), table_(table), onGone_(std::move(onGone)) {}

  void read() {
    // A Beast parser serves one message, so each request gets a new one and the limits are set
    // again. buffer_ stays, since it may already hold the first bytes of the next request.
    parser_.emplace();
    parser_->header_limit(kMaxHeaderBytes);
    parser_->body_limit(kMaxBodyBytes);
    stream_.expires_after(kIdleTimeout);
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
  }

  void close() {
    beast::error_code ignored;
    stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

 private:
  void onRead(beast::error_code ec) {
    if (ec) {
      // These three are ordinary ends: the client closed between requests, close() cancelled the
      // read, or the idle time ran out.
      if (ec != http::error::end_of_stream && ec != asio::error::operation_aborted &&
          ec != beast::error::timeout) {
        log_.write("http: a request that cannot be read: " + ec.message());
      }
      finish();
      return;
    }
    const auto& request = parser_->get();
    const auto method = request.method_string();
    const auto target = request.target();
    const HttpAnswer answer =
        answerZoneAddress(std::string_view(method.data(), method.size()),
                          std::string_view(target.data(), target.size()), table_.ports());
    log_.write("http: " + answer.logLine);
    response_ = {};
    response_.version(request.version());
    response_.result(static_cast<http::status>(answer.status));
    response_.set(http::field::content_type, "application/json");
    // Needs the version set above: HTTP/1.1 persists by default, while HTTP/1.0 needs a Connection
    // field to say so.
    response_.keep_alive(request.keep_alive());
    response_.body() = answer.body;
    // Sets Content-Length from the body, so it has to follow the body assignment.
    response_.prepare_payload();
    stream_.expires_after(kIdleTimeout);
    http::async_write(stream_, response_,
                      [self = shared_from_this()](beast::error_code writeEc, std::size_t) {
                        if (writeEc || !self->response_.keep_alive()) {
                          self->finish();
                          return;
                        }
                        self->read();
                      });
  }

  void finish() {
    close();
    if (onGone_) {
      // The callback makes the server erase its shared_ptr; the one passed here keeps the session
      // alive until the call returns.
      auto onGone = std::move(onGone_);
      onGone(shared_from_this());
    }
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> response_;
  ServerLog& log_;
  const TableServer& table_;
  std::function<void(const std::shared_ptr<HttpSession>&)> onGone_;
};

HttpServer::HttpServer(asio::io_context& io, ServerLog& log, const TableServer& table)
    : log_(log), table_(table), listener_(io, "http", log) {}

HttpServer::~HttpServer() = default;

void HttpServer::start() {
  listener_.start([this](asio::ip::tcp::socket socket) {
    auto session = std::make_shared<HttpSession>(
        std::move(socket), log_, table_,
        [this](const std::shared_ptr<HttpSession>& gone) { sessions_.erase(gone); });
    sessions_.insert(session);
    session->read();
  });
}

void HttpServer::stop() {
  listener_.stop();
  // The copy keeps the sessions alive while they are closed. A read or write still pending then
  // ends with an error, and its finish() erases an entry that is already gone, which does nothing.
  const auto snapshot = sessions_;
  sessions_.clear();
  for (const auto& session : snapshot) session->close();
}

}  // namespace devserver
