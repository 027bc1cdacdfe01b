// The answer to the room-address lookup the room lists make before opening a table:
// GET /rest/GameService/zone_address?id=<room>&type=socket, answered with a JSON object whose
// "url" is the socket address of that room's table port.
#pragma once

#include "devserver/ListeningLine.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace devserver {

struct HttpAnswer {
  int status = 200;
  std::string body;     ///< JSON
  std::string logLine;  ///< what happened, with the target made printable
};

inline constexpr std::string_view kZoneAddressPath = "/rest/GameService/zone_address";

/// The answer to one request: 200 and {"url":"socket://127.0.0.1:<port>"} for a GET of the
/// path with an "id" of a listed room and "type" "socket", the port being room id's entry of
/// `tablePorts` (room N at index N - 1); 400 for another id or type, 404 for another path, 405
/// for another method, each with {"error":"..."}.
[[nodiscard]] HttpAnswer answerZoneAddress(std::string_view method, std::string_view target,
                                           const std::array<uint16_t, kTableRoomCount>& tablePorts);

/// `text` with bytes outside printable ASCII as \xNN, cut to `maxBytes` input bytes, for log lines
/// that show what a client sent.
[[nodiscard]] std::string printable(std::string_view text, std::size_t maxBytes = 200);

}  // namespace devserver
