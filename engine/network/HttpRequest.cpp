// HTTP request data.
#include "engine/network/HttpRequest.h"

namespace engine::network {

HttpRequest* HttpRequest::create() {
  return engine::createAutoreleased<HttpRequest>();
}

void HttpRequest::setRequestData(const char* data, size_t length) {
  // Null clears the body whatever the length says, so the pointer is not read.
  if (data == nullptr) {
    body_.clear();
    return;
  }
  body_.assign(data, data + length);
}

void HttpRequest::setOwner(std::weak_ptr<const void> owner) {
  owner_ = std::move(owner);
  // Tells "no owner was set" from "the owner has expired", since an empty weak_ptr reports expired
  // in both cases. Without it, requests with no owner would have their replies dropped.
  hasOwner_ = true;
}

bool HttpRequest::isOwnerGone() const {
  return hasOwner_ && owner_.expired();
}

const char* requestTypeName(HttpRequest::Type type) {
  switch (type) {
    case HttpRequest::Type::Get:
      return "GET";
    case HttpRequest::Type::Post:
      return "POST";
    case HttpRequest::Type::Put:
      return "PUT";
    case HttpRequest::Type::Delete:
      return "DELETE";
  }
  return "GET";
}

}  // namespace engine::network
