// End to end around a classic hand: two clients at one table see each other's quick-chat
// phrase; a client whose table connection drops at its own turn comes back through the room
// list to the same hand (the same cards, card counts and turn) and finishes it; and auto-play
// switched on by request has the server play legal cards for the own seat until it is switched
// off. The clients of the first two run in real time, three of them at one table with no bot.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "e2e/support/E2eFixture.h"

namespace e2e {
namespace {

// No bot sits down (its wait outlasts the test); the server acts for a dropped seat only after
// `botDelayMs`, so a client that comes back in time finds its turn untouched.
std::vector<std::string> playersOnly(const char* botDelayMs) {
  return {"--seed", "11", "--bot-wait", "600", "--bot-delay", botDelayMs, "--deal-wait", "0"};
}
// Bots at once, each action a tenth of a second after its turn: a seat in auto-play does not
// finish the hand before the client has watched it and switched auto-play off again.
const std::vector<std::string> kBots{"--seed",      "7",   "--bot-wait",  "0",
                                     "--bot-delay", "100", "--deal-wait", "0"};
const std::vector<std::string> kLongRoad{"--timeout", "120"};
constexpr Seconds kHandWait{140};

class TablePartsTest : public E2eTest {
 protected:
  // Three clients on `roads` (one road each), each with its own data folder, in real time.
  void startThree(const std::array<std::string, 3>& roads, const std::vector<std::string>& flags) {
    startLobby(flags);
    for (std::size_t i = 0; i < clients_.size(); ++i) {
      clients_[i] = startClient(roads[i], data_[i].path(), false, kLongRoad);
      ASSERT_TRUE(clients_[i]);
    }
  }
  std::array<std::vector<std::string>, 3> finishThree() {
    std::array<std::vector<std::string>, 3> lines;
    for (std::size_t i = 0; i < clients_.size(); ++i) lines[i] = finish(*clients_[i], 0, kHandWait);
    return lines;
  }

  std::array<test_support::TemporaryFolder, 3> data_{test_support::TemporaryFolder("ddz-e2e-a"),
                                                     test_support::TemporaryFolder("ddz-e2e-b"),
                                                     test_support::TemporaryFolder("ddz-e2e-c")};
  std::array<std::unique_ptr<ChildProcess>, 3> clients_;
};

TEST_F(TablePartsTest, TwoClientsAtOneTableSeeEachOthersPhrase) {
  startThree({"table-chat", "table-chat", "classic-hand"}, playersOnly("100"));
  const auto lines = finishThree();
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE("client " + std::to_string(i));
    EXPECT_TRUE(hasLine(lines[i], "road table-chat passed"));
    EXPECT_TRUE(hasLine(lines[i], "host: send room RGameMessage"));
    // Its own phrase came back from the table server, and the other client's reached it.
    EXPECT_TRUE(hasLine(lines[i], "saw own phrase 3 from seat"));
    EXPECT_TRUE(hasLine(lines[i], "heard phrase 3 from seat"));
  }
  // The third client took both phrases too, without sending one.
  EXPECT_TRUE(hasLine(lines[2], "road classic-hand passed"));
  EXPECT_FALSE(hasLine(lines[2], "host: send room RGameMessage"));
  EXPECT_TRUE(hasLine(lines[2], "host: recv room RGameMessage"));
}

TEST_F(TablePartsTest, AClientDroppedAtItsTurnComesBackToTheSameHandAndFinishesIt) {
  startThree({"classic-hand", "classic-hand", "table-drop"}, playersOnly("30000"));
  const auto lines = finishThree();
  EXPECT_TRUE(hasLine(lines[0], "road classic-hand passed"));
  EXPECT_TRUE(hasLine(lines[1], "road classic-hand passed"));
  const std::vector<std::string>& back = lines[2];
  EXPECT_TRUE(hasLine(back, "before the drop: hand ["));
  EXPECT_TRUE(hasLine(back, "table connection dropped"));
  EXPECT_TRUE(hasLine(back, "host: recv room RReconnectResult"));
  EXPECT_TRUE(hasLine(back, "same hand after coming back: hand ["));
  EXPECT_TRUE(hasLine(back, "hand ended after"));
  EXPECT_TRUE(hasLine(back, "road table-drop passed"));
  EXPECT_TRUE(serverLogged("back in the running hand"));
}

TEST_F(TablePartsTest, AutoPlayByRequestPlaysLegalCardsForTheOwnSeatUntilCancelled) {
  startLobby(kBots);
  test_support::TemporaryFolder data("ddz-e2e-auto");
  const std::unique_ptr<ChildProcess> client =
      startClient("table-auto-play", data.path(), false, kLongRoad);
  ASSERT_TRUE(client);
  const std::vector<std::string> lines = finish(*client, 0, kHandWait);
  EXPECT_TRUE(hasLine(lines, "road table-auto-play passed"));
  EXPECT_TRUE(hasLine(lines, "auto-play played "));  // each checked against the hand and the table
  EXPECT_TRUE(hasLine(lines, "auto-play acted 2 times for the own seat"));
  // Switched off while the hand still ran, and the rest of it played by the client.
  EXPECT_TRUE(serverLogged("auto-play on"));
  EXPECT_TRUE(serverLogged("auto-play off"));
  EXPECT_FALSE(serverLogged("refused"));
  EXPECT_TRUE(hasLine(lines, "hand ended after"));
}

}  // namespace
}  // namespace e2e
