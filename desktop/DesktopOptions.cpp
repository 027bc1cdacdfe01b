/*
 * Turns the argument list into an SDesktopOptions in one left-to-right pass, with small parsers
 * that check numbers, addresses, frame sizes and road lists before they are stored. A switch sets
 * its field and moves on, while a flag with a value also consumes the next argument. The first
 * mistake ends the pass with a message in error, and fields set by earlier flags keep their new
 * values.
 */
#include "desktop/DesktopOptions.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

// Accepts text only when the whole of it is one decimal number within low..high, and leaves out
// alone otherwise. Empty text is refused first because strtol would return 0 with end on the
// terminator, which looks like a complete parse.
bool parseInt(const std::string& text, long low, long high, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol reports overflow through errno but never resets it, so a value left by an earlier call
  // would fail a good number.
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < low || value > high) return false;
  out = value;
  return true;
}

bool parseAddress(const std::string& text, std::string& host, int& port) {
  // The last colon splits host from port, so the host may hold colons itself: "::1:7000" gives
  // "::1" and 7000. A leading colon means there is no host and is refused.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  long number = 0;
  if (!parseInt(text.substr(colon + 1), 1, 65535, number)) return false;
  host = text.substr(0, colon);
  port = static_cast<int>(number);
  return true;
}

bool parseFrame(const std::string& text, SDesktopOptions& options) {
  const std::size_t x = text.find('x');
  long width = 0;
  long height = 0;
  // "1311x768" gives 1311 and 768, while "800x600x2" fails because "600x2" is not a number. Both
  // sides are parsed before either field is written, so a bad height leaves the old size whole.
  if (x == std::string::npos || !parseInt(text.substr(0, x), 1, 16384, width) ||
      !parseInt(text.substr(x + 1), 1, 16384, height)) {
    return false;
  }
  options.frameWidth = static_cast<float>(width);
  options.frameHeight = static_cast<float>(height);
  return true;
}

std::vector<std::string> splitRoads(const std::string& text) {
  std::vector<std::string> roads;
  std::size_t start = 0;
  // A trailing comma puts start exactly at the end, where substr still gives an empty string.
  // Empty names are dropped, so "a,,b," yields a and b; spaces stay part of a name.
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string road =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!road.empty()) roads.push_back(road);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return roads;
}

}  // namespace

bool parseDesktopOptions(const std::vector<std::string>& args, SDesktopOptions& options,
                         std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Flags without a value.
    if (flag == "--stepped") {
      options.stepped = true;
      continue;
    }
    if (flag == "--quiet") {
      options.quiet = true;
      continue;
    }
    if (flag == "--window") {
      options.window = true;
      continue;
    }
    if (flag == "--sound") {
      options.sound = true;
      continue;
    }
    if (flag == "--mute") {
      options.mute = true;
      continue;
    }
    if (flag == "--sandbox-pay") {
      options.sandboxPay = true;
      continue;
    }
    if (flag == "--help" || flag == "-h") {
      options.help = true;
      continue;
    }

    // Checked before a value is looked for, so an unknown last flag is called unknown rather than
    // short of a value. A flag added here also needs its own branch below, or its value lands in
    // screenshotDir through the final else.
    static const char* const kValueFlags[] = {
        "--lobby",   "--data",     "--assets",     "--frame",  "--script", "--timeout",
        "--account", "--password", "--screenshot", "--lookup", "--sms-log"};
    if (std::find(std::begin(kValueFlags), std::end(kValueFlags), flag) == std::end(kValueFlags)) {
      error = flag.rfind("--", 0) == 0 ? "unknown flag " + flag : "unexpected argument " + flag;
      return false;
    }
    if (i + 1 >= args.size()) {
      error = flag + " needs a value";
      return false;
    }
    const std::string& value = args[++i];
    bool ok = true;
    if (flag == "--lobby") {
      ok = parseAddress(value, options.lobbyHost, options.lobbyPort);
    } else if (flag == "--lookup") {
      ok = parseAddress(value, options.lookupHost, options.lookupPort);
    } else if (flag == "--data") {
      ok = !value.empty();
      options.dataDir = value;
    } else if (flag == "--assets") {
      ok = !value.empty();
      options.assetsDir = value;
    } else if (flag == "--frame") {
      ok = parseFrame(value, options);
    } else if (flag == "--script") {
      // Text made only of commas leaves no road and is refused, rather than running as if no
      // script had been given.
      options.roads = splitRoads(value);
      ok = !options.roads.empty();
    } else if (flag == "--timeout") {
      long seconds = 0;
      ok = parseInt(value, 1, 86400, seconds);
      options.timeoutSeconds = static_cast<double>(seconds);
    } else if (flag == "--account") {
      options.account = value;
    } else if (flag == "--password") {
      options.password = value;
    } else if (flag == "--sms-log") {
      ok = !value.empty();
      options.smsLog = value;
    } else {  // --screenshot
      ok = !value.empty();
      options.screenshotDir = value;
    }
    if (!ok) {
      // The password's value is never echoed.
      error =
          "bad value for " + flag + (flag == "--password" ? std::string() : ": \"" + value + "\"");
      return false;
    }
  }
  // Checked after the loop so that the order of the two flags does not matter. --window with
  // --mute is allowed.
  if (options.sound && options.mute) {
    error = "--sound and --mute contradict each other; give one";
    return false;
  }
  return true;
}

bool isSoundOn(const SDesktopOptions& options) {
  return !options.mute && (options.window || options.sound);
}

// The defaults and exit codes are written out by hand here, so they must change together with
// SDesktopOptions and DesktopHost.h.
std::string desktopUsage() {
  return "usage: ddz-desktop [flags]\n"
         "  --lobby HOST:PORT   lobby server to connect to (default: the client's own address)\n"
         "  --lookup HOST:PORT  room-address lookup over HTTP (default: port 81 of the lobby "
         "host)\n"
         "  --data DIR          writable folder: settings and credentials (default "
         "./ddz-desktop-data)\n"
         "  --assets DIR        resource root (default: the build's generated assets, when "
         "present)\n"
         "  --frame WxH         frame size in pixels, the window's too (default 1311x768)\n"
         "  --script A[,B...]   run these roads in turn; exit 0 when each ends where it should\n"
         "  --stepped           fixed 1/60 s frames without waiting (the network still runs)\n"
         "  --timeout SECONDS   a script not finished by then fails (default 60)\n"
         "  --account NAME      account name for the account-login roads\n"
         "  --password P        password for the account-login roads\n"
         "  --quiet             do not print the engine's log\n"
         "  --sandbox-pay       confirm a payment the client asks for (after 0.5 s) instead of\n"
         "                      cancelling it, for a dev server run with --sandbox\n"
         "  --sms-log FILE      the dev server's log, where roads read the SMS codes it sends\n"
         "  --window            play in a window (mouse, Escape or Backspace for back); sound "
         "on\n"
         "  --screenshot DIR    write a PNG into DIR at each new screen and at the end\n"
         "  --sound             play sound without a window too\n"
         "  --mute              no sound, not even in the window\n"
         "exit: 0 the roads passed (or none), 1 they failed, 2 bad flags, 3 --window without a "
         "display\n";
}
