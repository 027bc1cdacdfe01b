// A small HTTP/1.1 server for the network tests: listens on 127.0.0.1 on a port the OS picks,
// answers each request from a handler chosen by path, and can misbehave on purpose (cut a reply
// short, never answer, hold a reply until released, send it slowly). One request per connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

/// One request as the server read it.
struct HttpExchange {
  std::string method;
  std::string target;                          ///< path and query as sent
  std::string path;                            ///< target without the query
  std::map<std::string, std::string> headers;  ///< names lower-cased
  std::string body;                            ///< bytes as received, NUL bytes included
};

/// What the server answers.
struct HttpReply {
  enum class Ending {
    Complete,  ///< the whole reply, then the connection closes
    Cut,       ///< headers announcing the whole body, then `cutAfterBytes` of it, then close
    Silent,    ///< no answer at all; the connection stays open until the server stops
    Held,      ///< the whole reply, but only once releaseHeld() is called
    Trickle,   ///< the headers, then the body in `pieces` parts with `pauseMilliseconds` between
  };
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  Ending ending = Ending::Complete;
  size_t cutAfterBytes = 0;
  size_t pieces = 4;
  int pauseMilliseconds = 150;
};

class TestHttpServer {
 public:
  /// Runs on the server's thread; must be safe to call from it.
  using Handler = std::function<HttpReply(const HttpExchange& request)>;

  /// Starts listening at once. Paths without a route get 404.
  TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;
  /// Stops, dropping open connections, and joins the thread.
  ~TestHttpServer();

  [[nodiscard]] uint16_t port() const;
  /// "http://127.0.0.1:<port>" + target.
  [[nodiscard]] std::string url(const std::string& target) const;
  /// Answers requests for `path` (exact match, query ignored) with `handler`.
  void route(const std::string& path, Handler handler);
  /// Shorthand: always the same reply for `path`.
  void route(const std::string& path, HttpReply reply);
  /// Every request read so far, in arrival order.
  [[nodiscard]] std::vector<HttpExchange> exchanges() const;
  [[nodiscard]] size_t requestCount() const;
  /// Replies written in full (or cut as asked) so far.
  [[nodiscard]] size_t repliesSent() const;
  /// Replies waiting in Held mode.
  [[nodiscard]] size_t heldCount() const;
  /// Sends every held reply; Held replies to requests that arrive afterwards are sent at once.
  void releaseHeld();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

/// A port on 127.0.0.1 with nothing listening (bound by the OS, then closed again).
[[nodiscard]] uint16_t closedPort();

}  // namespace test_support
