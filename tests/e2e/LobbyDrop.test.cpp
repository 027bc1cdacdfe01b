// End to end: the lobby connection dropped by the server side, during the login and in the
// hall: the client returns to the entry screen and shows the disconnect box.
#include "MasterMessage.pb.h"
#include "e2e/support/E2eFixture.h"

namespace e2e {
namespace {

TEST_F(E2eTest, ADropDuringTheLoginReturnsToTheEntryScreenWithTheDisconnectBox) {
  startLobby();
  // Cut as the login goes out: the connection is open, the answer never comes.
  proxy().dropOnClientEnvelope(protocol::MMessageWrapper_MMessageType_MLogin);
  const std::vector<std::string> lines = runDesktop("drop-in-login");
  EXPECT_TRUE(hasLine(lines, "host: master lost"));
  EXPECT_TRUE(hasLine(lines, "ended at StartLayer + MessageLayer#10001 (passed)"));
}

TEST_F(E2eTest, ADropInTheHallReturnsToTheEntryScreenWithTheDisconnectBox) {
  startLobby();
  auto desktop = startDesktop("drop-in-hall");
  ASSERT_TRUE(desktop);
  // The road waits in the hall for the loss; cut once the client shows the hall.
  ASSERT_TRUE(desktop->waitForLine("ok: screen HallLayer", kExitWait)) << desktop->output();
  proxy().dropAll();
  const std::vector<std::string> lines = finish(*desktop);
  EXPECT_TRUE(hasLine(lines, "ended at StartLayer + MessageLayer#10001 (passed)"));
}

}  // namespace
}  // namespace e2e
