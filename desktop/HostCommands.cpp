#include "desktop/HostCommands.h"

#include <array>
#include <string_view>

namespace {

constexpr std::string_view kCheckInstalled = "checkInstalled";

// Every ad command the client issues: the interstitial providers and the video ad.
constexpr std::array<std::string_view, 9> kAdCommands{"allad",        "gdtad",      "admob",
                                                      "baiduad",      "baidugdtad", "admobgdtad",
                                                      "admobbaiduad", "ad",         "videoad"};

bool startsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool isAdCommand(const std::string& name) {
  for (std::string_view ad : kAdCommands) {
    if (name == ad) return true;
  }
  return false;
}

}  // namespace

SHostAnswer answerHostCommand(const std::string& name, const std::string& args) {
  if (name == "weixin" || name == "qq") {
    if (args == kCheckInstalled) return {"false", false, "not installed"};
    if (name == "weixin" && startsWith(args, "pay ")) return {"", true, "payment cancelled"};
    // Logins, binds and shares: the entry and share screens only offer them when installed.
    return {"", false, "unavailable"};
  }
  if (name == "pay") return {"", true, "payment cancelled"};
  if (isAdCommand(name)) return {"", false, "unavailable"};
  if (name == "platform" && startsWith(args, "minibrowser "))
    return {"", false, "logged, no browser"};
  return {"", false, "unknown command"};
}
