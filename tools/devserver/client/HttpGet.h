// A blocking HTTP GET against 127.0.0.1, for reading the dev server's room-address lookup.
#pragma once

#include "devserver/client/FramedClient.h"

#include <cstdint>
#include <optional>
#include <string>

namespace devserver {

struct HttpResult {
  int status = 0;
  std::string contentType;
  std::string body;
};

/// GETs `target` (path and query) from 127.0.0.1:`port` over HTTP/1.1; nullopt when the
/// connection, the request or the reply fails or times out.
[[nodiscard]] std::optional<HttpResult> httpGet(uint16_t port, const std::string& target,
                                                Milliseconds timeout = kDefaultTimeout);

}  // namespace devserver
