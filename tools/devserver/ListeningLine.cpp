// The start-up line, written and read in one place.
#include "devserver/ListeningLine.h"

#include <charconv>

namespace devserver {

namespace {

// Formats the start-up line and reads it back strictly. The parser walks a string_view over the
// line: each helper checks what stands at the front and strips what it matched, so the keys must
// come in the order formatListeningLine writes them. A helper may leave the view partly consumed
// when it fails, because parseListeningLine gives up at the first false.
constexpr std::string_view kPrefix = "devserver listening";

// Reads a decimal port from the front of `text`.
bool readNumber(std::string_view& text, uint16_t& port) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts no leading space or sign here, so " 80" and "+80" fail. 65536 does parse as
  // unsigned and must be refused before the cast, which would turn it into 0.
  if (ec != std::errc() || end == text.data() || value > 65535) return false;
  port = static_cast<uint16_t>(value);
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

// Reads " <key>=" from the front of `text`.
bool readKey(std::string_view& text, std::string_view key) {
  // The length test comes first and keeps both index accesses in range: " lobby=" needs 5 + 2
  // characters.
  if (text.size() < key.size() + 2 || text[0] != ' ' || text.substr(1, key.size()) != key ||
      text[key.size() + 1] != '=') {
    return false;
  }
  text.remove_prefix(key.size() + 2);
  return true;
}

// Reads " <key>=<port>,<port>,..." with exactly ports.size() ports.
template <std::size_t N>
bool readPorts(std::string_view& text, std::string_view key, std::array<uint16_t, N>& ports) {
  if (!readKey(text, key)) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) {
      if (text.empty() || text[0] != ',') return false;
      text.remove_prefix(1);
    }
    if (!readNumber(text, ports[i])) return false;
  }
  return true;
}

bool readPort(std::string_view& text, std::string_view key, uint16_t& port) {
  std::array<uint16_t, 1> one{};
  if (!readPorts(text, key, one)) return false;
  port = one[0];
  return true;
}

}  // namespace

std::string formatListeningLine(const DevServerPorts& ports) {
  std::string line = std::string(kPrefix) + " lobby=" + std::to_string(ports.lobby) + " table=";
  for (std::size_t i = 0; i < ports.tables.size(); ++i) {
    if (i > 0) line += ',';
    line += std::to_string(ports.tables[i]);
  }
  return line + " http=" + std::to_string(ports.http);
}

std::optional<DevServerPorts> parseListeningLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  line.remove_prefix(kPrefix.size());
  DevServerPorts ports;
  // Text left after the http port, even one space, rejects the line.
  if (!readPort(line, "lobby", ports.lobby) || !readPorts(line, "table", ports.tables) ||
      !readPort(line, "http", ports.http) || !line.empty()) {
    return std::nullopt;
  }
  return ports;
}

}  // namespace devserver
