// Flag parsing: every value is checked whole (no trailing junk, within range).
#include "devserver/CommandLine.h"

#include <charconv>
#include <limits>

namespace devserver {

namespace {

template <typename Number>
std::optional<Number> parseNumber(const std::string& text, Number lowest, Number highest) {
  unsigned long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  if (value < static_cast<unsigned long long>(lowest) ||
      value > static_cast<unsigned long long>(highest)) {
    return std::nullopt;
  }
  return static_cast<Number>(value);
}

}  // namespace

std::string usageText() {
  return "usage: ddz-devserver [flags]\n"
         "  --lobby-port N        lobby server port on 127.0.0.1 (default 3411; 0: the OS picks)\n"
         "  --table-port N        table server port (default 3412; 0: the OS picks)\n"
         "  --http-port N         room-address lookup port (default 8081; 0: the OS picks)\n"
         "  --data DIR            folder of the SQLite store (default ./devserver-data)\n"
         "  --pwhash-opslimit N   credential hash passes (default and most: 2)\n"
         "  --pwhash-memlimit N   credential hash memory in bytes (default and most: 67108864)\n"
         "  --hash-threads N      credential hashing threads (default 2)\n"
         "  --add-account NAME    create a registered account, its credential read from the\n"
         "                        first line of stdin, then exit\n"
         "  --sandbox             payments confirmed by the client (MCharge) grant their coins;\n"
         "                        without it every confirmation is refused\n"
         "  --help                this text\n"
         "Once listening it prints: devserver listening lobby=PORT table=PORT http=PORT\n";
}

std::variant<CommandLine, std::string> parseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  DevServerConfig& config = line.config;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help" || flag == "-h") {
      line.help = true;
      continue;
    }
    if (flag == "--sandbox") {
      config.lobby.sandbox = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      if (flag.rfind("--", 0) == 0) return flag + " needs a value";
      return "unknown argument " + flag;
    }
    const std::string& value = args[++i];
    const auto bad = [&flag, &value](const char* expected) {
      return std::string(flag) + " " + value + ": expected " + expected;
    };
    if (flag == "--lobby-port" || flag == "--table-port" || flag == "--http-port") {
      const auto port = parseNumber<uint16_t>(value, 0, 65535);
      if (!port) return bad("a port from 0 to 65535");
      (flag == "--lobby-port"   ? config.lobbyPort
       : flag == "--table-port" ? config.tablePort
                                : config.httpPort) = *port;
    } else if (flag == "--data") {
      if (value.empty()) return bad("a folder");
      config.dataDir = value;
    } else if (flag == "--pwhash-opslimit") {
      const auto ops =
          parseNumber<unsigned long long>(value, 1, PasswordLimits::interactive().opsLimit);
      if (!ops) return bad("a number of passes from 1 to the interactive limit");
      config.passwordLimits.opsLimit = *ops;
    } else if (flag == "--pwhash-memlimit") {
      const auto bytes = parseNumber<std::size_t>(value, PasswordLimits::fastest().memLimitBytes,
                                                  PasswordLimits::interactive().memLimitBytes);
      if (!bytes) return bad("bytes from libsodium's minimum to the interactive limit");
      config.passwordLimits.memLimitBytes = *bytes;
    } else if (flag == "--hash-threads") {
      const auto threads = parseNumber<unsigned>(value, 1, 64);
      if (!threads) return bad("a thread count from 1 to 64");
      config.hashThreads = *threads;
    } else if (flag == "--add-account") {
      if (value.empty()) return bad("an account name");
      line.addAccount = value;
    } else {
      return "unknown flag " + flag;
    }
  }
  return line;
}

}  // namespace devserver
