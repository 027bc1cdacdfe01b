// Configuration of the client, read by every layer of the core: fixed constants, and the few
// settings whose values depend on where the client runs (the lobby server's host, the analytics
// app key, the app-store link). The settings start from build settings (DDZ_MASTER_SERVER_HOST,
// DDZ_ANALYTICS_APP_KEY, DDZ_STORE_HOST, DDZ_PACKAGE_NAME) and the desktop host and tests may
// replace them with applySettings before launch.
#pragma once

#include <cstddef>
#include <string>

namespace GameConfig {

/// The client's version, sent in the version check.
constexpr int g_iGameVersion = 8;
/// Port of the lobby server.
constexpr int g_iMasterServerPort = 3411;
/// Font of every TTF label that shows Chinese text.
constexpr const char* g_sFontChinese = "Microsoft Yahei";
/// Seconds of one lobby screen slide and of the table scene's layer slide.
constexpr float g_fLayerSlideTime = 0.5f;
/// Seconds of a room slide (kept for the layouts; no operation reads it).
constexpr float g_fRoomSlideTime = 0.3f;
/// Pi as the ellipse movements have always written it, with eleven decimals (deliberately not
/// the full-precision constant, so the paths match the shipped ones).
constexpr double g_fPi = 3.14159265359;
/// Threshold of the table's random extra voice line.
constexpr int g_iSayDaniRate = 10;

/// Length of an analytics app key: three letters followed by ten digits.
constexpr std::size_t kAnalyticsAppKeyLength = 13;

/// The settings that vary between installations.
struct Settings {
  std::string masterServerIp;   ///< host name (or address) of the lobby server; not empty
  std::string analyticsAppKey;  ///< three ASCII letters, then ten digits
  std::string storeHost;        ///< host (optionally ":port") of the app-store download page
  std::string packageName;      ///< the application's package name, as the store knows it
  /// Where the room lists ask for a table server's address: "http://host:port", no path. Empty:
  /// port 81 of the lobby server's host.
  std::string roomLookupBase{};
};

/// The build's settings.
[[nodiscard]] Settings getDefaultSettings();
/// The settings in force.
[[nodiscard]] Settings getSettings();
/// Replaces the settings in force. Each text is checked (not empty, at most 253 characters, no
/// blank, control or non-ASCII character; the app key as above; the package name only letters,
/// digits, '.' and '_'; the room-lookup base empty or "http://" followed by such a text); on any failure one log line names the setting and everything is left
/// as it was. Set before launch, on the thread that will run the engine: the values are read
/// without a lock.
bool applySettings(const Settings& settings);
/// Back to the build's settings.
void resetSettings();

/// Host name of the lobby server. A reference to the setting in force, valid for the life of the
/// process.
extern const std::string& g_sMasterServerIp;
/// The base URL of the room-address lookup in force: the setting, or "http://<lobby host>:81".
extern const std::string& g_sRoomLookupBase;
/// The analytics app key in force.
extern const std::string& g_sAnalyticsAppKey;
/// The WeChat pay service on port 81 of the lobby server's host (no operation reads it).
extern const std::string& weixinPayServer;
/// The app-store download page of the application, linked in share texts:
/// "http://<storeHost>/o/simple.jsp?pkgname=<packageName>".
extern const std::string& g_sStoreLink;

}  // namespace GameConfig
