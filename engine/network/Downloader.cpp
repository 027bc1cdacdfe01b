// Data and file downloads over the shared libcurl worker.
#include "engine/network/Downloader.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>   // FILE for the temporary file, std::rename and std::remove
#include <cstring>  // strerror
#include <unordered_map>
#include <utility>

#include "engine/base/Log.h"
#include "engine/network/detail/CurlWorker.h"
#include "engine/network/detail/EngineThread.h"
#include "engine/network/detail/Url.h"

namespace engine::network {
namespace {

// Progress is reported at most this often, so a fast download does not flood the frame queue.
constexpr std::chrono::milliseconds kProgressInterval{100};

// Task ids are unique in the process, so two downloaders never pick the same temporary name.
std::atomic<DownloadTaskId> g_nextTaskId{1};

std::string errnoText(int error) {
  return std::strerror(error);
}

// A temporary file that is removed unless it was renamed into place. Shared between the
// transfer and the queued success, so whichever lets go last cleans up.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  // A copy would give two owners of one path, and the first to be destroyed would remove the file
  // under the other.
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    // Runs when the last holder lets go, whether the transfer failed, was cancelled or its rename
    // failed. After a successful moveTo() the flag is set and nothing is removed.
    if (!kept_) std::remove(path_.c_str());
  }
  [[nodiscard]] const std::string& path() const { return path_; }
  /// Renames the file to `target`. Returns 0, or errno when the rename failed.
  int moveTo(const std::string& target) {
    // errno is read straight after the failed call, before another library call can change it.
    // kept_ stays false on this path, so the destructor still removes the temporary file.
    if (std::rename(path_.c_str(), target.c_str()) != 0) return errno;
    kept_ = true;
    return 0;
  }

 private:
  std::string path_;
  bool kept_ = false;
};

}  // namespace

// Entries are added by startTask() and leave through take(), which the three final deliveries and
// cancelTask() share. Whoever takes the entry first ends the task; a later delivery for the same
// id finds nothing and returns without calling a handler. That is how a result already queued when
// the task is cancelled gets dropped. The map has no lock, so it may be touched on the engine
// thread only.
struct Downloader::State {
  struct Entry {
    DownloadTask task;
    DownloadHandlers handlers;
  };

  // The pointer is good only until the map changes, so copy what is needed before calling a
  // handler.
  Entry* find(DownloadTaskId id) {
    auto it = entries.find(id);
    return it == entries.end() ? nullptr : &it->second;
  }
  // Removes the task and hands back its entry, so a handler may start or cancel tasks freely.
  bool take(DownloadTaskId id, Entry& out) {
    auto it = entries.find(id);
    if (it == entries.end()) return false;
    // The entry is moved out before the erase, which destroys what is left in the map. `out` then
    // owns the handlers and keeps them alive while one of them runs.
    out = std::move(it->second);
    entries.erase(it);
    return true;
  }

  void deliverProgress(DownloadTaskId id, int64_t received, int64_t expected) {
    // Looks the entry up without taking it, because more progress and the final result are still
    // to come.
    Entry* entry = find(id);
    if (entry == nullptr || !entry->handlers.onProgress) return;
    DownloadTask task = entry->task;  // the handler may cancel its own task
    // The handler is copied for the same reason as the task: cancelling would destroy the
    // std::function while it is still running.
    std::function<void(const DownloadTask&, int64_t, int64_t)> handler = entry->handlers.onProgress;
    handler(task, received, expected);
  }

  void deliverData(DownloadTaskId id, std::vector<unsigned char>& data) {
    Entry entry;
    if (!take(id, entry)) return;
    engine::log("download %s: %zu bytes", detail::pathForLog(entry.task.requestURL).c_str(),
                data.size());
    if (entry.handlers.onDataSuccess) entry.handlers.onDataSuccess(entry.task, data);
  }

  void deliverFile(DownloadTaskId id, TemporaryFile& file, uint64_t bytes) {
    Entry entry;
    // Taking the entry comes before the rename, so a cancelled task cannot replace the target even
    // if its body had arrived in full.
    if (!take(id, entry)) return;  // cancelled: the temporary file goes with `file`
    const std::string path = detail::pathForLog(entry.task.requestURL);
    // The rename waits until this point on the engine thread, so the target changes just before
    // onFileSuccess is called. If it fails, the task ends with onError and the existing errno as
    // detail.
    if (int error = file.moveTo(entry.task.storagePath); error != 0) {
      engine::log("download %s failed: the temporary file could not be renamed (%s)", path.c_str(),
                  errnoText(error).c_str());
      if (entry.handlers.onError) {
        entry.handlers.onError(entry.task, DownloadError::FileOperation, error,
                               "could not rename the temporary file");
      }
      return;
    }
    engine::log("download %s: %llu bytes saved", path.c_str(),
                static_cast<unsigned long long>(bytes));
    if (entry.handlers.onFileSuccess) entry.handlers.onFileSuccess(entry.task);
  }

