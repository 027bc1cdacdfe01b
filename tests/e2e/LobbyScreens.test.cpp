// End to end: the lobby screens' own roads against the dev server: both room lists and back,
// the settings popup's vibration toggle and its closing, and the account form on to the phone
// form and back.
#include "e2e/support/E2eFixture.h"

namespace e2e {
namespace {

TEST_F(E2eTest, TheRoomListsAndTheSettingsOpenFromTheHallAndLeadBack) {
  startLobby();
  const std::vector<std::string> lines = runDesktop("guest-to-hall,daily-gift,room-lists,settings");
  EXPECT_TRUE(hasLine(lines, "road room-lists passed"));
  EXPECT_TRUE(hasLine(lines, "road settings passed"));
  EXPECT_TRUE(hasLine(lines, "ended at HallLayer (passed)"));
}

TEST_F(E2eTest, TheAccountFormLeadsToThePhoneFormAndBack) {
  startLobby();
  const std::vector<std::string> lines = runDesktop("phone-form");
  EXPECT_TRUE(hasLine(lines, "road phone-form passed"));
  EXPECT_TRUE(hasLine(lines, "ended at StartLayer (passed)"));
}

}  // namespace
}  // namespace e2e
