// End to end: logging out from the hall's settings returns to the entry screen and forgets the account, so
// the next guest login is a new guest that reaches the hall again.
#include "MasterMessage.pb.h"
#include "e2e/support/E2eFixture.h"

namespace e2e {
namespace {

TEST_F(E2eTest, LogoutThenANewLoginReachesTheHallAsANewGuest) {
  startLobby();
  const std::vector<std::string> lines =
      runDesktop("guest-to-hall,daily-gift,logout,guest-to-hall,daily-gift");
  EXPECT_TRUE(hasLine(lines, "road logout passed"));
  EXPECT_TRUE(hasLine(lines, "ended at HallLayer (passed)"));

  const std::vector<SSeenEnvelope> logins =
      seenOfType(protocol::MMessageWrapper_MMessageType_MLogin);
  const std::vector<SSeenEnvelope> results =
      seenOfType(protocol::MMessageWrapper_MMessageType_MLoginResult);
  ASSERT_EQ(logins.size(), 2u);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(logins[1].emptyName) << "after logout nothing is stored: a new guest";
  EXPECT_NE(results[1].userId, results[0].userId);
}

}  // namespace
}  // namespace e2e
