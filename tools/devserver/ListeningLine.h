// The one line ddz-devserver prints on stdout once its ports are bound, and its reading, so a
// test or script that starts the server learns the ports the OS picked.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

/// Rooms with a table port of their own: room N listens on the N-th port.
inline constexpr int kTableRoomCount = 8;

struct DevServerPorts {
  uint16_t lobby = 0;
  std::array<uint16_t, kTableRoomCount> tables{};  ///< room N's table port at index N - 1
  uint16_t http = 0;

  /// The table port of room `roomId` (1..kTableRoomCount); 0 for any other id.
  [[nodiscard]] uint16_t tablePort(int roomId) const {
    return roomId >= 1 && roomId <= kTableRoomCount ? tables[static_cast<std::size_t>(roomId - 1)]
                                                    : 0;
  }
};

/// "devserver listening lobby=<port> table=<room 1>,<room 2>,...,<room 8> http=<port>" (no
/// newline).
[[nodiscard]] std::string formatListeningLine(const DevServerPorts& ports);
/// The ports of a line formatListeningLine wrote (a trailing newline or carriage return is
/// allowed); nullopt for any other line, one with other than eight table ports among them.
[[nodiscard]] std::optional<DevServerPorts> parseListeningLine(std::string_view line);

}  // namespace devserver
