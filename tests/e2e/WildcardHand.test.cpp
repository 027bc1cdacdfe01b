// End to end: a guest goes from the hall to wildcard room 5, starts, and plays its own turns by
// the hint button against the table server's bots until the settlement shows. Seed 7 deals the
// landlord's seat three of a kind at the bottom of its hand with a wildcard, so its first lead
// can be read as a soft bomb or as three with one: the server offers the choice, the road takes
// the first reading and the hand goes on to the settlement. The coins the table shows
// afterwards are the ones the server stored.
#include "MasterMessage.pb.h"
#include "e2e/support/E2eFixture.h"
#include "e2e/support/OutputLines.h"

namespace e2e {
namespace {

constexpr int kLoginResult = protocol::MMessageWrapper_MMessageType_MLoginResult;
const std::vector<std::string> kFastTable{"--seed",      "7", "--bot-wait",  "0",
                                          "--bot-delay", "0", "--deal-wait", "0"};

TEST_F(E2eTest, AGuestPlaysAWildcardHandWithAReadingChoiceToTheSettlement) {
  startLobby(kFastTable);
  const std::vector<std::string> hand = runDesktop("wildcard-hand");
  ASSERT_TRUE(hasLine(hand, "road wildcard-hand passed"));
  EXPECT_TRUE(hasLine(hand, "ok: screen LaiziGameLayer"));
  EXPECT_TRUE(hasLine(hand, "hand ended after"));

  // The server asked for a reading; the road answered it with the first, once.
  EXPECT_GE(countLines(hand, "recv room RCardTypeSelect"), 1);
  EXPECT_EQ(countLines(hand, "recv room RCardTypeSelect"), countLines(hand, "reading choice "));
  EXPECT_TRUE(hasLine(hand, "reading choice 1: 2 readings, the first chosen"));
  const std::vector<std::string> log = lastLogLines();
  EXPECT_TRUE(hasLine(log, "onSelectCardType"));
  EXPECT_TRUE(hasLine(log, "selectTypeCallback 0"));
  EXPECT_FALSE(hasLine(log, "selectTypeTimeout")) << "the tap answered before the limit";
  EXPECT_GE(countLines(hand, "table action "), 3) << "at least one round of the three seats";

  const std::optional<long long> shown = numberAfter(hand, "final coins ");
  ASSERT_TRUE(shown.has_value()) << "the road prints the coins the table shows";
  const std::vector<std::string> again = runDesktop("stored-login");
  EXPECT_TRUE(hasLine(again, "ended at HallLayer (passed)"));
  const std::vector<SSeenEnvelope> results = seenOfType(kLoginResult);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1].coins, *shown) << "the table shows the coins the server stored";
  EXPECT_NE(results[1].coins, results[0].coins) << "the settled hand changed the coins";
}

}  // namespace
}  // namespace e2e
