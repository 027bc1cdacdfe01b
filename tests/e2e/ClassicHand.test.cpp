// End to end: a guest goes from the hall to classic room 1, starts, and plays its own turns by
// the hint button against the table server's bots until the settlement shows. The coins the
// table shows afterwards are the ones the server stored: the next login reports them.
#include <set>
#include <sstream>

#include "MasterMessage.pb.h"
#include "e2e/support/E2eFixture.h"
#include "e2e/support/OutputLines.h"

namespace e2e {
namespace {

constexpr int kLoginResult = protocol::MMessageWrapper_MMessageType_MLoginResult;
const std::vector<std::string> kFastTable{"--seed",      "7", "--bot-wait",  "0",
                                          "--bot-delay", "0", "--deal-wait", "0"};

// The card ids of every "play N seat S (...): ids" line; a pass adds none.
struct SPlays {
  int lines = 0;
  int ownPlays = 0;  // own turns that played cards
  std::vector<int> cards;
};

SPlays readPlays(const std::vector<std::string>& lines) {
  SPlays plays;
  for (const std::string& line : lines) {
    const std::size_t at = line.find("] play ");
    if (at == std::string::npos) continue;
    ++plays.lines;
    const std::size_t colon = line.find("): ", at);
    if (colon == std::string::npos) continue;
    const std::string rest = line.substr(colon + 3);
    if (rest == "pass") continue;
    if (line.find("(self)", at) != std::string::npos) ++plays.ownPlays;
    std::istringstream in(rest);
    for (int id = 0; in >> id;) plays.cards.push_back(id);
  }
  return plays;
}

TEST_F(E2eTest, AGuestPlaysAClassicHandByHintsAndTheShownCoinsAreTheStoredOnes) {
  startLobby(kFastTable);
  const std::vector<std::string> hand = runDesktop("classic-hand");
  ASSERT_TRUE(hasLine(hand, "road classic-hand passed"));
  EXPECT_TRUE(hasLine(hand, "ok: tap frame:xinshou.png"));  // room 1 chosen in the room list
  EXPECT_TRUE(hasLine(hand, "hand ended after"));

  // Every card is played at most once, and only real card ids are reported.
  const SPlays plays = readPlays(hand);
  EXPECT_GE(plays.lines, 3) << "at least one round of the three seats";
  EXPECT_GE(plays.ownPlays, 1) << "the own seat played cards at least once";
  const std::set<int> distinct(plays.cards.begin(), plays.cards.end());
  EXPECT_EQ(distinct.size(), plays.cards.size()) << "a card reported twice";
  ASSERT_FALSE(distinct.empty());
  EXPECT_GE(*distinct.begin(), 1);
  EXPECT_LE(*distinct.rbegin(), 54);
  // A hand ends when one seat has no card left: a landlord's 20 or a farmer's 17 were played.
  EXPECT_GE(plays.cards.size(), 17u);

  const std::optional<long long> shown = numberAfter(hand, "final coins ");
  ASSERT_TRUE(shown.has_value()) << "the road prints the coins the table shows";

  // The next start logs in with the stored guest account; the server reports what it stored.
  const std::vector<std::string> again = runDesktop("stored-login");
  EXPECT_TRUE(hasLine(again, "ended at HallLayer (passed)"));
  const std::vector<SSeenEnvelope> results = seenOfType(kLoginResult);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1].userId, results[0].userId);
  EXPECT_EQ(results[1].coins, *shown) << "the table shows the coins the server stored";
  EXPECT_NE(results[1].coins, results[0].coins) << "the settled hand changed the coins";
}

TEST_F(E2eTest, APlayedHandIsTheFirstLineOfTheGameRecord) {
  startLobby(kFastTable);
  const std::vector<std::string> hand = runDesktop("classic-hand");
  ASSERT_TRUE(hasLine(hand, "road classic-hand passed"));
  const std::optional<long long> shown = numberAfter(hand, "final coins ");
  ASSERT_TRUE(shown.has_value());

  const std::vector<std::string> record = runDesktop("stored-login,hand-in-record");
  ASSERT_TRUE(hasLine(record, "road hand-in-record passed"));
  std::string first;
  for (const std::string& line : record) {
    if (line.find("record: ") != std::string::npos) {
      first = line;
      break;
    }
  }
  // The newest line first: room 1 of the classic game, the side and outcome, and the coins the
  // hand moved. A guest starts with 10000 and the first day's gift, taken by the road, adds 500.
  ASSERT_FALSE(first.empty()) << "no record row printed";
  EXPECT_NE(first.find("普通打法新手场"), std::string::npos) << first;
  const long long moved = *shown - 10500;
  ASSERT_NE(moved, 0);
  const std::string amount =
      (moved > 0 ? "获取土豪金" : "失去土豪金") + std::to_string(moved > 0 ? moved : -moved);
  EXPECT_NE(first.find(amount), std::string::npos) << first << " (expected " << amount << ")";
  const bool won = first.find("胜利") != std::string::npos;
  EXPECT_EQ(won, moved > 0) << first;
}

}  // namespace
}  // namespace e2e
