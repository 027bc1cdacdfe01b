// The settings in force and the texts derived from them.
#include "core/GameConfig.h"

#include "engine/base/Log.h"

#ifndef DDZ_MASTER_SERVER_HOST
#define DDZ_MASTER_SERVER_HOST "127.0.0.1"
#endif
#ifndef DDZ_ANALYTICS_APP_KEY
#define DDZ_ANALYTICS_APP_KEY "DDZ0000000000"
#endif
#ifndef DDZ_STORE_HOST
#define DDZ_STORE_HOST "127.0.0.1"
#endif
#ifndef DDZ_PACKAGE_NAME
#define DDZ_PACKAGE_NAME "com.corvane.game.vyx"
#endif

namespace GameConfig {
namespace {

// Longest host name the resolver accepts.
constexpr std::size_t kMaxTextLength = 253;
// The room-address lookup's port on the lobby server's host, unless a base is set.
constexpr int kRoomLookupPort = 81;
constexpr const char* kHttpScheme = "http://";

// The settings and every text derived from them, kept together so they change together.
struct Config {
  Settings settings;
  std::string weixinPayServer;
  std::string storeLink;
  std::string roomLookupBase;
};

Config makeConfig(const Settings& settings) {
  Config config;
  config.settings = settings;
  config.weixinPayServer =
      "http://" + settings.masterServerIp + ":81/rest/GameService/weixinpay?appId=3";
  config.storeLink =
      "http://" + settings.storeHost + "/o/simple.jsp?pkgname=" + settings.packageName;
  config.roomLookupBase =
      settings.roomLookupBase.empty()
          ? "http://" + settings.masterServerIp + ":" + std::to_string(kRoomLookupPort)
          : settings.roomLookupBase;
  return config;
}

// The configuration in force. Kept in a union so it is never destroyed (host threads may read
// it until the process ends) while the references below bind to it at compile time, before any
// static initialiser of another file could read them.
union ConfigStorage {
  ConfigStorage() : config(makeConfig(getDefaultSettings())) {}
  ~ConfigStorage() {}
  Config config;
};
ConfigStorage g_oStorage;

Config& config() {
  return g_oStorage.config;
}

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isPlainText(const std::string& text) {
  if (text.empty() || text.size() > kMaxTextLength) return false;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F) return false;
  }
  return true;
}

bool isAppKey(const std::string& key) {
  if (key.size() != kAnalyticsAppKeyLength) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (i < 3 ? !isAsciiLetter(key[i]) : !isAsciiDigit(key[i])) return false;
  }
  return true;
}

bool isPackageName(const std::string& name) {
  if (!isPlainText(name)) return false;
  for (char c : name) {
    if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '.' && c != '_') return false;
  }
  return true;
}

bool isLookupBase(const std::string& base) {
  if (base.empty()) return true;
  const std::string scheme = kHttpScheme;
  return base.compare(0, scheme.size(), scheme) == 0 && isPlainText(base.substr(scheme.size()));
}

// The name of the first setting that fails its check, or null.
const char* firstInvalid(const Settings& settings) {
  if (!isPlainText(settings.masterServerIp)) return "masterServerIp";
  if (!isAppKey(settings.analyticsAppKey))
    return "analyticsAppKey (three letters, then ten digits)";
  if (!isPlainText(settings.storeHost)) return "storeHost";
  if (!isPackageName(settings.packageName)) return "packageName (letters, digits, '.' and '_')";
  if (!isLookupBase(settings.roomLookupBase)) return "roomLookupBase (empty, or http://host:port)";
  return nullptr;
}

}  // namespace

const std::string& g_sMasterServerIp = g_oStorage.config.settings.masterServerIp;
const std::string& g_sAnalyticsAppKey = g_oStorage.config.settings.analyticsAppKey;
const std::string& weixinPayServer = g_oStorage.config.weixinPayServer;
const std::string& g_sStoreLink = g_oStorage.config.storeLink;
const std::string& g_sRoomLookupBase = g_oStorage.config.roomLookupBase;

Settings getDefaultSettings() {
  return Settings{DDZ_MASTER_SERVER_HOST, DDZ_ANALYTICS_APP_KEY, DDZ_STORE_HOST, DDZ_PACKAGE_NAME,
                  ""};
}

Settings getSettings() {
  return config().settings;
}

bool applySettings(const Settings& settings) {
  if (const char* invalid = firstInvalid(settings)) {
    engine::log("GameConfig refused the settings: %s is not valid; the settings stay as they were",
                invalid);
    return false;
  }
  config() = makeConfig(settings);  // assigned in place: the references above stay valid
  return true;
}

void resetSettings() {
  config() = makeConfig(getDefaultSettings());
}

}  // namespace GameConfig
