// End to end through the account and offer screens: a guest binds a phone with the code the
// server's SMS gateway wrote to its log and logs in with it; the nickname changes; a pack is
// bought in sandbox mode and its coins and its line of the game record show; an inbox message
// opens; and the activities, rankings, game record and sell-coins popup each run their road.
#include "MasterMessage.pb.h"
#include "e2e/support/E2eFixture.h"

namespace e2e {
namespace {

constexpr const char* kNumber = "13800138000";

TEST_F(E2eTest, AGuestBindsAPhoneWithTheCodeFromTheServersLogAndLogsInWithIt) {
  startLobby();
  const std::vector<std::string> lines =
      runDesktop("guest-to-hall,daily-gift,bind-phone,logout,phone-login",
                 {"--account", kNumber, "--password", "secret1", "--sms-log", serverLogFile()});
  EXPECT_TRUE(hasLine(lines, "road bind-phone passed"));
  EXPECT_TRUE(hasLine(lines, "ended at HallLayer (passed)"));
  EXPECT_TRUE(serverLogged("sms gateway: to 138****8000"));
  EXPECT_TRUE(serverLogged("became a phone account"));

  const std::vector<SSeenEnvelope> results =
      seenOfType(protocol::MMessageWrapper_MMessageType_MLoginResult);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[1].accepted);
  EXPECT_EQ(results[1].userId, results[0].userId) << "the phone login is the same account";
  EXPECT_FALSE(seenOfType(protocol::MMessageWrapper_MMessageType_MLogin)[1].emptyName);
}

TEST_F(E2eTest, ANewNicknameIsTakenAndComesBackWithTheNextLogin) {
  startLobby();
  std::vector<std::string> lines =
      runDesktop("guest-to-hall,daily-gift,nickname", {"--account", "小明"});
  EXPECT_TRUE(hasLine(lines, "nickname 小明"));
  EXPECT_TRUE(hasLine(lines, "toolbar name 小明")) << "the hall's toolbar shows the new name";
  EXPECT_TRUE(serverLogged("renamed"));
  // The next start logs in with the stored account: the lobby answers the new name.
  lines = runDesktop("stored-login,show-nickname");
  EXPECT_TRUE(hasLine(lines, "nickname 小明"));
  EXPECT_TRUE(hasLine(lines, "toolbar name 小明"));
  EXPECT_EQ(seenOfType(protocol::MMessageWrapper_MMessageType_MLoginResult).size(), 2u);
}

TEST_F(E2eTest, APackBoughtInSandboxModeBringsItsCoinsAndItsRecordLine) {
  startLobby({"--sandbox"});
  const std::vector<std::string> lines =
      runDesktop("guest-to-hall,daily-gift,buy-pack", {"--sandbox-pay"});
  // A guest starts with 10000 coins, the first day's gift brings 500, the smallest pack 10000.
  EXPECT_TRUE(hasLine(lines, "coins 10500 -> 20500"));
  EXPECT_TRUE(hasLine(lines, "road buy-pack passed"));
  // The purchase is the newest line of the game record.
  EXPECT_TRUE(hasLine(lines, "支付购买 获得 获取土豪金10000"));
  EXPECT_TRUE(serverLogged("(sandbox): 10000 coins, 20500 now"));
  EXPECT_EQ(seenOfType(protocol::MMessageWrapper_MMessageType_MCharge).size(), 1u);
}

TEST_F(E2eTest, WithoutSandboxModeTheServerGrantsNothing) {
  startLobby();
  const std::vector<std::string> lines =
      runDesktop("guest-to-hall,daily-gift,buy-pack", {"--sandbox-pay"}, 1);
  EXPECT_TRUE(hasLine(lines, "coins 10500 -> 10500"));
  EXPECT_TRUE(serverLogged("payments are confirmed only in sandbox mode"));
}

TEST_F(E2eTest, AnInboxMessageOpens) {
  startLobby();
  const std::vector<std::string> lines = runDesktop("guest-to-hall,daily-gift,inbox");
  EXPECT_TRUE(hasLine(lines, "road inbox passed"));
}

TEST_F(E2eTest, ActivitiesRankingsGameRecordAndSellingCoinsRunTheirRoads) {
  startLobby();
  const std::vector<std::string> lines =
      runDesktop("guest-to-hall,daily-gift,activities,rankings,game-record,sell-coins");
  for (const char* road : {"activities", "rankings", "game-record", "sell-coins"})
    EXPECT_TRUE(hasLine(lines, std::string("road ") + road + " passed")) << road;
  EXPECT_TRUE(serverLogged("took 500 coins from activity 3"));
}

}  // namespace
}  // namespace e2e
