// Splitting of absolute URLs for the network clients.
#include "engine/network/detail/Url.h"

#include <cctype>

namespace engine::network::detail {
namespace {

// Any other scheme gives 0 and does not make splitUrl() fail, so callers must check the scheme
// themselves.
uint16_t defaultPort(const std::string& scheme) {
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "http" || scheme == "ws") return 80;
  return 0;
}

// Refuses spaces, control characters and DEL, which keeps line breaks out of the host and target.
// Bytes from 0x80 up pass.
bool hasUnsafeCharacter(const std::string& text) {
  for (unsigned char c : text) {
    if (c <= 0x20 || c == 0x7f) return true;
  }
  return false;
}

}  // namespace

bool splitUrl(const std::string& url, UrlParts& out) {
  if (url.empty() || hasUnsafeCharacter(url)) return false;
  size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos || schemeEnd == 0) return false;
  UrlParts parts;
  for (size_t i = 0; i < schemeEnd; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!ok) return false;
    parts.scheme.push_back(static_cast<char>(std::tolower(c)));
  }
  size_t authorityBegin = schemeEnd + 3;
  size_t authorityEnd = url.find_first_of("/?#", authorityBegin);
  if (authorityEnd == std::string::npos) authorityEnd = url.size();
  std::string authority = url.substr(authorityBegin, authorityEnd - authorityBegin);
  // User information is dropped up to the last '@', so it reaches neither the host nor the target.
  size_t at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);

  std::string portText;
  // An IPv6 address holds colons of its own, so the brackets mark where it ends: "[::1]:9000"
  // gives host "::1" and port 9000.
  if (!authority.empty() && authority[0] == '[') {
    size_t close = authority.find(']');
    if (close == std::string::npos) return false;
    parts.host = authority.substr(1, close - 1);
    std::string rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest[0] != ':') return false;
      portText = rest.substr(1);
      if (portText.empty()) return false;
    }
  } else {
    size_t colon = authority.rfind(':');
    parts.host = authority.substr(0, colon);
    if (colon != std::string::npos) {
      portText = authority.substr(colon + 1);
      if (portText.empty()) return false;
    }
  }
  if (parts.host.empty()) return false;

  if (portText.empty()) {
    parts.port = defaultPort(parts.scheme);
  } else {
    // Five digits are enough for 65535 and keep the sum small. "00080" is read as 80, while
    // "000080" is refused.
    if (portText.size() > 5) return false;
    unsigned long value = 0;
    for (char c : portText) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    if (value == 0 || value > 65535) return false;
    parts.port = static_cast<uint16_t>(value);
  }

  // The fragment is cut off because it is not sent to a server.
  size_t fragment = url.find('#', authorityEnd);
  parts.target = url.substr(
      authorityEnd, fragment == std::string::npos ? std::string::npos : fragment - authorityEnd);
  if (parts.target.empty() || parts.target[0] != '/') parts.target.insert(0, "/");
  out = std::move(parts);
  return true;
}

// Leaves out the host and the query, so values passed in a query do not reach the log.
std::string pathForLog(const std::string& url) {
  UrlParts parts;
  if (!splitUrl(url, parts)) return "(not a url)";
  size_t query = parts.target.find('?');
  return parts.target.substr(0, query);
}

}  // namespace engine::network::detail
