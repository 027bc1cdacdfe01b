// Times as the lobby's answers give them: seconds since the epoch, and the date and time of day
// texts of the game record, the charges and the inbox (local time).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace devserver {

[[nodiscard]] inline int64_t nowSeconds() {
  return static_cast<int64_t>(std::time(nullptr));
}

/// `format` (strftime) of `seconds` in local time.
[[nodiscard]] inline std::string formatLocal(int64_t seconds, const char* format) {
  const std::time_t at = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&at, &local);
  char text[64];
  const std::size_t length = std::strftime(text, sizeof text, format, &local);
  return std::string(text, length);
}

[[nodiscard]] inline std::string localDate(int64_t seconds) {
  return formatLocal(seconds, "%Y-%m-%d");
}
[[nodiscard]] inline std::string localTime(int64_t seconds) {
  return formatLocal(seconds, "%H:%M:%S");
}
/// "2026-12-27 21:39:03": an inbox message's send time.
[[nodiscard]] inline std::string localDateTime(int64_t seconds) {
  return formatLocal(seconds, "%Y-%m-%d %H:%M:%S");
}

}  // namespace devserver
