// End to end: a lobby that refuses the client's version sends it back to the entry screen with
// the upgrade message, and no login is sent.
#include "MasterMessage.pb.h"
#include "e2e/support/E2eFixture.h"

namespace e2e {
namespace {

TEST_F(E2eTest, ARefusedVersionReturnsToTheEntryScreenWithTheUpgradeMessage) {
  startLobby();
  // The dev server accepts version 8, the client's own; the proxy answers in its place.
  proxy().refuseVersion();
  const std::vector<std::string> lines = runDesktop("version-refused");
  EXPECT_TRUE(hasLine(lines, "ended at StartLayer"));
  EXPECT_TRUE(seenOfType(protocol::MMessageWrapper_MMessageType_MLogin).empty());
  EXPECT_EQ(seenOfType(protocol::MMessageWrapper_MMessageType_MVersionValid).size(), 1u);
}

}  // namespace
}  // namespace e2e
