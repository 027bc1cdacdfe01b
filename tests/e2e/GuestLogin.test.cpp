// End to end: a first start logs in as a new guest and reaches the hall; the next start, with
// the same data folder, logs in again by itself with the account the first one stored.
#include "MasterMessage.pb.h"
#include "e2e/support/E2eFixture.h"

namespace e2e {
namespace {

constexpr int kLogin = protocol::MMessageWrapper_MMessageType_MLogin;
constexpr int kLoginResult = protocol::MMessageWrapper_MMessageType_MLoginResult;

TEST_F(E2eTest, AGuestReachesTheHallAndTheNextStartLogsInWithTheStoredAccount) {
  startLobby();
  // A new account's first hall shows today's gift; it is taken, so the next hall shows none.
  const std::vector<std::string> first = runDesktop("guest-to-hall,daily-gift");
  EXPECT_TRUE(hasLine(first, "road guest-to-hall passed"));
  EXPECT_TRUE(hasLine(first, "ended at HallLayer (passed)"));

  const std::vector<std::string> second = runDesktop("stored-login");
  EXPECT_TRUE(hasLine(second, "ended at HallLayer (passed)"));
  // The second start never showed the entry screen: it went straight to the loading screen.
  EXPECT_FALSE(hasLine(second, "screen StartLayer"));

  const std::vector<SSeenEnvelope> logins = seenOfType(kLogin);
  const std::vector<SSeenEnvelope> results = seenOfType(kLoginResult);
  ASSERT_EQ(logins.size(), 2u);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(logins[0].emptyName) << "a first start logs in as a new guest";
  EXPECT_FALSE(logins[1].emptyName) << "the second start sends the stored account";
  EXPECT_TRUE(results[0].accepted);
  EXPECT_TRUE(results[1].accepted);
  EXPECT_NE(results[0].userId, 0);
  EXPECT_EQ(results[1].userId, results[0].userId) << "the same account both times";
}

}  // namespace
}  // namespace e2e
