// End to end: a new guest's first login finds today's gift waiting; taking it sends the claim,
// and the next login the same day finds none and the gift's coins in the server's count.
#include "MasterMessage.pb.h"
#include "e2e/support/E2eFixture.h"

namespace e2e {
namespace {

constexpr int kLoginResult = protocol::MMessageWrapper_MMessageType_MLoginResult;
constexpr int kGainGift = protocol::MMessageWrapper_MMessageType_MGainGiftReq;
constexpr long long kFirstDayCoins = 500;  // the dev server's first day of the series

TEST_F(E2eTest, TheDailyGiftIsTakenOncePerDay) {
  startLobby();
  const std::vector<std::string> first = runDesktop("guest-to-hall,daily-gift");
  EXPECT_TRUE(hasLine(first, "road daily-gift passed"));
  const std::vector<std::string> second = runDesktop("stored-login");
  EXPECT_TRUE(hasLine(second, "ended at HallLayer (passed)"));

  const std::vector<SSeenEnvelope> logins = seenOfType(kLoginResult);
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_TRUE(logins[0].giftWaits);
  EXPECT_FALSE(logins[1].giftWaits);
  EXPECT_EQ(logins[1].coins, logins[0].coins + kFirstDayCoins);
  EXPECT_EQ(seenOfType(kGainGift).size(), 1u);
  // The second hall opened no gift: nothing was claimed again.
  EXPECT_FALSE(hasLine(second, "send master MGainGiftReq"));
}

}  // namespace
}  // namespace e2e
