// Screenshot names and when shots are taken: one per settled new screen, one at the end unless
// the last shot already shows the last frame, numbered in the order taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/Screenshots.h"

namespace {

TEST(ScreenshotFileName, NamesSayTheOrderAndTheScreenInAFileSafeForm) {
  struct SCase {
    int number;
    const char* screen;
    bool atEnd;
    const char* name;
  };
  const SCase cases[] = {
      {1, "StartLayer", false, "001-StartLayer.png"},
      {3, "HallLayer", true, "003-HallLayer-end.png"},
      {12, "HallLayer + MessageLayer#116", false, "012-HallLayer+MessageLayer-116.png"},
      {1000, "LoadingLayer", false, "1000-LoadingLayer.png"},  // more than three digits: all kept
      {4, "LoadingLayer (sliding)", true, "004-LoadingLayer_sliding_-end.png"},
      {5, "../../etc/passwd", false, "005-______etc_passwd.png"},  // never leaves the folder
      {6, "桌", false, "006-___.png"},                             // three UTF-8 bytes
      {7, "", false, "007-screen.png"},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(screenshotFileName(c.number, c.screen, c.atEnd), c.name) << c.screen;
  }
  // A long description is cut, so the name stays far below a file system's limit of 255 bytes.
  const std::string many(400, 'A');
  EXPECT_EQ(screenshotFileName(8, many, true), "008-" + std::string(120, 'A') + "-end.png");
}

class ScreenshotTakerTest : public ::testing::Test {
 protected:
  ScreenshotTaker taker_{"/shots",
                         [this](const std::string& path) {
                           captured_.push_back(path);
                           return path.find("Broken") == std::string::npos;
                         },
                         [this](const std::string& line) { printed_.push_back(line); }};
  std::vector<std::string> captured_;
  std::vector<std::string> printed_;
};

TEST_F(ScreenshotTakerTest, OneShotPerSettledNewScreenThenOneAtTheEnd) {
  taker_.onFrame(1, "StartLayer", false);
  taker_.onFrame(2, "StartLayer", false);  // unchanged: no shot
  taker_.onFrame(3, "LoadingLayer (sliding)", true);
  taker_.onFrame(4, "LoadingLayer (sliding)", true);  // still moving: no shot
  taker_.onFrame(5, "LoadingLayer", false);
  taker_.onFrame(6, "LoadingLayer + MessageLayer#116", false);  // a dialog is a new screen
  taker_.onFrame(7, "LoadingLayer", false);                     // and its going too
  taker_.onEnd(9, "LoadingLayer");
  EXPECT_EQ(captured_, (std::vector<std::string>{
                           "/shots/001-StartLayer.png", "/shots/002-LoadingLayer.png",
                           "/shots/003-LoadingLayer+MessageLayer-116.png",
                           "/shots/004-LoadingLayer.png", "/shots/005-LoadingLayer-end.png"}));
  EXPECT_EQ(printed_.front(), "screenshot /shots/001-StartLayer.png");
  EXPECT_EQ(taker_.count(), 5);
}

TEST_F(ScreenshotTakerTest, TheEndShotIsLeftOutWhenTheLastShotShowsTheLastFrame) {
  taker_.onFrame(1, "StartLayer", false);
  taker_.onFrame(74, "HallLayer", false);
  taker_.onEnd(74, "HallLayer");
  EXPECT_EQ(captured_,
            (std::vector<std::string>{"/shots/001-StartLayer.png", "/shots/002-HallLayer.png"}));
}

TEST_F(ScreenshotTakerTest, ARunThatNeverSettledStillGetsItsEndShot) {
  taker_.onFrame(1, "HallLayer (sliding)", true);
  taker_.onEnd(1, "HallLayer (sliding)");
  EXPECT_EQ(captured_, std::vector<std::string>{"/shots/001-HallLayer_sliding_-end.png"});
}

TEST_F(ScreenshotTakerTest, AFailedShotIsReportedOnceAndNotRetriedEveryFrame) {
  taker_.onFrame(1, "BrokenLayer", false);
  taker_.onFrame(2, "BrokenLayer", false);
  taker_.onFrame(3, "HallLayer", false);
  EXPECT_EQ(captured_,
            (std::vector<std::string>{"/shots/001-BrokenLayer.png", "/shots/002-HallLayer.png"}));
  EXPECT_EQ(printed_, (std::vector<std::string>{
                          "screenshot /shots/001-BrokenLayer.png not written (the log says why)",
                          "screenshot /shots/002-HallLayer.png"}));
}

}  // namespace
