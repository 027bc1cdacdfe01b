// The one line ddz-devserver prints on stdout once its three ports are bound, and its reading,
// so a test or script that starts the server learns the ports the OS picked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

struct DevServerPorts {
  uint16_t lobby = 0;
  uint16_t table = 0;
  uint16_t http = 0;
};

/// "devserver listening lobby=<port> table=<port> http=<port>" (no newline).
[[nodiscard]] std::string formatListeningLine(const DevServerPorts& ports);
/// The ports of a line formatListeningLine wrote (a trailing newline or carriage return is
/// allowed); nullopt for any other line.
[[nodiscard]] std::optional<DevServerPorts> parseListeningLine(std::string_view line);

}  // namespace devserver
