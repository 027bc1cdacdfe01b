// End to end, in a window: ddz-desktop --window opens its window (under xvfb-run), a scripted
// click on the entry screen's guest button travels through the window's event queue, the login
// runs against the dev server, and what the window shows changes from the entry screen to the
// hall. Without an X server the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "MasterMessage.pb.h"
#include "e2e/support/E2eFixture.h"
#include "e2e/support/Pictures.h"
#include "support/TemporaryFolder.h"

namespace e2e {
namespace {

constexpr int kLogin = protocol::MMessageWrapper_MMessageType_MLogin;
// ddz-desktop's exit code when --window finds no display (desktop/DesktopHost.h).
constexpr int kExitNoWindow = 3;

TEST_F(E2eTest, AClickInTheWindowOnTheGuestButtonLogsInAndTheWindowShowsTheHall) {
  startLobby();
  test_support::TemporaryFolder shots("ddz-e2e-window");
  // Sound is on in a window; SDL's dummy driver stands in for a sound card.
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<ChildProcess> desktop =
      startDesktop("guest-to-hall,daily-gift", {"--window", "--screenshot", shots.path()});
  ASSERT_TRUE(desktop);
  const std::optional<int> code = desktop->waitForExit(kExitWait);
  if (code == kExitNoWindow) {
    GTEST_SKIP() << "no X server to open a window on: run this test under xvfb-run (Debian's "
                    "xvfb, which scripts/setup installs)";
  }
  // Any other end than a pass fails here, with the output and the end of the log.
  const std::vector<std::string> lines = finish(*desktop);
  if (HasFailure()) return;
  EXPECT_TRUE(hasLine(lines, "window 1311x768, sound on")) << desktop->output();
  EXPECT_TRUE(hasLine(lines, "ended at HallLayer (passed)"));

  // The click reached the guest button: the client logged in as a new guest.
  const std::vector<SSeenEnvelope> logins = seenOfType(kLogin);
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_TRUE(logins[0].emptyName);

  // In a window the screenshots are the window's own pixels.
  const std::vector<std::string> printed = screenshotsPrinted(lines);
  ASSERT_GE(printed.size(), 4u);
  EXPECT_EQ(printed[0], shots.file("001-StartLayer.png"));
  EXPECT_EQ(printed[3], shots.file("004-HallLayer.png"));  // after the new guest's daily gift
  SPicture entry;
  SPicture hall;
  ASSERT_TRUE(readPicture(printed.front(), entry));
  ASSERT_TRUE(readPicture(printed[3], hall));
  EXPECT_EQ(entry.width, 1311);
  EXPECT_EQ(entry.height, 768);
  EXPECT_LT(dominantColourShare(entry), 0.5) << "the window showed a blank entry screen";
  EXPECT_LT(dominantColourShare(hall), 0.5) << "the window showed a blank hall";
  EXPECT_GT(differingShare(entry, hall), 0.05) << "the window's pixels did not change";
}

}  // namespace
}  // namespace e2e