  void deliverError(DownloadTaskId id, DownloadError error, long errorDetail,
                    const std::string& message) {
    Entry entry;
    if (!take(id, entry)) return;
    engine::log("download %s failed: %s", detail::pathForLog(entry.task.requestURL).c_str(),
                message.c_str());
    if (entry.handlers.onError) entry.handlers.onError(entry.task, error, errorDetail, message);
  }

  std::unordered_map<DownloadTaskId, Entry> entries;
};

namespace {

// Lives through one download: configure() opens the file and sets the options, write() and
// progress() run as bytes arrive, and finish() turns the outcome into a single posted delivery. It
// refers to its task by id only and leaves the handlers to the state on the engine thread.
class DownloadTransfer final : public detail::CurlTransfer {
 public:
  // maxBytes_ is chosen while temporaryPath still holds its text; the path is moved away only in
  // the constructor body. Moving it in the initializer list ahead of maxBytes_ could give a file
  // task the data limit.
  DownloadTransfer(std::weak_ptr<Downloader::State> state, DownloadTaskId id, std::string url,
                   std::string temporaryPath, const DownloaderSettings& settings)
      : state_(std::move(state)),
        id_(id),
        url_(std::move(url)),
        settings_(settings),
        maxBytes_(temporaryPath.empty() ? settings.maxDataBytes : settings.maxFileBytes) {
    if (!temporaryPath.empty())
      temporary_ = std::make_shared<TemporaryFile>(std::move(temporaryPath));
  }
  // The destructor body runs before the members are destroyed, so the file is closed by the time
  // temporary_ removes it. Some platforms refuse to delete an open file.
  ~DownloadTransfer() override { closeFile(); }  // an unhanded temporary file goes with temporary_

  bool configure(CURL* easy) override {
    if (temporary_) {
      file_ = std::fopen(temporary_->path().c_str(), "wb");
      if (file_ == nullptr) {
        // Kept for finish(), which checks fileError_ before libcurl's code and so reports a file
        // error instead of a network one.
        fileError_ = errno;
        return false;
      }
    }
    // url_ is a member, so the text lives as long as the transfer.
    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);  // an error page is not the file asked for
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     detail::toMilliseconds(settings_.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // libcurl aborts when the speed stays below one byte per second for this many seconds. Zero
    // would switch the check off, so 0 and negative settings are raised to 1.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(settings_.stallTimeoutSeconds, 1L));
    // Lets libcurl refuse a body whose announced length is over the limit. write() counts the
    // bytes that really arrive, which also covers replies that announce no length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_));
    return true;
  }

  bool write(const char* data, size_t length) override {
    // received_ never exceeds maxBytes_, so the subtraction cannot wrap, while received_ + length
    // might. With a limit of 100 and 90 bytes received, 10 more are accepted and 11 are refused.
    if (length > maxBytes_ - received_) {
      tooLarge_ = true;
      return false;
    }
    received_ += length;
    // No open file means a data task, since configure() fails when a file task's file cannot be
    // opened.
    if (file_ == nullptr) {
      data_.insert(data_.end(), data, data + length);
      return true;
    }
    if (std::fwrite(data, 1, length, file_) != length) {
      // A short write need not set errno. EIO stands in so that fileError_ is nonzero and finish()
      // sees the failure.
      fileError_ = errno != 0 ? errno : EIO;
      return false;
    }
    return true;
  }

  void progress(int64_t received, int64_t expected) override {
    auto now = std::chrono::steady_clock::now();
    // Skips calls that bring no new bytes or come too soon. After a report at 500 ms, calls at 540
    // and 590 ms are dropped and one at 600 ms passes. The last bytes may therefore go unreported,
    // and a handler must not wait for received to equal expected.
    if (received == lastReported_ || now - lastProgress_ < kProgressInterval) return;
    lastReported_ = received;
    lastProgress_ = now;
    detail::postToEngine(state_, [id = id_, received, expected](Downloader::State& state) {
      state.deliverProgress(id, received, expected);
    });
  }

  void finish(CURLcode code, long status, const std::string& errorText) override {
    // Closing comes first because buffered bytes may reach the disk only now, and a full disk can
    // show up here. closeFile() stands on the left of && so that it runs even when an earlier
    // error is already recorded, and that earlier error is kept.
    if (!closeFile() && fileError_ == 0) fileError_ = errno != 0 ? errno : EIO;
    if (fileError_ != 0) {
      fail(DownloadError::FileOperation, fileError_,
           "could not write the temporary file (" + errnoText(fileError_) + ")");
    } else if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
      fail(DownloadError::TooLarge, static_cast<long>(maxBytes_),
           "body larger than " + std::to_string(maxBytes_) + " bytes");
    } else if (code == CURLE_HTTP_RETURNED_ERROR ||
               (code == CURLE_OK && (status < 200 || status > 299))) {
      // Also reached when libcurl is content but the status is outside 2xx: FAILONERROR acts from
      // 400 up, so a final 304 arrives with CURLE_OK and is refused here.
      fail(DownloadError::HttpStatus, status, "HTTP status " + std::to_string(status));
    } else if (code != CURLE_OK) {
      fail(DownloadError::Network, static_cast<long>(code),
           errorText.empty() ? detail::curlCodeText(code) : errorText);
    } else if (temporary_) {
      // The file is already closed, so the rename works on complete contents. The queued call now
      // owns the temporary file, and dropping that call unrun removes it.
      detail::postToEngine(state_,
                           [id = id_, file = std::move(temporary_), bytes = received_](
                               Downloader::State& state) { state.deliverFile(id, *file, bytes); });
    } else {
      detail::postToEngine(state_,
                           [id = id_, data = std::move(data_)](Downloader::State& state) mutable {
                             state.deliverData(id, data);
                           });
    }
  }

