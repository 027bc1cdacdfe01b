// End to end, headless: --screenshot draws the client in software and writes one PNG for each
// screen the guest-to-hall road settles on, in order and named after it, the last one a picture
// of the hall rather than an empty frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/support/E2eFixture.h"
#include "e2e/support/Pictures.h"
#include "support/TemporaryFolder.h"

namespace e2e {
namespace {

TEST_F(E2eTest, HeadlessScreenshotsShowEachScreenOfTheGuestRoadInOrder) {
  startLobby();
  test_support::TemporaryFolder shots("ddz-e2e-shots");
  const std::vector<std::string> lines =
      runDesktop("guest-to-hall,daily-gift", {"--screenshot", shots.path()});
  ASSERT_TRUE(hasLine(lines, "ended at HallLayer (passed)"));
  EXPECT_TRUE(hasLine(lines, "headless, sound off, screenshots in " + shots.path()));

  // The road settles on the entry screen, the loading screen, the hall with a new guest's daily
  // gift and the hall once the gift is taken; the shot at its end follows the gift box's going.
  EXPECT_EQ(settledScreens(lines),
            (std::vector<std::string>{"StartLayer", "LoadingLayer", "HallLayer + UserDailyGift#116",
                                      "HallLayer"}));
  const std::vector<std::string> names{"001-StartLayer.png", "002-LoadingLayer.png",
                                       "003-HallLayer+UserDailyGift-116.png", "004-HallLayer.png",
                                       "005-HallLayer-end.png"};
  ASSERT_EQ(shots.names(), names);
  std::vector<std::string> printed;
  for (const std::string& name : names) printed.push_back(shots.file(name));
  EXPECT_EQ(screenshotsPrinted(lines), printed);

  std::vector<SPicture> pictures(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    ASSERT_TRUE(readPicture(shots.file(names[i]), pictures[i])) << names[i];
    EXPECT_EQ(pictures[i].width, 1311) << names[i];  // the frame size, at scale 1
    EXPECT_EQ(pictures[i].height, 768) << names[i];
  }
  // A frame nothing was drawn into is one colour all over; the hall's background art, captions
  // and buttons leave no colour near that.
  EXPECT_LT(dominantColourShare(pictures.back()), 0.5);
  for (std::size_t i = 1; i + 1 < pictures.size(); ++i)  // each settled screen is a new picture
    EXPECT_GT(differingShare(pictures[i - 1], pictures[i]), 0.01)
        << names[i] << " shows a new screen";
}

}  // namespace
}  // namespace e2e
