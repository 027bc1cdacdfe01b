// Parsing the lookup's query and building its JSON.
#include "devserver/http/ZoneAddress.h"

#include "devserver/lobby/RoomCatalog.h"
#include "devserver/table/TableServer.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace devserver {

namespace {

// The value of `key` in a query of key=value pairs joined by '&' (the client does not encode
// them); the last one wins. Nullopt when the key is missing.
std::optional<std::string_view> queryValue(std::string_view query, std::string_view key) {
  std::optional<std::string_view> found;
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    const std::size_t eq = pair.find('=');
    // Without '=' the whole pair is the key and its value is empty: "id&type=socket" gives id an
    // empty value, which differs from a missing id.
    if (pair.substr(0, eq) == key) {
      found = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
    }
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
  return found;
}

std::optional<int> parseRoomId(std::string_view text) {
  int value = 0;
  // The number must fill the whole text: "7" gives 7, while "7x", "+7", an empty text and a value
  // too large for int give nullopt. "-1" does parse, so the range is left to the caller's room
  // lookup.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

HttpAnswer refusal(int status, const std::string& error, std::string_view method,
                   std::string_view target) {
  // `error` is one of the fixed texts below: nothing from the request goes into the JSON.
  return HttpAnswer{status, "{\"error\":\"" + error + "\"}",
                    "refused " + printable(method, 16) + " " + printable(target) + " (" +
                        std::to_string(status) + "): " + error};
}

}  // namespace

std::string printable(std::string_view text, std::size_t maxBytes) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < maxBytes; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The backslash is escaped too, so a \x0A in the log stands for a byte and not for four
    // characters the client typed.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      // Room for the backslash, the x, two hex digits and the terminating null. The unsigned c
      // keeps a byte such as 0xE6 at two digits.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    }
  }
  if (text.size() > maxBytes) out += "...";
  return out;
}

HttpAnswer answerZoneAddress(std::string_view method, std::string_view target,
                             const std::array<uint16_t, kTableRoomCount>& tablePorts) {
  const std::size_t question = target.find('?');
  const std::string_view path = target.substr(0, question);
  // The npos case is separate because npos + 1 wraps to 0 and would take the whole target as the
  // query.
  const std::string_view query =
      question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
  // The checks run from path to method to query, so a POST to an unknown path gets 404, not 405.
  if (path != kZoneAddressPath) return refusal(404, "no such path", method, target);
  if (method != "GET") return refusal(405, "only GET is served", method, target);
  const std::optional<std::string_view> type = queryValue(query, "type");
  if (!type || *type != "socket") return refusal(400, "type must be socket", method, target);
  const std::optional<std::string_view> idText = queryValue(query, "id");
  const std::optional<int> roomId = idText ? parseRoomId(*idText) : std::nullopt;
  if (!roomId || findRoomOrNull(*roomId) == nullptr) {
    return refusal(400, "id must name a room from 1 to " + std::to_string(kRoomCount), method,
                   target);
  }
  // Room 1 reads entry 0. The lookup above must come first: id 0 would turn into a huge index in
  // the cast.
  const uint16_t port = tablePorts[static_cast<std::size_t>(*roomId - 1)];
  const std::string url =
      "socket://" + std::string(TableServer::kHost) + ":" + std::to_string(port);
  return HttpAnswer{200, "{\"url\":\"" + url + "\"}",
                    "zone_address room " + std::to_string(*roomId) + " -> " + url};
}

}  // namespace devserver
