// Flag parsing: every value is checked whole (no trailing junk, within range).
#include "devserver/CommandLine.h"

#include "devserver/ListeningLine.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <limits>

namespace devserver {

namespace {

// Turns the argument list into a CommandLine, or into one line of text saying what was wrong.
// parseCommandLine() starts from the defaults in DevServerConfig and overwrites a setting when its
// flag appears, stopping at the first error. Numbers go through parseNumber(), which yields
// nothing unless the whole text is a decimal number between two inclusive bounds; the caller then
// words the message. usageText() describes the same flags by hand.
template <typename Number>
std::optional<Number> parseNumber(const std::string& text, Number lowest, Number highest) {
  unsigned long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing into an unsigned type accepts no sign or leading space, so "-1" and "+5" fail here.
  // "80x" fails because parsing stops at the x, and a number too large for 64 bits fails through
  // the error code.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  // The range is checked on the wide value, before narrowing. Cast to 16 bits first, 65536 would
  // turn into 0 and pass as a port.
  if (value < static_cast<unsigned long long>(lowest) ||
      value > static_cast<unsigned long long>(highest)) {
    return std::nullopt;
  }
  return static_cast<Number>(value);
}

}  // namespace

// Defaults and limits are plain text here, so a change in DevServerConfig or in the ranges of
// parseCommandLine() has to be repeated in this string.
std::string usageText() {
  return "usage: ddz-devserver [flags]\n"
         "  --lobby-port N        lobby server port on 127.0.0.1 (default 3411; 0: the OS picks)\n"
         "  --table-port N        room 1's table port, room N's is N - 1 above it (default\n"
         "                        3412; 0: the OS picks one per room)\n"
         "  --seed N              seed of the deals (default: random, logged)\n"
         "  --bot-wait SECONDS    wait before bots take empty seats (default 1)\n"
         "  --bot-delay MS        time a bot or auto-played seat takes per action (default 1000)\n"
         "  --deal-wait MS        extra wait before the first call after a deal (default 4000)\n"
         "  --turn-timeout SECONDS  a player's time to call or play before the server plays for\n"
         "                        it and puts it into auto-play (default 30)\n"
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
         "Once listening it prints: devserver listening lobby=PORT table=P1,...,P8 http=PORT\n"
         "(P1 to P8: the table ports of rooms 1 to 8)\n";
}

// A flag given twice keeps its last value. --help only sets a field and parsing goes on, so a bad
// flag after it still returns an error.
std::variant<CommandLine, std::string> parseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  DevServerConfig& config = line.config;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help" || flag == "-h") {
      line.help = true;
      continue;
    }
    // Flags without a value must be handled above the check for a following argument; otherwise
    // they would fail as the last word and swallow the next one elsewhere.
    if (flag == "--sandbox") {
      config.lobby.sandbox = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      if (flag.rfind("--", 0) == 0) return flag + " needs a value";
      return "unknown argument " + flag;
    }
    // Steps past the value so that the loop does not read it as a flag. The value is taken
    // whatever it looks like: "--seed --help" is a bad seed, not a request for help.
    const std::string& value = args[++i];
    // Builds messages such as "--lobby-port 70000: expected a port from 0 to 65535".
    const auto bad = [&flag, &value](const char* expected) {
      return std::string(flag) + " " + value + ": expected " + expected;
    };
    if (flag == "--lobby-port" || flag == "--http-port") {
      const auto port = parseNumber<uint16_t>(value, 0, 65535);
      if (!port) return bad("a port from 0 to 65535");
      (flag == "--lobby-port" ? config.lobbyPort : config.httpPort) = *port;
    } else if (flag == "--table-port") {
      // The eight rooms take this port and the seven above it.
      const auto port = parseNumber<uint16_t>(value, 0, 65535 - (kTableRoomCount - 1));
      // With eight rooms the highest first port is 65535 - 7 = 65528, which puts room 8 on 65535.
      // The message spells these numbers out, so it has to follow any change of kTableRoomCount.
      if (!port) return bad("a port from 0 to 65528 (the rooms take it and the seven above it)");
      config.tablePort = *port;
    } else if (flag == "--seed") {
      // The bounds span the whole type; a larger number has already failed as an overflow in
      // parseNumber().
      const auto seed = parseNumber<uint64_t>(value, 0, UINT64_MAX);
      if (!seed) return bad("a number from 0 to 18446744073709551615");
      config.tables.seed = *seed;
    } else if (flag == "--bot-wait" || flag == "--turn-timeout") {
      // Both flags share this branch but differ in their minimum: bots may step in at once, while
      // a turn lasts at least one second.
      const bool wait = flag == "--bot-wait";
      const auto seconds = parseNumber<unsigned>(value, wait ? 0 : 1, 3600);
      if (!seconds) return bad(wait ? "seconds from 0 to 3600" : "seconds from 1 to 3600");
      (wait ? config.tables.botWait : config.tables.turnTimeout) = std::chrono::seconds(*seconds);
    } else if (flag == "--bot-delay" || flag == "--deal-wait") {
      const auto ms = parseNumber<unsigned>(value, 0, 60000);
      if (!ms) return bad("milliseconds from 0 to 60000");
      (flag == "--bot-delay" ? config.tables.botDelay : config.tables.dealWait) =
          std::chrono::milliseconds(*ms);
    } else if (flag == "--data") {
      // An empty argument can still arrive, for instance from a quoted empty string in a shell.
      if (value.empty()) return bad("a folder");
      config.dataDir = value;
    } else if (flag == "--pwhash-opslimit") {
      // The upper bound is the interactive limit, so the flag can lower the hashing cost but not
      // raise it above that.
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
      // At least one thread is required, since hashing jobs need a worker to run on.
      const auto threads = parseNumber<unsigned>(value, 1, 64);
      if (!threads) return bad("a thread count from 1 to 64");
      config.hashThreads = *threads;
    } else if (flag == "--add-account") {
      if (value.empty()) return bad("an account name");
      line.addAccount = value;
    } else {
      // Reached after the next argument was consumed as a value, which does no harm because
      // parsing ends here.
      return "unknown flag " + flag;
    }
  }
  return line;
}

}  // namespace devserver
