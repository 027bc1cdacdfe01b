// The reply object handed to HTTP callbacks.
#include "engine/network/HttpResponse.h"

#include "engine/network/HttpRequest.h"

namespace engine::network {

HttpResponse* HttpResponse::create(HttpRequest* request) {
  return engine::createAutoreleased<HttpResponse>(request);
}

bool HttpResponse::init(HttpRequest* request) {
  if (request == nullptr) return false;
  request_ = request;
  request_->retain();
  return true;
}

HttpResponse::~HttpResponse() {
  if (request_ != nullptr) request_->release();
}

}  // namespace engine::network
