// A request for the HTTP client: URL, method, body bytes, headers, tag, user data and the
// callback that receives the reply on the engine thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine::network {

class HttpClient;
class HttpResponse;

/// Receives a reply on the engine thread. `response` (and its request) stay valid for the call;
/// retain them to keep them longer.
using HttpResponseCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

/// Engine thread only, like every Ref. A request may be sent more than once; each send is its
/// own request with its own id.
class HttpRequest : public engine::Ref {
 public:
  enum class Type { Get, Post, Put, Delete };

  /// An empty GET request, autoreleased. Never null.
  static HttpRequest* create();
  bool init() { return true; }

  void setRequestType(Type type) { type_ = type; }
  [[nodiscard]] Type getRequestType() const { return type_; }
  /// An absolute "http://" or "https://" URL; the client refuses anything else when sending.
  void setUrl(std::string url) { url_ = std::move(url); }
  [[nodiscard]] const std::string& getUrl() const { return url_; }
  /// Copies `length` bytes, NUL bytes included, as the body (sent with POST, PUT and DELETE;
  /// a GET sends none). A null `data` clears the body.
  void setRequestData(const char* data, size_t length);
  [[nodiscard]] const std::vector<char>& getRequestData() const { return body_; }
  /// Extra header lines, each "Name: value". A line holding CR or LF makes the send refused.
  void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
  [[nodiscard]] const std::vector<std::string>& getHeaders() const { return headers_; }
  /// A caller's label, handed back unchanged with the reply.
  void setTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] const std::string& getTag() const { return tag_; }
  /// A caller's pointer, handed back unchanged; not owned and never dereferenced here.
  void setUserData(void* userData) { userData_ = userData; }
  [[nodiscard]] void* getUserData() const { return userData_; }
  void setResponseCallback(HttpResponseCallback callback) { callback_ = std::move(callback); }
  [[nodiscard]] const HttpResponseCallback& getResponseCallback() const { return callback_; }
  /// Ties the reply to an owner's lifetime: when `owner` has expired by the time the reply
  /// reaches the engine thread, the reply is dropped and the callback is not called. Unset
  /// (the default), the reply is delivered unless the request was cancelled.
  void setOwner(std::weak_ptr<const void> owner);
  /// True when an owner was set and has since been destroyed.
  [[nodiscard]] bool isOwnerGone() const;

 private:
  Type type_ = Type::Get;
  std::string url_;
  std::vector<char> body_;
  std::vector<std::string> headers_;
  std::string tag_;
  void* userData_ = nullptr;
  HttpResponseCallback callback_;
  std::weak_ptr<const void> owner_;
  bool hasOwner_ = false;  // an owner was set (an expired weak_ptr cannot tell "never set" apart)
};

/// "GET", "POST", "PUT" or "DELETE".
[[nodiscard]] const char* requestTypeName(HttpRequest::Type type);

}  // namespace engine::network
