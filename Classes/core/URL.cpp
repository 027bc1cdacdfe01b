// The address parser: one left-to-right pass over the text.
#include "core/URL.h"

#include <string_view>

namespace {

bool isSchemeChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-' || c == '.';
}

char toLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Position of the first of `stops` at or after `from`, or the end of `text`.
std::size_t findAny(std::string_view text, std::size_t from, std::string_view stops) {
  std::size_t hit = text.find_first_of(stops, from);
  return hit == std::string_view::npos ? text.size() : hit;
}

// Copies the text from `from` up to the first of `stops` (or the end) into `part`; returns
// where it stopped.
std::size_t readPart(std::string_view text, std::size_t from, std::string_view stops,
                     std::string& part) {
  const std::size_t end = findAny(text, from, stops);
  part.assign(text.substr(from, end - from));
  return end;
}

}  // namespace

URL::URL(const char* text) {
  Init(text);
}

bool URL::Init(const char* text) {
  m_sScheme.clear();
  m_sHost.clear();
  m_sPort.clear();
  m_sPath.clear();
  m_sQuery.clear();
  m_sFragment.clear();
  m_sUser.clear();
  m_sPassword.clear();
  if (text == nullptr) return false;
  const std::string_view s(text);

  const std::size_t colon = s.find(':');
  if (colon == std::string_view::npos) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    if (!isSchemeChar(s[i])) return false;  // a bad scheme stores none of it
  }
  for (std::size_t i = 0; i < colon; ++i) m_sScheme += toLower(s[i]);
  if (s.compare(colon + 1, 2, "//") != 0) return false;
  std::size_t pos = colon + 3;

  // User and password only when an "@" comes before the path starts.
  const std::size_t authorityEnd = findAny(s, pos, "/");
  const std::size_t at = s.find('@', pos);
  if (at != std::string_view::npos && at < authorityEnd) {
    const std::size_t userEnd = readPart(s, pos, ":@", m_sUser);
    if (s[userEnd] == ':') readPart(s, userEnd + 1, "@", m_sPassword);
    pos = at + 1;
  }

  if (pos < s.size() && s[pos] == '[') {
    const std::size_t close = s.find(']', pos);
    if (close == std::string_view::npos) return false;  // an IPv6 literal without its end
    m_sHost.assign(s.substr(pos, close + 1 - pos));
    pos = close + 1;
  } else {
    pos = readPart(s, pos, ":/", m_sHost);
  }
  if (pos < s.size() && s[pos] == ':') pos = readPart(s, pos + 1, "/", m_sPort);
  if (pos == s.size()) return true;

  pos = readPart(s, pos, "?#", m_sPath);
  if (pos < s.size() && s[pos] == '?') pos = readPart(s, pos + 1, "#", m_sQuery);
  if (pos < s.size() && s[pos] == '#') readPart(s, pos + 1, "", m_sFragment);
  return true;
}
