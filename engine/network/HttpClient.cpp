// The HTTP client over the shared libcurl worker.
#include "engine/network/HttpClient.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/network/detail/CurlWorker.h"
#include "engine/network/detail/EngineThread.h"
#include "engine/network/detail/Url.h"

namespace engine::network {
namespace {

// These defaults are both the starting values in State and what the setters fall back to when
// given a value that is not positive.
constexpr float kDefaultConnectSeconds = 30.0f;
constexpr float kDefaultReadSeconds = 60.0f;
constexpr size_t kDefaultMaxResponseBytes = size_t{32} << 20;
// A header block larger than this is no reply this client expects.
constexpr size_t kMaxHeaderBytes = size_t{64} << 10;


bool isAbsoluteHttpUrl(const std::string& url) {
  detail::UrlParts parts;
  return detail::splitUrl(url, parts) && (parts.scheme == "http" || parts.scheme == "https");
}

bool hasLineBreak(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    // Either character would end the header early and turn the rest of the string into another
    // header line.
    if (line.find_first_of("\r\n") != std::string::npos) return true;
  }
  return false;
}

// What a transfer needs, copied on the engine thread so the worker never touches the request.
struct HttpJob {
  HttpRequest::Type type = HttpRequest::Type::Get;
  std::string url;
  std::vector<char> body;
  std::vector<std::string> headers;
  // Both times are fixed when send() builds the job, so later setter calls do not change a request
  // already started.
  long connectMilliseconds = 0;
  long totalMilliseconds = 0;
  size_t maxBodyBytes = 0;
  bool cookies = false;
  std::string cookieFile;
  // Borrowed from State, which frees it; the job must not.
  CURLSH* share = nullptr;
};

// What comes back to the engine thread.
struct HttpResult {
  bool succeed = false;
  // The HTTP status when succeed is true, otherwise libcurl's error code. Read succeed first: 28
  // here means a timeout, not a status.
  long code = 0;
  std::vector<char> body;
  std::vector<char> header;
  std::string error;
};

}  // namespace

// send() adds a request to pending, and deliver() or cancel() removes it, whichever comes first;
// the other then finds no entry and does nothing. Transfers hold this state weakly and reach it
// only through calls posted to the engine thread, so the map needs no lock.
struct HttpClient::State {
  explicit State(HttpClient* client) : owner(client) {}
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    pending.clear();
    // libcurl refuses to free a share that an easy handle still uses, so the worker has to be
    // finished before the state goes. The client's destructor keeps that order.
    if (share != nullptr) curl_share_cleanup(share);
  }

  void deliver(HttpRequestId id, HttpResult& result);

  HttpClient* owner;
  // Starts at 1 because send() returns 0 for a refusal. Ids are unique within one client only.
  HttpRequestId nextId = 1;
  std::unordered_map<HttpRequestId, RefPtr<HttpRequest>> pending;  // each held until handled
  bool cookies = false;
  std::string cookieFile;
  CURLSH* share = nullptr;  // the cookie jar shared by the transfers; used on the worker only
  float connectSeconds = kDefaultConnectSeconds;
  float readSeconds = kDefaultReadSeconds;
  size_t maxResponseBytes = kDefaultMaxResponseBytes;
};

namespace {

// Carries one request through the worker: configure() turns the job into libcurl options, header()
// and write() collect the reply into result_, and finish() settles the outcome and posts it. job_
// has to stay unchanged meanwhile, because libcurl keeps pointers into it.
class HttpTransfer final : public detail::CurlTransfer {
 public:
  HttpTransfer(std::weak_ptr<HttpClient::State> state, HttpRequestId id, HttpJob job)
      : state_(std::move(state)), id_(id), job_(std::move(job)) {}
  ~HttpTransfer() override {
    // libcurl does not copy the header list, so it is freed here with the transfer and not after
    // configure().
    if (headerList_ != nullptr) curl_slist_free_all(headerList_);
  }

