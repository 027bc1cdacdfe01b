// Beast's client calls on a private io_context with a deadline.
#include "devserver/client/HttpGet.h"

#include <boost/asio/io_context.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>

namespace devserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;

// Performs one GET as a chain of handlers, connect then write then read, each started by the one
// before it. All of them run inside io.run() on this thread, so they can refer to the locals here,
// and only a read that completes without error sets ok.
std::optional<HttpResult> httpGet(uint16_t port, const std::string& target, Milliseconds timeout) {
  asio::io_context io;
  beast::tcp_stream stream(io);
  beast::flat_buffer buffer;
  http::request<http::empty_body> request{http::verb::get, target, 11};
  request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
  http::response<http::string_body> response;
  bool ok = false;

  stream.expires_after(timeout);  // covers the whole exchange
  stream.async_connect(
      asio::ip::tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), port),
      [&](beast::error_code ec) {
        // A failed step starts no further operation, so io.run() runs out of work and returns with
        // ok still false.
        if (ec) return;
        http::async_write(stream, request, [&](beast::error_code writeEc, std::size_t) {
          if (writeEc) return;
          http::async_read(stream, buffer, response,
                           [&](beast::error_code readEc, std::size_t) { ok = !readEc; });
        });
      });
  io.run();
  beast::error_code ignored;
  stream.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  // An HTTP error status is still a result: a 404 reply comes back with status 404, not as
  // nullopt.
  if (!ok) return std::nullopt;
  const auto contentType = response[http::field::content_type];
  // A reply without the header gives an empty content type.
  return HttpResult{static_cast<int>(response.result_int()),
                    std::string(contentType.data(), contentType.size()), response.body()};
}

}  // namespace devserver
