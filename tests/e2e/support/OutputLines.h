// Reading the lines a desktop run printed: the number after a marker, how often a text occurs.
#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

/// The number after `marker` on the first line holding it; nullopt without one.
inline std::optional<long long> numberAfter(const std::vector<std::string>& lines,
                                            const std::string& marker) {
  for (const std::string& line : lines) {
    const std::size_t at = line.find(marker);
    if (at == std::string::npos) continue;
    std::istringstream in(line.substr(at + marker.size()));
    long long value = 0;
    if (in >> value) return value;
  }
  return std::nullopt;
}

/// Whether some line contains `text`.
inline bool hasLine(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

/// The number of lines holding `text`.
inline int countLines(const std::vector<std::string>& lines, const std::string& text) {
  int count = 0;
  for (const std::string& line : lines) count += line.find(text) != std::string::npos ? 1 : 0;
  return count;
}

}  // namespace e2e
