// What the desktop host answers to each string command the client issues.
#include <gtest/gtest.h>

#include <string>

#include "desktop/HostCommands.h"

namespace {

struct SCase {
  const char* name;
  const char* args;
  const char* answer;
  bool cancelsPayment;
};

// One row per command of the client's vocabulary (and a stranger).
constexpr SCase kCases[] = {
    {"weixin", "checkInstalled", "false", false},
    {"qq", "checkInstalled", "false", false},
    {"weixin", "login login", "", false},
    {"weixin", "login bind", "", false},
    {"weixin",
     "sendSession url 云雀纸牌小馆 我在玩斗地主你也来玩吧 http://x/o/simple.jsp?pkgname=p", "",
     false},
    {"weixin", "sendTimeline image 云雀纸牌小馆 我在玩斗地主你也来玩吧 /tmp/shot.png", "", false},
    {"weixin", "pay activitydetail12 345", "", true},
    {"qq", "shareqq url 云雀纸牌小馆 我在玩斗地主你也来玩吧 http://x", "", false},
    {"pay", "pay order2405011234567", "", true},
    {"videoad", "show video", "", false},
    {"allad", "show interstitial", "", false},
    {"gdtad", "show interstitial", "", false},
    {"admob", "show interstitial", "", false},
    {"baiduad", "show interstitial", "", false},
    {"baidugdtad", "show interstitial", "", false},
    {"admobgdtad", "show interstitial", "", false},
    {"admobbaiduad", "show interstitial", "", false},
    {"ad", "show interstitial", "", false},
    {"platform", "minibrowser http://example.invalid/page", "", false},
    {"teleport", "now", "", false},
};

TEST(HostCommands, EachCommandIsAnsweredAsADeviceWithoutThatServiceWould) {
  for (const SCase& c : kCases) {
    const SHostAnswer answer = answerHostCommand(c.name, c.args);
    EXPECT_EQ(answer.answer, c.answer) << c.name << " " << c.args;
    EXPECT_EQ(answer.cancelPayment, c.cancelsPayment) << c.name << " " << c.args;
    EXPECT_FALSE(answer.note.empty()) << c.name << " " << c.args;
  }
}

TEST(HostCommands, OnlyTheExactCheckIsAnsweredFalse) {
  // "checkInstalled" with anything after it is not the check: no "false" that a caller could
  // take for an answer it did not ask.
  EXPECT_EQ(answerHostCommand("weixin", "checkInstalled now").answer, "");
  EXPECT_EQ(answerHostCommand("platform", "minibrowser").note, "unknown command");
}

}  // namespace
