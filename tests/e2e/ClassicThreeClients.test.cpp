// End to end: three ddz-desktop clients enter classic room 1 together and play one hand at one
// table with no bot among them, each by the hint button; and a client killed in the middle of a
// hand is played for by the table server to the settlement, its coins stored. The clients run in
// real time: a stepped client waiting at the table for the others would run through its
// thirty-second matching clock in a moment.
#include <array>
#include <memory>

#include "MasterMessage.pb.h"
#include "e2e/support/E2eFixture.h"

namespace e2e {
namespace {

constexpr int kLoginResult = protocol::MMessageWrapper_MMessageType_MLoginResult;
// No bot ever sits down (the wait outlasts the test); a seat the server plays for acts quickly.
const std::vector<std::string> kPlayersOnly{"--seed",      "7",   "--bot-wait",  "600",
                                            "--bot-delay", "100", "--deal-wait", "0"};
// A real-time hand takes some seconds; the road's own limit and the wait stay well above it.
const std::vector<std::string> kLongRoad{"--timeout", "120"};
constexpr Seconds kHandWait{140};
// A new guest's coins, its first daily gift (which the road takes) and room 1's ticket, from the
// dev server's settings: three hands settled among the three players sum to this.
constexpr long long kGuestCoins = 10000;
constexpr long long kFirstGift = 500;
constexpr long long kTicket = 10;
constexpr long long kCoinsOfThreeAfterAHand = 3 * (kGuestCoins + kFirstGift - kTicket);

class ClassicThreeClientsTest : public E2eTest {
 protected:
  // Three new guests, each with a client data folder of its own, on the classic-hand road.
  void startThree() {
    startLobby(kPlayersOnly);
    for (std::size_t i = 0; i < clients_.size(); ++i) {
      clients_[i] = startClient("classic-hand", data_[i].path(), false, kLongRoad);
      ASSERT_TRUE(clients_[i]);
    }
  }
  // The coins the server stored for the guest of `dataDir`, as its next login reports them.
  long long storedCoins(const std::string& dataDir) {
    const std::size_t before = seenOfType(kLoginResult).size();
    auto desktop = startClient("stored-login", dataDir, true);
    if (!desktop) return -1;
    const std::vector<std::string> lines = finish(*desktop);
    EXPECT_TRUE(hasLine(lines, "ended at HallLayer (passed)"));
    const std::vector<SSeenEnvelope> results = seenOfType(kLoginResult);
    EXPECT_EQ(results.size(), before + 1);
    return results.size() == before + 1 ? results.back().coins : -1;
  }
  // A finished classic-hand road: passed, and the coins its table showed after the settlement.
  long long shownCoins(const std::vector<std::string>& lines) {
    EXPECT_TRUE(hasLine(lines, "road classic-hand passed"));
    EXPECT_TRUE(hasLine(lines, "hand ended after"));
    const std::optional<long long> shown = numberAfter(lines, "final coins ");
    EXPECT_TRUE(shown.has_value()) << "the road prints the coins the table shows";
    return shown.value_or(-1);
  }

  std::array<test_support::TemporaryFolder, 3> data_{test_support::TemporaryFolder("ddz-e2e-a"),
                                                     test_support::TemporaryFolder("ddz-e2e-b"),
                                                     test_support::TemporaryFolder("ddz-e2e-c")};
  std::array<std::unique_ptr<ChildProcess>, 3> clients_;
};

TEST_F(ClassicThreeClientsTest, ThreeClientsPlayAHandAtOneTableWithNoBot) {
  startThree();
  std::array<std::vector<std::string>, 3> lines;
  for (std::size_t i = 0; i < clients_.size(); ++i) lines[i] = finish(*clients_[i], 0, kHandWait);
  long long total = 0;
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    SCOPED_TRACE("client " + std::to_string(i));
    const long long shown = shownCoins(lines[i]);
    EXPECT_EQ(storedCoins(data_[i].path()), shown) << "the table shows what the server stored";
    total += shown;
  }
  // One hand among the three alone: what one won the others lost, tickets aside. A bot at any
  // of their tables would have taken or given coins of its own.
  EXPECT_EQ(total, kCoinsOfThreeAfterAHand);
  EXPECT_FALSE(serverLogged("bots took the empty seats"));
  EXPECT_TRUE(serverLogged("room 1 table 1: hand 1 ends"));
  // And it was the same hand: each saw as many plays and passes.
  const auto plays = [](const std::vector<std::string>& l) {
    return numberAfter(l, "hand ended after ");
  };
  EXPECT_EQ(plays(lines[0]), plays(lines[1]));
  EXPECT_EQ(plays(lines[0]), plays(lines[2]));
}

TEST_F(ClassicThreeClientsTest, AClientKilledMidHandIsPlayedForToTheEndAndItsCoinsAreStored) {
  startThree();
  // Once cards are being played, the third client's process is killed: its table connection
  // closes with it.
  ASSERT_TRUE(clients_[2]->waitForLine("] play ", kHandWait)) << clients_[2]->output();
  clients_[2].reset();
  long long total = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE("client " + std::to_string(i));
    const long long shown = shownCoins(finish(*clients_[i], 0, kHandWait));
    EXPECT_EQ(storedCoins(data_[i].path()), shown);
    total += shown;
  }
  // The server played the killed client's seat to the end and settled it into the store.
  EXPECT_TRUE(serverLogged("left the running hand; the server plays for it"));
  EXPECT_TRUE(serverLogged("room 1 table 1: hand 1 ends"));
  const long long killed = storedCoins(data_[2].path());
  EXPECT_NE(killed, kGuestCoins + kFirstGift) << "its hand was settled";
  EXPECT_EQ(total + killed, kCoinsOfThreeAfterAHand);
}

}  // namespace
}  // namespace e2e
