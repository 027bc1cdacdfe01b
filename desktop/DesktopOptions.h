// The command line of ddz-desktop.
#pragma once

#include <string>
#include <vector>

struct SDesktopOptions {
  std::string lobbyHost;  ///< --lobby HOST:PORT; empty: the address the client asks for
  int lobbyPort = 0;
  std::string
      lookupHost;  ///< --lookup HOST:PORT: the room-address lookup; empty: port 81 of the lobby host
  int lookupPort = 0;
  std::string dataDir =
      "ddz-desktop-data";  ///< --data: the writable folder (settings, credentials)
  std::string assetsDir;   ///< --assets: resource root; empty: the build's generated assets, if any
  float frameWidth = 1311.f;  ///< --frame WxH: the window's frame in pixels
  float frameHeight = 768.f;
  std::vector<std::string> roads;  ///< --script a,b,...: roads run one after the other
  bool stepped = false;            ///< --stepped: fixed 1/60 s frames without waiting
  double timeoutSeconds =
      0.;  ///< --timeout: wall-clock limit of the script; 0: 60 s with a script, none without
  bool quiet = false;         ///< --quiet: the engine's log is not printed
  std::string account;        ///< --account, for the account-login roads
  std::string password;       ///< --password (never printed)
  bool window = false;        ///< --window: an SDL window the player plays in (sound on)
  std::string screenshotDir;  ///< --screenshot DIR: a PNG at each new screen and at the end
  bool sound = false;         ///< --sound: sound without a window too
  bool mute = false;          ///< --mute: no sound, window or not
  bool sandboxPay = false;    ///< --sandbox-pay: a "pay" command is confirmed, not cancelled
  std::string smsLog;         ///< --sms-log FILE: the dev server's log, where roads read SMS codes
  bool help = false;          ///< --help
};

/// Parses the arguments after the program name. False with `error` set on an unknown flag, a
/// missing value or a malformed one.
bool parseDesktopOptions(const std::vector<std::string>& args, SDesktopOptions& options,
                         std::string& error);

/// Whether the run plays sound: in the window unless muted; headless only when asked.
[[nodiscard]] bool isSoundOn(const SDesktopOptions& options);

/// The usage text.
[[nodiscard]] std::string desktopUsage();
