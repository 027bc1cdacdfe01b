// Request URLs and form bodies for the director.
#include "zvk/RequestUrl.h"

#include <cctype>

namespace zvk {
namespace {

// The parameter is unsigned char because std::isalpha is undefined for negative values, which a
// plain char holding a non-ASCII byte can have.
bool isSchemeStart(unsigned char c) {
  return std::isalpha(c) != 0;
}

bool isSchemeChar(unsigned char c) {
  return std::isalnum(c) != 0 || c == '+' || c == '-' || c == '.';
}

bool isUnreserved(unsigned char c) {
  return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

// Length of "scheme://" at the start of `url`, or 0 when it has none.
size_t schemePrefixLength(const std::string& url) {
  if (url.empty() || !isSchemeStart(static_cast<unsigned char>(url[0]))) return 0;
  size_t i = 1;
  while (i < url.size() && isSchemeChar(static_cast<unsigned char>(url[i]))) ++i;
  return url.compare(i, 3, "://") == 0 ? i + 3 : 0;
}

}  // namespace

bool hasUrlScheme(const std::string& url) {
  return schemePrefixLength(url) != 0;
}

std::string completeUrl(const std::string& base, const std::string& path) {
  return hasUrlScheme(path) ? path : base + path;
}

std::string percentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Where char is signed, a byte such as 0xE9 would be negative and index outside kHex. As
    // unsigned it gives "%E9".
    const auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string encodeForm(const HttpParams& params) {
  std::string form;
  for (const auto& [key, value] : params) {
    // An earlier pair has left at least its '=' in the form, even with an empty key and value, so
    // a non-empty form means a separator is due.
    if (!form.empty()) form += '&';
    form += percentEncode(key);
    form += '=';
    form += percentEncode(value);
  }
  return form;
}

std::string appendQuery(const std::string& url, const std::string& form) {
  if (form.empty()) return url;
  const size_t fragment = url.find('#');
  // A '?' after the '#' belongs to the fragment and does not count as a query. With neither
  // present both searches give npos, and the comparison is false.
  const bool hasQuery = url.find('?') < fragment;
  std::string out = url.substr(0, fragment);
  out += hasQuery ? '&' : '?';
  out += form;
  // The fragment has to stay last, so the form goes in before it: "p?x=1#top" with "k=v" becomes
  // "p?x=1&k=v#top".
  if (fragment != std::string::npos) out += url.substr(fragment);
  return out;
}

std::string pathForLog(const std::string& url) {
  size_t start = schemePrefixLength(url);
  if (start != 0) {
    start = url.find_first_of("/?#", start);
    if (start == std::string::npos) return "/";
  }
  const size_t end = url.find_first_of("?#", start);
  std::string path = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return path.empty() ? "/" : path;
}

}  // namespace zvk