  bool configure(CURL* easy) override {
    curl_easy_setopt(easy, CURLOPT_URL, job_.url.c_str());
    const bool sendsBody = job_.type != HttpRequest::Type::Get;
    switch (job_.type) {
      case HttpRequest::Type::Get: curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L); break;
      // Nothing to set: giving libcurl POSTFIELDS below already selects POST. PUT and DELETE use
      // the same body path and only replace the method name.
      case HttpRequest::Type::Post: break;
      case HttpRequest::Type::Put: curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT"); break;
      case HttpRequest::Type::Delete: curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
    }
    // A DELETE without data skips this block and goes out without a body. POST and PUT enter it
    // even when their body is empty.
    if (sendsBody && (job_.type != HttpRequest::Type::Delete || !job_.body.empty())) {
      // POSTFIELDS with an explicit size sends the bytes as they are, NUL bytes included.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job_.body.size()));
      // libcurl keeps this pointer and does not copy the bytes, so job_.body must not change or
      // move while the transfer runs.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job_.body.data());
    }
    for (const std::string& line : job_.headers) headerList_ = curl_slist_append(headerList_, line.c_str());
    // libcurl would otherwise wait for "100 Continue" before larger bodies.
    headerList_ = curl_slist_append(headerList_, "Expect:");
    if (headerList_ == nullptr) return false;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList_);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job_.connectMilliseconds);
    // Bounds the whole request, connection included. With the defaults, a connection that takes 20
    // s to open leaves 40 s of the 60 for the rest.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job_.totalMilliseconds);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job_.maxBodyBytes));
    if (job_.cookies) {
      // Without a share the request still runs, but its cookies stay with its own handle and do
      // not reach other requests.
      if (job_.share != nullptr) curl_easy_setopt(easy, CURLOPT_SHARE, job_.share);
      // An empty name turns the cookie engine on without reading any file.
      curl_easy_setopt(easy, CURLOPT_COOKIEFILE, job_.cookieFile.c_str());
      // libcurl writes the jar file when the easy handle is cleaned up, not as cookies arrive.
      if (!job_.cookieFile.empty()) curl_easy_setopt(easy, CURLOPT_COOKIEJAR, job_.cookieFile.c_str());
    }
    return true;
  }

  bool write(const char* data, size_t length) override {
    // The body never grows past the limit, so the subtraction cannot wrap. With a limit of 100 and
    // 90 bytes held, 10 more fit and 11 set tooLarge_.
    if (length > job_.maxBodyBytes - result_.body.size()) {
      tooLarge_ = true;
      return false;
    }
    result_.body.insert(result_.body.end(), data, data + length);
    return true;
  }

  bool header(const char* data, size_t length) override {
    // After a redirect only the last reply's headers are kept.
    if (length >= 5 && std::equal(data, data + 5, "HTTP/")) result_.header.clear();
    // Counts all header lines of the current reply together, up to 65536 bytes. tooLarge_ stays
    // unset because it concerns the body, so finish() reports the code libcurl gives.
    if (length > kMaxHeaderBytes - result_.header.size()) return false;
    result_.header.insert(result_.header.end(), data, data + length);
    return true;
  }

  void finish(CURLcode code, long status, const std::string& errorText) override {
    if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
      // A refusal in write() reaches here as a write error. Both ways of exceeding the limit are
      // given the same code, so callers can test for one value.
      code = CURLE_FILESIZE_EXCEEDED;
      result_.error = "reply larger than " + std::to_string(job_.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
      result_.error = errorText.empty() ? detail::curlCodeText(code) : errorText;
    }
    // Success means that a reply arrived, whatever its status: a 404 gives succeed true and code
    // 404, while a timeout gives succeed false and code 28.
    result_.succeed = code == CURLE_OK;
    result_.code = result_.succeed ? status : static_cast<long>(code);
    // A reply cut off midway may have left part of a body or header, which must not look like a
    // usable answer.
    if (!result_.succeed) {
      result_.body.clear();
      result_.header.clear();
    }
    // The lambda is mutable so that deliver() can move the body and headers out instead of copying
    // them.
    detail::postToEngine(state_, [id = id_, result = std::move(result_)](HttpClient::State& state) mutable {
      state.deliver(id, result);
    });
  }

 private:
  std::weak_ptr<HttpClient::State> state_;
  HttpRequestId id_;
  HttpJob job_;
  HttpResult result_;
  curl_slist* headerList_ = nullptr;
  bool tooLarge_ = false;
};

std::unique_ptr<HttpClient>& sharedClient() {
  // Holds null until getInstance() fills it. Resetting the pointer, as destroyInstance() does,
  // allows a new client to be made later.
  static std::unique_ptr<HttpClient> client;
  return client;
}

}  // namespace

void HttpClient::State::deliver(HttpRequestId id, HttpResult& result) {
  auto it = pending.find(id);
  if (it == pending.end()) return;  // cancelled after the worker finished
  // The reference is moved out before the erase, so the request survives its removal from the map.
  // The callback then sees it as no longer pending and may send or cancel freely.
  RefPtr<HttpRequest> request = std::move(it->second);
  pending.erase(it);
  const char* method = requestTypeName(request->getRequestType());
  const std::string path = detail::pathForLog(request->getUrl());
  // Checked now and not when sending, since the owner may go away while the request is in flight.
  if (request->isOwnerGone()) {
    engine::log("http %s %s: reply dropped, its owner is gone", method, path.c_str());
    return;
  }
  if (result.succeed) {
    engine::log("http %s %s: status %ld, %zu bytes", method, path.c_str(), result.code, result.body.size());
  } else {
    // On failure finish() has stored libcurl's code here, which is what makes the cast to CURLcode
    // valid.
    engine::log("http %s %s failed: %s (code %ld)", method, path.c_str(),
                detail::curlCodeText(static_cast<CURLcode>(result.code)).c_str(), result.code);
  }
  // Held past any pool drain the callback might cause.
  const RefPtr<HttpResponse> response(HttpResponse::create(request));
  response->setSucceed(result.succeed);
  response->setResponseCode(result.code);
  response->setResponseData(std::move(result.body));
  response->setResponseHeader(std::move(result.header));
  response->setErrorBuffer(std::move(result.error));
  // Copied to a local because the state may be gone once the callback has started.
  HttpClient* client = owner;
  HttpResponseCallback callback = request->getResponseCallback();  // a copy: the callback may reset it
  request = nullptr;  // the response holds its own reference
  // Warning: the callback may destroy the client; nothing here touches `this` afterwards.
  if (callback) callback(client, response);
}

