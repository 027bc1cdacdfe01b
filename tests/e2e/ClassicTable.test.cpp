// End to end: from the hall through the classic room list, the first room's address is looked
// up at the dev server's HTTP port and the table scene opens with the dev server's table address.
#include "e2e/support/E2eFixture.h"

namespace e2e {
namespace {

TEST_F(E2eTest, TheFirstClassicRoomOpensTheTableAtTheDevServersAddress) {
  startLobby();
  const std::string address = "socket://127.0.0.1:" + std::to_string(serverPorts().tablePort(1));
  const std::vector<std::string> lines = runDesktop("guest-to-hall,daily-gift,classic-table");
  EXPECT_TRUE(hasLine(lines, "road classic-table passed"));
  EXPECT_TRUE(hasLine(lines, "ended at GameScene (passed)"));
  const std::vector<std::string> log = lastLogLines();
  EXPECT_TRUE(hasLine(log, "zone address 200 for room 1: " + address));
  EXPECT_TRUE(hasLine(log, "connectRoom " + address));  // the table scene connects there
}

}  // namespace
}  // namespace e2e
