// captureScreen: an image of the view's size, written after the frame, reported once.
#include "engine/nodes/ScreenCapture.h"

#include <filesystem>

#include "engine/testing/EngineTest.h"
#include "engine/textures/Image.h"

namespace engine::testing {
namespace {

// Captures the view through captureScreen and checks the file, its size and the callback. A
// request only takes effect in the following step, so each test sets the frame size, asks, steps
// and then looks. Refusals use the same callback with a false result, also exactly once.
class ScreenCaptureTest : public EngineTest {};

TEST_F(ScreenCaptureTest, WritesAnImageOfTheFrameSizeAfterTheFrame) {
  setFrameSize(320, 200);
  int calls = 0;
  bool ok = false;
  std::string path;
  captureScreen([&](bool succeeded, const std::string& file) {
    ++calls;
    ok = succeeded;
    path = file;
  }, "capture.png");
  EXPECT_EQ(calls, 0);
  step();
  ASSERT_EQ(calls, 1);
  EXPECT_TRUE(ok);
  EXPECT_EQ(path, writablePath() + "capture.png");
  Image image;
  ASSERT_TRUE(image.initWithImageFile(path));
  EXPECT_EQ(image.getWidth(), 320);
  EXPECT_EQ(image.getHeight(), 200);
  step();
  EXPECT_EQ(calls, 1);
}

TEST_F(ScreenCaptureTest, AnAbsolutePathIsUsedAsItIs) {
  setFrameSize(64, 48);
  const std::string target = writablePath() + "sub/abs.jpg";
  // The folder is made beforehand, so the test depends only on how the path is treated.
  std::filesystem::create_directories(writablePath() + "sub");
  bool ok = false;
  captureScreen([&](bool succeeded, const std::string&) { ok = succeeded; }, target);
  step();
  EXPECT_TRUE(ok);
  EXPECT_TRUE(std::filesystem::exists(target));
}

TEST_F(ScreenCaptureTest, RefusedNamesReportFailure) {
  setFrameSize(64, 48);
  // An empty name, a path leading out of the folder, and an extension that is not supported.
  for (const char* name : {"", "../out.png", "picture.gif"}) {
    int calls = 0;
    // Starts as true so that the false below must come from the callback.
    bool ok = true;
    captureScreen([&](bool succeeded, const std::string&) {
      ++calls;
      ok = succeeded;
    }, name);
    step();
    EXPECT_EQ(calls, 1) << name;
    EXPECT_FALSE(ok) << name;
  }
  // The log is not cleared between names, so this is one line for each of the three.
  EXPECT_EQ(logLines().size(), 3u);
}

}  // namespace
}  // namespace engine::testing
