// Splitting of the absolute URLs the network clients accept (internal to engine/network).
// Only what the clients need: the scheme to refuse what they cannot speak, host and port to
// connect, and the path that log lines may show (never the query, which can carry credentials).
#pragma once

#include <cstdint>
#include <string>

namespace engine::network::detail {

/// The parts of "scheme://[user@]host[:port][/path][?query][#fragment]".
struct UrlParts {
  std::string scheme;  ///< lower-cased, without "://"
  std::string host;    ///< without brackets for an IPv6 literal
  uint16_t port =
      0;  ///< the explicit port, or the scheme's default (80 for http/ws, 443 for https/wss)
  std::string target;  ///< path and query as sent on the request line; "/" when the URL has no path
};

/// Splits `url`. Returns false (and leaves `out` unchanged) when the text is not an absolute URL
/// with a host, the port is not a number in 1..65535, or the text holds control characters or
/// blanks. Does not log; callers log with their own context.
[[nodiscard]] bool splitUrl(const std::string& url, UrlParts& out);

/// The path of `url` as log lines may show it: no scheme, host, user, query or fragment.
/// Gives "/" when there is no path and "(not a url)" when the text is not a URL at all.
[[nodiscard]] std::string pathForLog(const std::string& url);

}  // namespace engine::network::detail
