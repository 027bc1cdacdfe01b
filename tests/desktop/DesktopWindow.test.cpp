// Where the window host clicks for a scripted tap: the frame pixel that the view's resolution
// policy maps onto a world point, worked by hand for each policy the window can be under.
#include <gtest/gtest.h>

#include "desktop/DesktopWindow.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/testing/EngineTest.h"

namespace {

using engine::ResolutionPolicy;

class FramePointTest : public engine::testing::EngineTest {};

TEST_F(FramePointTest, AWorldPointLandsOnTheFramePixelThePolicyMapsItTo) {
  struct SCase {
    const char* what;
    float frameWidth, frameHeight, designWidth, designHeight;
    ResolutionPolicy policy;
    engine::Vec2 world;
    engine::Vec2 frame;
  };
  const SCase cases[] = {
      // Scale 1: only y flips, 768 - 700 = 68.
      {"design size", 1311, 768, 1311, 768, ResolutionPolicy::FIXED_HEIGHT, {100, 700}, {100, 68}},
      // Scale 1536 / 768 = 2: (100 x 2, 68 x 2).
      {"twice the size",
       2622,
       1536,
       1311,
       768,
       ResolutionPolicy::FIXED_HEIGHT,
       {100, 700},
       {200, 136}},
      // Scale 600 / 768 = 0.78125; the visible width is 1024 / 0.78125 = 1310.72, whose middle
      // 655.36 is frame x 512; y (768 - 384) x 0.78125 = 300.
      {"fixed height, wider",
       1024,
       600,
       1024,
       768,
       ResolutionPolicy::FIXED_HEIGHT,
       {655.36f, 384},
       {512, 300}},
      // Scale min(1, 1000 / 768) = 1; borders of (1000 - 768) / 2 = 116 above and below.
      {"show all, taller",
       1024,
       1000,
       1024,
       768,
       ResolutionPolicy::SHOW_ALL,
       {512, 384},
       {512, 500}},
      {"show all, top edge", 1024, 1000, 1024, 768, ResolutionPolicy::SHOW_ALL, {0, 768}, {0, 116}},
      // Scale 1; the design sits on the frame's bottom, 1000 - 768 = 232 pixels down.
      {"fixed width, taller",
       1024,
       1000,
       1024,
       768,
       ResolutionPolicy::FIXED_WIDTH,
       {512, 768},
       {512, 232}},
      // Stretched: 2048 / 1024 = 2 across, 384 / 768 = 0.5 down: (200, (768 - 568) x 0.5).
      {"exact fit", 2048, 384, 1024, 768, ResolutionPolicy::EXACT_FIT, {100, 568}, {200, 100}},
  };
  for (const SCase& c : cases) {
    setDesignResolution(c.designWidth, c.designHeight, c.policy);
    setFrameSize(c.frameWidth, c.frameHeight);
    const engine::GLView& view = *engine::Director::getInstance()->getOpenGLView();
    const engine::Vec2 frame = framePointOf(view, c.world);
    EXPECT_NEAR(frame.x, c.frame.x, 1e-3) << c.what;
    EXPECT_NEAR(frame.y, c.frame.y, 1e-3) << c.what;
    // And a touch there comes back to the same world point.
    const engine::Vec2 back = view.convertFrameToGL(frame.x, frame.y);
    EXPECT_NEAR(back.x, c.world.x, 1e-3) << c.what;
    EXPECT_NEAR(back.y, c.world.y, 1e-3) << c.what;
  }
}

}  // namespace
