// The libcurl multi loop behind HttpClient and Downloader.
#include "engine/network/detail/CurlWorker.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine::network::detail {
namespace {

// How long the thread sleeps in curl_multi_poll when nothing happens; new work wakes it at once.
constexpr int kPollMilliseconds = 1000;
// A sixth redirect in a row ends the transfer with CURLE_TOO_MANY_REDIRECTS.
constexpr long kMaxRedirects = 5;

// Runs the global setup once per process, whichever worker comes first. The result is remembered,
// so a failure is not retried and later workers fail as well.
bool initialiseLibcurl() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}

}  // namespace

bool CurlTransfer::header(const char*, size_t) {
  return true;
}

void CurlTransfer::progress(int64_t, int64_t) {}

std::string curlCodeText(CURLcode code) {
  return curl_easy_strerror(code);
}

long toMilliseconds(float seconds) {
  constexpr float kMaxSeconds = 24.0f * 60.0f * 60.0f;
  // Clamped before the cast: 1.5 gives 1500, -3 gives 0 and 100000 gives 86400000, which fits even
  // a 32-bit long.
  return static_cast<long>(std::min(std::max(seconds, 0.0f), kMaxSeconds) * 1000.0f);
}

// Held through a unique_ptr, so its address stays the same when the map grows. libcurl keeps
// pointers to it and to errorText.
struct CurlWorker::Active {
  uint64_t id = 0;
  std::unique_ptr<CurlTransfer> transfer;
  CURL* easy = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};  // libcurl writes here; must not move while active
};

namespace {

size_t onBody(char* data, size_t size, size_t count, void* user) {
  // begin() stores a CurlTransfer pointer, not one to a derived class, so this cast from void*
  // gets back exactly what was stored.
  auto* transfer = static_cast<CurlTransfer*>(user);
  size_t length = size * count;
  return transfer->write(data, length) ? length : 0;  // a short count makes libcurl abort
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<CurlTransfer*>(user);
  size_t length = size * count;
  return transfer->header(data, length) ? length : 0;
}

int onProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t,
               curl_off_t) {
  // libcurl passes the total first, while progress() takes the received count first. A non-zero
  // return would abort the transfer.
  static_cast<CurlTransfer*>(user)->progress(static_cast<int64_t>(downloaded),
                                             static_cast<int64_t>(downloadTotal));
  return 0;
}

}  // namespace

CurlWorker::CurlWorker() {
  // A null multi_ marks a worker without a thread; start(), cancel() and the destructor test it
  // before doing anything else.
  if (initialiseLibcurl()) multi_ = curl_multi_init();
  if (multi_ == nullptr) {
    engine::log("network: libcurl could not be set up; requests will fail");
    return;
  }
  thread_ = std::thread([this] { run(); });
}

CurlWorker::~CurlWorker() {
  if (multi_ == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  // Ends the current poll early. The multi handle may be cleaned up only after the join, since
  // run() uses it to remove the transfers that are left.
  curl_multi_wakeup(multi_);
  thread_.join();
  curl_multi_cleanup(multi_);
}

void CurlWorker::start(uint64_t id, std::unique_ptr<CurlTransfer> transfer) {
  if (multi_ == nullptr) {
    transfer->finish(CURLE_FAILED_INIT, 0, "libcurl is not available");
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    starts_.emplace_back(id, std::move(transfer));
  }
  // Without this a new transfer could wait out the poll, up to a second. A wakeup sent between two
  // polls is not lost: the next poll returns at once.
  curl_multi_wakeup(multi_);
}

// Only queues the request, so the transfer may still finish before the worker thread gets to it.
void CurlWorker::cancel(uint64_t id) {
  if (multi_ == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cancels_.push_back(id);
  }
  curl_multi_wakeup(multi_);
}

void CurlWorker::run() {
  std::vector<std::pair<uint64_t, std::unique_ptr<CurlTransfer>>> starts;
  std::vector<uint64_t> cancels;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) break;
      // The swap empties the shared queues quickly, so the lock is not held while transfers are
      // configured, finished or destroyed.
      starts.swap(starts_);
      cancels.swap(cancels_);
    }
    // Starts first: a cancel queued right after its start lands in the same batch.
    for (auto& [id, transfer] : starts) begin(id, std::move(transfer));
    for (uint64_t id : cancels) abort(id);
    starts.clear();
    cancels.clear();

    int running = 0;
    // Does what can be done without blocking. Finished transfers are collected before the poll, so
    // their results do not wait for it.
    curl_multi_perform(multi_, &running);
    collectFinished();
    curl_multi_poll(multi_, nullptr, 0, kPollMilliseconds, nullptr);
  }
  while (!active_.empty()) remove(active_.begin()->second.get());
  std::lock_guard<std::mutex> lock(mutex_);
  starts_.clear();  // queued after the last batch: dropped like any unfinished transfer
}

void CurlWorker::begin(uint64_t id, std::unique_ptr<CurlTransfer> transfer) {
  auto active = std::make_unique<Active>();
  active->id = id;
  active->transfer = std::move(transfer);
  active->easy = curl_easy_init();
  CURL* easy = active->easy;
  CurlTransfer* target = active->transfer.get();
  if (easy == nullptr) {
    target->finish(CURLE_FAILED_INIT, 0, "libcurl could not make a transfer");
    return;
  }
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL,
                   1L);  // timeouts must not raise signals in a threaded process
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, active->errorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, target);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, target);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &onProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, target);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  // Lets collectFinished() get from libcurl's handle back to this Active.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, active.get());
  // On failure finish() is called here and the transfer never enters active_, so a later cancel of
  // its id finds nothing.
  if (!target->configure(easy) || curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    target->finish(CURLE_FAILED_INIT, 0, "the transfer could not be set up");
    curl_easy_cleanup(easy);
    return;
  }
  // Reached only once the multi handle has accepted the transfer, so each entry can be undone by
  // remove(). The id must not be in use: replacing an entry would destroy an Active that libcurl
  // still points to.
  active_[id] = std::move(active);
}

void CurlWorker::abort(uint64_t id) {
  auto it = active_.find(id);
  if (it != active_.end()) remove(it->second.get());
}

void CurlWorker::collectFinished() {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* privateData = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
    auto* active = static_cast<Active*>(privateData);
    long status = 0;
    curl_easy_getinfo(active->easy, CURLINFO_RESPONSE_CODE, &status);
    // The message and errorText are both gone after remove(), so the result is handed over first.
    active->transfer->finish(message->data.result, status, active->errorText);
    remove(active);
  }
}

// The easy handle goes before the Active because its options point into it and its transfer.
// `active` is dangling afterwards.
void CurlWorker::remove(Active* active) {
  curl_multi_remove_handle(multi_, active->easy);
  curl_easy_cleanup(active->easy);  // may write a configured cookie file
  active_.erase(active->id);        // destroys the transfer
}

}  // namespace engine::network::detail
