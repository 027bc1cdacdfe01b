// The libcurl worker shared by the HTTP client and the downloader (internal to engine/network):
// one multi handle driven by one thread, so transfers run side by side and can be aborted.
// Transfers never touch engine objects; they hand their results to the engine thread themselves.
#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine::network::detail {

/// One transfer run by a CurlWorker. Every method runs on the worker thread.
class CurlTransfer {
 public:
  CurlTransfer() = default;
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;
  /// Runs when the transfer ends in any way, finished, aborted or dropped at shutdown.
  virtual ~CurlTransfer() = default;

  /// Sets the transfer's own options (URL, method, body, headers, timeouts) on `easy`; the
  /// worker has already set the callbacks, the allowed protocols and the redirect limit.
  /// Returns false to fail at once: finish() then gets CURLE_FAILED_INIT.
  virtual bool configure(CURL* easy) = 0;
  /// A piece of the reply body. Returning false aborts; finish() then gets CURLE_WRITE_ERROR.
  virtual bool write(const char* data, size_t length) = 0;
  /// One reply header line, CRLF included. Returning false aborts like write().
  virtual bool header(const char* data, size_t length);
  /// Body bytes received so far and the total announced by the server (0 when unknown).
  virtual void progress(int64_t received, int64_t expected);
  /// The end of a transfer that was not aborted by cancel() or shutdown: libcurl's result, the
  /// status of the last reply (0 when none came) and libcurl's error text (may be empty).
  virtual void finish(CURLcode code, long status, const std::string& errorText) = 0;
};

/// Owns the thread and the multi handle. Every public call is safe from any thread.
class CurlWorker {
 public:
  /// Starts the thread. When libcurl cannot be set up it logs once and every start() fails.
  CurlWorker();
  CurlWorker(const CurlWorker&) = delete;
  CurlWorker& operator=(const CurlWorker&) = delete;
  /// Aborts every unfinished transfer (destroyed without finish()) and joins the thread.
  ~CurlWorker();

  /// Queues `transfer` under `id` (unique per worker, chosen by the caller). When the worker
  /// is not running, finish(CURLE_FAILED_INIT) runs at once on the calling thread.
  void start(uint64_t id, std::unique_ptr<CurlTransfer> transfer);
  /// Aborts the transfer `id` if it has not finished yet: it is destroyed without finish().
  /// An unknown or finished id is ignored.
  void cancel(uint64_t id);

 private:
  struct Active;

  void run();
  void begin(uint64_t id, std::unique_ptr<CurlTransfer> transfer);
  void abort(uint64_t id);
  void collectFinished();
  void remove(Active* active);

  CURLM* multi_ = nullptr;  // touched only by the worker thread once it runs
  std::thread thread_;

  std::mutex mutex_;  // guards the three queues below
  std::vector<std::pair<uint64_t, std::unique_ptr<CurlTransfer>>> starts_;
  std::vector<uint64_t> cancels_;
  bool stopping_ = false;

  // Worker thread only.
  std::unordered_map<uint64_t, std::unique_ptr<Active>> active_;
};

/// `seconds` as libcurl's milliseconds; limits over a day are taken as a day, which keeps the
/// conversion in range.
[[nodiscard]] long toMilliseconds(float seconds);

/// The text libcurl gives for `code` ("Couldn't connect to server", ...).
[[nodiscard]] std::string curlCodeText(CURLcode code);

}  // namespace engine::network::detail
