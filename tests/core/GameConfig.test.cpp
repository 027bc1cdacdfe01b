// The fixed configuration: the values the lobby and table code rely on.
#include "core/GameConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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

TEST(GameConfig, PayServerIsOnPort81OfTheLobbyHost) {
  const std::string expected =
      std::string("http://") + GameConfig::g_sMasterServerIp + ":81/rest/GameService/weixinpay?appId=3";
  EXPECT_EQ(GameConfig::weixinPayServer, expected);
  EXPECT_STRNE(GameConfig::g_sMasterServerIp, "");
}

}  // namespace