HttpClient* HttpClient::getInstance() {
  std::unique_ptr<HttpClient>& client = sharedClient();
  if (!client) client = std::make_unique<HttpClient>();
  return client.get();
}

void HttpClient::destroyInstance() { sharedClient().reset(); }

HttpClient::HttpClient()
    : state_(std::make_shared<State>(this)), worker_(std::make_unique<detail::CurlWorker>()) {}

HttpClient::~HttpClient() {
  worker_.reset();  // joins the thread, so no transfer uses the cookie jar any more
  // The state can outlive the client while a delivery is still running, so its pointer back must
  // not be left dangling.
  state_->owner = nullptr;
}

HttpRequestId HttpClient::send(HttpRequest* request) {
  if (request == nullptr) {
    engine::log("http: send refused: the request is null");
    return 0;
  }
  const char* method = requestTypeName(request->getRequestType());
  if (!isAbsoluteHttpUrl(request->getUrl())) {
    engine::log("http %s %s refused: the URL must be an absolute http:// or https:// URL", method,
                detail::pathForLog(request->getUrl()).c_str());
    return 0;
  }
  // Checked before anything is registered, so a refused request leaves no pending entry and uses
  // up no id.
  if (hasLineBreak(request->getHeaders())) {
    engine::log("http %s %s refused: a header line holds CR or LF", method,
                detail::pathForLog(request->getUrl()).c_str());
    return 0;
  }
  State& state = *state_;
  // The jar is made at the first send after cookies are enabled and then kept for later requests.
  // If making it fails, share stays null and the next send tries again.
  if (state.cookies && state.share == nullptr) {
    state.share = curl_share_init();
    if (state.share != nullptr) curl_share_setopt(state.share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  }
  // The copies let the caller change or reuse the request at once without affecting this transfer.
  HttpJob job;
  job.type = request->getRequestType();
  job.url = request->getUrl();
  job.body = request->getRequestData();
  job.headers = request->getHeaders();
  job.connectMilliseconds = detail::toMilliseconds(state.connectSeconds);
  job.totalMilliseconds = detail::toMilliseconds(state.readSeconds);
  job.maxBodyBytes = state.maxResponseBytes;
  job.cookies = state.cookies;
  job.cookieFile = state.cookieFile;
  job.share = state.share;

  HttpRequestId id = state.nextId++;
  // Registered before the worker starts, because deliver() drops a reply whose id is not pending.
  state.pending.emplace(id, request);
  worker_->start(id, std::make_unique<HttpTransfer>(state_, id, std::move(job)));
  return id;
}

bool HttpClient::cancel(HttpRequestId id) {
  auto it = state_->pending.find(id);
  if (it == state_->pending.end()) return false;
  const RefPtr<HttpRequest> request = std::move(it->second);  // let go once the worker is told
  // Erasing comes before telling the worker, so a reply already queued for this id is dropped by
  // deliver().
  state_->pending.erase(it);
  worker_->cancel(id);
  return true;
}

bool HttpClient::isPending(HttpRequestId id) const { return state_->pending.count(id) != 0; }

size_t HttpClient::getPendingCount() const { return state_->pending.size(); }

void HttpClient::enableCookies(const std::string& cookieFile) {
  // Calling again changes the file for later requests but keeps the existing jar and its cookies.
  state_->cookies = true;
  state_->cookieFile = cookieFile;
}

const std::string& HttpClient::getCookieFilename() const { return state_->cookieFile; }

void HttpClient::setTimeoutForConnect(float seconds) {
  // Written as "greater than zero" so that NaN, which fails every comparison, also restores the
  // default.
  state_->connectSeconds = seconds > 0.0f ? seconds : kDefaultConnectSeconds;
}

float HttpClient::getTimeoutForConnect() const { return state_->connectSeconds; }

void HttpClient::setTimeoutForRead(float seconds) {
  state_->readSeconds = seconds > 0.0f ? seconds : kDefaultReadSeconds;
}

float HttpClient::getTimeoutForRead() const { return state_->readSeconds; }

void HttpClient::setMaxResponseBytes(size_t bytes) {
  // Zero cannot mean "no limit": it selects the 32 MiB default.
  state_->maxResponseBytes = bytes > 0 ? bytes : kDefaultMaxResponseBytes;
}

size_t HttpClient::getMaxResponseBytes() const { return state_->maxResponseBytes; }

}  // namespace engine::network
