// Downloads to memory (data tasks) or to a file (file tasks), run by libcurl on a worker thread.
// Progress, success and error reach each task's own handlers on the engine thread through
// Director::performFunctionInEngineThread. A file task writes a temporary file beside its
// target and renames it only when the whole body has arrived with a 2xx status, so a failed or
// cancelled download never leaves a partial file under the target name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::network {

namespace detail {
class CurlWorker;
}

/// Names one download; 0 is never a valid id.
using DownloadTaskId = uint64_t;

/// What a handler is told about its task. Valid for the duration of the call.
struct DownloadTask {
  DownloadTaskId id = 0;
  std::string identifier;  ///< the caller's label, handed back unchanged
  std::string requestURL;
  std::string storagePath;  ///< the target file; empty for a data task
};

/// Why a download failed.
enum class DownloadError {
  InvalidParams = -1,  ///< refused before starting (never reported through onError)
  FileOperation = -2,  ///< the temporary file could not be written or renamed; detail = errno
  Network = -3,        ///< connection refused, timed out or cut; detail = libcurl's code
  HttpStatus = -4,     ///< the server answered with a status other than 2xx; detail = the status
  TooLarge = -5,       ///< the body was over the size limit; detail = the limit in bytes
};

/// A task's handlers, each optional, each called on the engine thread. A task ends with exactly
/// one of the success handler of its kind or onError, unless it is cancelled.
struct DownloadHandlers {
  /// Body bytes received so far and the total the server announced (0 when unknown). Calls are
  /// spaced out, so not every byte count is reported.
  std::function<void(const DownloadTask& task, int64_t received, int64_t expected)> onProgress;
  /// A data task's body, NUL bytes included; the handler may move the bytes out.
  std::function<void(const DownloadTask& task, std::vector<unsigned char>& data)> onDataSuccess;
  /// A file task's target now holds the whole body.
  std::function<void(const DownloadTask& task)> onFileSuccess;
  std::function<void(const DownloadTask& task, DownloadError error, long detail,
                     const std::string& message)>
      onError;
};

/// Limits for a downloader, fixed at construction.
struct DownloaderSettings {
  float connectTimeoutSeconds = 30.0f;  ///< the longest a connection may take to open
  /// A download that receives nothing for this long fails (whole seconds, libcurl's unit).
  long stallTimeoutSeconds = 30;
  size_t maxDataBytes = size_t{64} << 20;     ///< largest body of a data task
  uint64_t maxFileBytes = uint64_t{1} << 30;  ///< largest body of a file task
};

/// Every call is for the engine thread. Destroying the downloader aborts every task, removes
/// their temporary files and delivers nothing more.
class Downloader {
 public:
  explicit Downloader(const DownloaderSettings& settings = DownloaderSettings{});
  Downloader(const Downloader&) = delete;
  Downloader& operator=(const Downloader&) = delete;
  ~Downloader();

  /// Starts downloading `url` (absolute http or https) to memory. Returns the task id, or 0
  /// with a log line when the URL is not usable; no handler runs then.
  DownloadTaskId createDownloadDataTask(const std::string& url, DownloadHandlers handlers,
                                        const std::string& identifier = "");
  /// Starts downloading `url` to `storagePath`, through the temporary file
  /// `storagePath` + "." + id + ".part" in the same folder (which must exist). An existing
  /// target is replaced only on success. Returns the task id, or 0 with a log line when the URL
  /// is not usable or `storagePath` is empty; no handler runs then.
  DownloadTaskId createDownloadFileTask(const std::string& url, const std::string& storagePath,
                                        DownloadHandlers handlers,
                                        const std::string& identifier = "");
  /// Drops task `id`: aborted, its temporary file removed, no handler called any more.
  /// Returns false for an unknown or finished id.
  bool cancelTask(DownloadTaskId id);
  /// The number of tasks started and not yet finished or cancelled.
  [[nodiscard]] size_t getPendingCount() const;

  /// The engine-thread state results are delivered to; internal, shared with the transfers.
  struct State;

 private:
  DownloadTaskId startTask(DownloadTask task, DownloadHandlers handlers);

  DownloaderSettings settings_;
  std::shared_ptr<State> state_;
  std::unique_ptr<detail::CurlWorker> worker_;  // destroyed first: joins before state_ goes
};

}  // namespace engine::network
