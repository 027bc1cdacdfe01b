// The HTTP client: requests run by libcurl on a worker thread, replies delivered on the engine
// thread through Director::performFunctionInEngineThread at the start of a later frame.
// Log lines name the method, the path (never the query), the status and the body length only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine::network {

class HttpRequest;

namespace detail {
class CurlWorker;
}

/// Names one sent request; 0 is never a valid id.
using HttpRequestId = uint64_t;

/// Every call is for the engine thread. Destroying the client aborts what is in flight and
/// delivers nothing more.
class HttpClient {
 public:
  /// The process-wide client, made on first use.
  static HttpClient* getInstance();
  /// Destroys the process-wide client (tests); the next getInstance() makes a fresh one.
  static void destroyInstance();

  HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  ~HttpClient();

  /// Starts `request` (retained until its reply has been handled or it is cancelled) and
  /// returns its id. The callback runs once on the engine thread with the reply, unless the
  /// request is cancelled or its owner (HttpRequest::setOwner) is gone by then.
  /// Returns 0 and logs when the request is null, its URL is not an absolute http(s) URL or a
  /// header line holds CR or LF; nothing is sent and the callback never runs.
  HttpRequestId send(HttpRequest* request);
  /// Drops request `id`: it is aborted if still running and its callback will not run.
  /// Returns false for an id that is unknown or already answered.
  bool cancel(HttpRequestId id);
  /// True while request `id` has been sent and its reply not yet handled.
  [[nodiscard]] bool isPending(HttpRequestId id) const;
  /// The number of requests sent and not yet answered or cancelled.
  [[nodiscard]] size_t getPendingCount() const;

  /// Keeps cookies between requests: in memory only when `cookieFile` is empty, else also read
  /// from and written to that file. Applies to requests sent afterwards. Off by default.
  void enableCookies(const std::string& cookieFile = "");
  /// The configured cookie file; empty when cookies are kept in memory or off.
  [[nodiscard]] const std::string& getCookieFilename() const;

  /// The longest a connection may take to open, in seconds (default 30). Values <= 0 restore
  /// the default. Applies to requests sent afterwards.
  void setTimeoutForConnect(float seconds);
  [[nodiscard]] float getTimeoutForConnect() const;
  /// The longest a whole request may take, connection included, in seconds (default 60).
  /// Values <= 0 restore the default. Applies to requests sent afterwards.
  void setTimeoutForRead(float seconds);
  [[nodiscard]] float getTimeoutForRead() const;
  /// The largest reply body accepted, in bytes (default 32 MiB); a larger reply fails with
  /// code 63. 0 restores the default. Applies to requests sent afterwards.
  void setMaxResponseBytes(size_t bytes);
  [[nodiscard]] size_t getMaxResponseBytes() const;

  /// The engine-thread state replies are delivered to; internal, shared with the transfers.
  struct State;

 private:
  std::shared_ptr<State> state_;
  std::unique_ptr<detail::CurlWorker> worker_;  // destroyed first: joins before state_ goes
};

}  // namespace engine::network
