// The configuration: the fixed values the lobby and table code rely on, and the installation
// settings with their checks.
#include "core/GameConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {

// The literals carry the type under test: 0.3f is not the double 0.3, so a constant kept as a
// double with that value would fail here. The pi constant differs from the full one by about
// 2e-13, so the second check fails as soon as digits are added.
TEST(GameConfig, FixedValues) {
  EXPECT_EQ(GameConfig::g_iGameVersion, 8);
  EXPECT_EQ(GameConfig::g_iMasterServerPort, 3411);
  EXPECT_STREQ(GameConfig::g_sFontChinese, "Microsoft Yahei");
  EXPECT_EQ(GameConfig::g_fLayerSlideTime, 0.5f);
  EXPECT_EQ(GameConfig::g_fRoomSlideTime, 0.3f);
  EXPECT_EQ(GameConfig::g_fPi, 3.14159265359);  // eleven decimals, not the full constant
  EXPECT_NE(GameConfig::g_fPi, 3.14159265358979323846);
  EXPECT_EQ(GameConfig::g_iSayDaniRate, 10);
}

// The settings are process-wide, so they are reset before and after each test and no test sees
// another's host or key. Log lines are collected because a refusal tells its reason only there.
class GameConfigSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConfig::resetSettings();
    // The sink holds this fixture's address and is set after the reset, so lines the reset might
    // log are not counted.
    engine::setLogSink([this](const std::string& line) { m_vLines.push_back(line); });
  }
  void TearDown() override {
    // Detach the sink first: it writes into m_vLines, which goes away with the fixture.
    engine::setLogSink(nullptr);
    GameConfig::resetSettings();
  }
  int countPrefix(const std::string& prefix) const {
    int n = 0;
    for (const std::string& line : m_vLines)
      n += line.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return n;
  }
  std::vector<std::string> m_vLines;  // this test's log lines; the test logs from one thread
};

TEST_F(GameConfigSettings, BuildDefaultsAreInForceAndValid) {
  const GameConfig::Settings defaults = GameConfig::getDefaultSettings();
  EXPECT_EQ(GameConfig::g_sMasterServerIp, defaults.masterServerIp);
  EXPECT_EQ(GameConfig::g_sAnalyticsAppKey, defaults.analyticsAppKey);
  // Thirteen characters are three letters and ten digits, the shape the refusal cases further down
  // vary one step at a time.
  EXPECT_EQ(GameConfig::g_sAnalyticsAppKey.size(), 13u);
  EXPECT_TRUE(GameConfig::applySettings(defaults));  // the build's own values pass the checks
}

TEST_F(GameConfigSettings, AppliedSettingsShowThroughEveryDerivedText) {
  // The store host brings its own port and goes into the link unchanged, while port 81 is put
  // after the lobby host.
  ASSERT_TRUE(GameConfig::applySettings(
      {"lobby.example.com", "AbC0123456789", "store.example.com:8080", "com.example.ddz"}));
  EXPECT_EQ(GameConfig::g_sMasterServerIp, "lobby.example.com");
  EXPECT_EQ(GameConfig::g_sAnalyticsAppKey, "AbC0123456789");
  EXPECT_EQ(GameConfig::weixinPayServer,
            "http://lobby.example.com:81/rest/GameService/weixinpay?appId=3");
  EXPECT_EQ(GameConfig::g_sStoreLink,
            "http://store.example.com:8080/o/simple.jsp?pkgname=com.example.ddz");
  // Without a base of its own the room lookup asks port 81 of the lobby host.
  EXPECT_EQ(GameConfig::g_sRoomLookupBase, "http://lobby.example.com:81");
  ASSERT_TRUE(GameConfig::applySettings(
      {"lobby.example.com", "AbC0123456789", "s", "p", "http://127.0.0.1:40181"}));
  EXPECT_EQ(GameConfig::g_sRoomLookupBase, "http://127.0.0.1:40181");
  // The reset has to drop the explicit lookup base too; the address is then derived from the
  // default host again.
  GameConfig::resetSettings();
  EXPECT_EQ(GameConfig::g_sRoomLookupBase,
            "http://" + GameConfig::getDefaultSettings().masterServerIp + ":81");
  EXPECT_EQ(GameConfig::g_sMasterServerIp, GameConfig::getDefaultSettings().masterServerIp);
}

// Each row has one bad setting and valid others, so the name in the log line shows which check
// refused it.
struct BadSettings {
  GameConfig::Settings settings;
  const char* named;  // the setting the log line names
};

TEST_F(GameConfigSettings, InvalidSettingsAreRefusedAndChangeNothing) {
  // One character more than the 253 a DNS name can have in text form.
  const std::string longHost(254, 'h');
  const BadSettings cases[] = {
      {{"", "ABC0123456789", "s", "p"}, "masterServerIp"},
      {{"lobby host", "ABC0123456789", "s", "p"}, "masterServerIp"},
      {{longHost, "ABC0123456789", "s", "p"}, "masterServerIp"},
      {{"大厅", "ABC0123456789", "s", "p"}, "masterServerIp"},
      {{"lobby", "AB01234567890", "s", "p"}, "analyticsAppKey"},   // two letters, eleven digits
      {{"lobby", "ABC012345678", "s", "p"}, "analyticsAppKey"},    // twelve characters
      {{"lobby", "ABC01234567890", "s", "p"}, "analyticsAppKey"},  // fourteen characters
      {{"lobby", "ABC012345678X", "s", "p"}, "analyticsAppKey"},
      {{"lobby", "ABC0123456789", "", "p"}, "storeHost"},
      {{"lobby", "ABC0123456789", "s", "com/example"}, "packageName"},
      {{"lobby", "ABC0123456789", "s", "p", "127.0.0.1:81"}, "roomLookupBase"},
      {{"lobby", "ABC0123456789", "s", "p", "https://127.0.0.1:81"}, "roomLookupBase"},
      {{"lobby", "ABC0123456789", "s", "p", "http://"}, "roomLookupBase"},
      {{"lobby", "ABC0123456789", "s", "p", "http://a b:81"}, "roomLookupBase"},
  };
  for (const BadSettings& c : cases) {
    // Without this the count of 1 would include lines from earlier rows.
    m_vLines.clear();
    EXPECT_FALSE(GameConfig::applySettings(c.settings)) << c.named;
    EXPECT_EQ(countPrefix(std::string("GameConfig refused the settings: ") + c.named), 1)
        << c.named;
    // Nothing has been accepted since the reset in SetUp, so the values in force must still be the
    // defaults, even where only a later setting of the row was bad.
    EXPECT_EQ(GameConfig::g_sMasterServerIp, GameConfig::getDefaultSettings().masterServerIp);
    EXPECT_EQ(GameConfig::g_sAnalyticsAppKey, GameConfig::getDefaultSettings().analyticsAppKey);
    EXPECT_EQ(GameConfig::getSettings().roomLookupBase, "");
  }
  // After fourteen refusals a valid set is still taken, so a refusal leaves nothing behind that
  // blocks the next call.
  EXPECT_TRUE(GameConfig::applySettings({"lobby", "ABC0123456789", "s", "p"}));
  EXPECT_EQ(GameConfig::g_sMasterServerIp, "lobby");
}

}  // namespace
