// The start-up line, written and read in one place.
#include "devserver/ListeningLine.h"

#include <charconv>

namespace devserver {

namespace {

constexpr std::string_view kPrefix = "devserver listening";

// Reads " <key>=<port>" from the front of `text`.
bool readPort(std::string_view& text, std::string_view key, uint16_t& port) {
  if (text.size() < key.size() + 2 || text[0] != ' ' || text.substr(1, key.size()) != key ||
      text[key.size() + 1] != '=') {
    return false;
  }
  text.remove_prefix(key.size() + 2);
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end == text.data() || value > 65535) return false;
  port = static_cast<uint16_t>(value);
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

}  // namespace

std::string formatListeningLine(const DevServerPorts& ports) {
  return std::string(kPrefix) + " lobby=" + std::to_string(ports.lobby) +
         " table=" + std::to_string(ports.table) + " http=" + std::to_string(ports.http);
}

std::optional<DevServerPorts> parseListeningLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  line.remove_prefix(kPrefix.size());
  DevServerPorts ports;
  if (!readPort(line, "lobby", ports.lobby) || !readPort(line, "table", ports.table) ||
      !readPort(line, "http", ports.http) || !line.empty()) {
    return std::nullopt;
  }
  return ports;
}

}  // namespace devserver
