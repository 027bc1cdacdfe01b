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
  return true;
}

HttpResponse::~HttpResponse() = default;

}  // namespace engine::network