 private:
  // Returns false when buffered bytes could not be written out.
  bool closeFile() {
    if (file_ == nullptr) return true;
    bool ok = std::fclose(file_) == 0;
    // Cleared even when fclose fails, because the stream may not be used or closed again. The
    // destructor's second call then does nothing.
    file_ = nullptr;
    return ok;
  }

  void fail(DownloadError error, long errorDetail, std::string message) {
    temporary_.reset();  // removes the partial file now
    detail::postToEngine(state_, [id = id_, error, errorDetail,
                                  message = std::move(message)](Downloader::State& state) {
      state.deliverError(id, error, errorDetail, message);
    });
  }

  // Weak, so a running transfer does not keep the state alive once the downloader has let it go.
  std::weak_ptr<Downloader::State> state_;
  DownloadTaskId id_;
  std::string url_;
  DownloaderSettings settings_;
  uint64_t maxBytes_;
  std::shared_ptr<TemporaryFile> temporary_;  // null for a data task and once handed over
  std::FILE* file_ = nullptr;
  std::vector<unsigned char> data_;
  uint64_t received_ = 0;
  int fileError_ = 0;
  bool tooLarge_ = false;
  int64_t lastReported_ = 0;
  std::chrono::steady_clock::time_point lastProgress_{};
};

bool isAbsoluteHttpUrl(const std::string& url) {
  detail::UrlParts parts;
  return detail::splitUrl(url, parts) && (parts.scheme == "http" || parts.scheme == "https");
}

}  // namespace

Downloader::Downloader(const DownloaderSettings& settings)
    : settings_(settings),
      state_(std::make_shared<State>()),
      worker_(std::make_unique<detail::CurlWorker>()) {}

Downloader::~Downloader() {
  // Explicit, so the worker is gone before state_ and the handlers it holds are destroyed.
  worker_.reset();
}

DownloadTaskId Downloader::createDownloadDataTask(const std::string& url, DownloadHandlers handlers,
                                                  const std::string& identifier) {
  DownloadTask task;
  task.identifier = identifier;
  // storagePath stays empty, which is what marks this as a data task in startTask().
  task.requestURL = url;
  return startTask(std::move(task), std::move(handlers));
}

DownloadTaskId Downloader::createDownloadFileTask(const std::string& url,
                                                  const std::string& storagePath,
                                                  DownloadHandlers handlers,
                                                  const std::string& identifier) {
  // Checked here because startTask() would take an empty path for a data task and collect the body
  // in memory.
  if (storagePath.empty()) {
    engine::log("download %s refused: the file task has no storage path",
                detail::pathForLog(url).c_str());
    return 0;
  }
  DownloadTask task;
  task.identifier = identifier;
  task.requestURL = url;
  task.storagePath = storagePath;
  return startTask(std::move(task), std::move(handlers));
}

DownloadTaskId Downloader::startTask(DownloadTask task, DownloadHandlers handlers) {
  if (!isAbsoluteHttpUrl(task.requestURL)) {
    engine::log("download %s refused: the URL must be an absolute http:// or https:// URL",
                detail::pathForLog(task.requestURL).c_str());
    return 0;
  }
  task.id = g_nextTaskId++;
  std::string temporaryPath;
  // For target "save/a.bin" and id 7 the temporary file is "save/a.bin.7.part". The id keeps two
  // downloads to one target from writing into the same file.
  if (!task.storagePath.empty())
    temporaryPath = task.storagePath + "." + std::to_string(task.id) + ".part";
  // The id and URL are copied out first, because the next statement moves the task into the map.
  // The entry is registered before the worker starts, so a result has somewhere to go.
  DownloadTaskId id = task.id;
  std::string url = task.requestURL;
  state_->entries[id] = State::Entry{std::move(task), std::move(handlers)};
  worker_->start(id, std::make_unique<DownloadTransfer>(state_, id, std::move(url),
                                                        std::move(temporaryPath), settings_));
  return id;
}

bool Downloader::cancelTask(DownloadTaskId id) {
  State::Entry entry;
  // The entry goes first, which silences results already queued; then the worker is told to stop.
  // The handlers are released on return, after both steps.
  if (!state_->take(id, entry)) return false;
  worker_->cancel(id);
  return true;
}

size_t Downloader::getPendingCount() const {
  // Final deliveries take the entry before calling a handler, so a task is no longer counted
  // inside its own success or error handler.
  return state_->entries.size();
}

}  // namespace engine::network
