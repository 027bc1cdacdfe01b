// The view: resolution policies, visible size and origin, frame-to-GL conversion, refusals.
#include "engine/scene/GLView.h"

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

using GLViewTest = EngineTest;

TEST_F(GLViewTest, PoliciesOnAWideFrame) {
  struct Case {
    const char* what;
    ResolutionPolicy policy;
    Size visible;
    Vec2 origin;
    float scaleX, scaleY;
  };
  // Design 1024 x 768 on a 1024 x 600 frame: x scale 1, y scale 600 / 768 = 0.78125.
  const Case cases[] = {
      {"exact fit", ResolutionPolicy::EXACT_FIT, {1024, 768}, {0, 0}, 1.f, 0.78125f},
      // larger scale 1: shows 1024 x 600 of the design, centred: origin y = (768 - 600) / 2
      {"no border", ResolutionPolicy::NO_BORDER, {1024, 600}, {0, 84}, 1.f, 1.f},
      {"show all", ResolutionPolicy::SHOW_ALL, {1024, 768}, {0, 0}, 0.78125f, 0.78125f},
      // 1024 x 768 / 600 = 1310.72 wide, kept as a float
      {"fixed height", ResolutionPolicy::FIXED_HEIGHT, {1310.72f, 768}, {0, 0}, 0.78125f, 0.78125f},
      {"fixed width", ResolutionPolicy::FIXED_WIDTH, {1024, 600}, {0, 0}, 1.f, 1.f},
  };
  for (const Case& c : cases) {
    GLView* view = GLView::createWithRect("v", Rect(0, 0, 1024, 600));
    view->setDesignResolutionSize(1024, 768, c.policy);
    EXPECT_FLOAT_EQ(view->getVisibleSize().width, c.visible.width) << c.what;
    EXPECT_FLOAT_EQ(view->getVisibleSize().height, c.visible.height) << c.what;
    EXPECT_EQ(view->getVisibleOrigin(), c.origin) << c.what;
    EXPECT_FLOAT_EQ(view->getScaleX(), c.scaleX) << c.what;
    EXPECT_FLOAT_EQ(view->getScaleY(), c.scaleY) << c.what;
    EXPECT_EQ(view->getDesignResolutionSize(), Size(1024, 768)) << c.what;
  }
}

TEST_F(GLViewTest, TheDirectorReportsTheWindowAndVisibleSizes) {
  setFrameSize(1024, 600);
  Director* director = Director::getInstance();
  EXPECT_EQ(director->getWinSize(), Size(1024, 768));  // the design size
  EXPECT_FLOAT_EQ(director->getVisibleSize().width, 1310.72f);
  EXPECT_EQ(director->getVisibleSize().height, 768.f);
  EXPECT_EQ(director->getVisibleOrigin(), Vec2(0, 0));
  setFrameSize(1024, 768);  // another screen, same design
  EXPECT_EQ(director->getVisibleSize(), Size(1024, 768));
}

TEST_F(GLViewTest, FramePointsConvertToGLPoints) {
  struct Case {
    const char* what;
    ResolutionPolicy policy;
    Vec2 frame;
    Vec2 gl;
  };
  const Case cases[] = {
      // fixed height, scale 0.78125: top left is (0, 768); bottom right (1024 / s, 0)
      {"fixed height, top left", ResolutionPolicy::FIXED_HEIGHT, {0, 0}, {0, 768}},
      {"fixed height, bottom right", ResolutionPolicy::FIXED_HEIGHT, {1024, 600}, {1310.72f, 0}},
      // show all: the 800-pixel-wide design is centred, starting at x = 112
      {"show all, design's top left", ResolutionPolicy::SHOW_ALL, {112, 0}, {0, 768}},
      {"show all, frame centre", ResolutionPolicy::SHOW_ALL, {512, 300}, {512, 384}},
      // no border, scale 1: 84 design rows are cut at the top
      {"no border, top left", ResolutionPolicy::NO_BORDER, {0, 0}, {0, 684}},
  };
  for (const Case& c : cases) {
    GLView* view = GLView::createWithRect("v", Rect(0, 0, 1024, 600));
    view->setDesignResolutionSize(1024, 768, c.policy);
    Vec2 gl = view->convertFrameToGL(c.frame.x, c.frame.y);
    EXPECT_NEAR(gl.x, c.gl.x, 1e-3) << c.what;
    EXPECT_NEAR(gl.y, c.gl.y, 1e-3) << c.what;
  }
}

TEST_F(GLViewTest, BadSizesAreRefusedAndChangeNothing) {
  EXPECT_EQ(GLView::createWithRect("v", Rect(0, 0, 0, 600)), nullptr);
  GLView* view = GLView::createWithRect("v", Rect(0, 0, 800, 600));
  view->setFrameSize(-1, 10);
  view->setDesignResolutionSize(0, 768, ResolutionPolicy::SHOW_ALL);
  view->setDesignResolutionSize(1024, 768, ResolutionPolicy::UNKNOWN);
  EXPECT_EQ(logCount("refused"), 4u);
  EXPECT_EQ(view->getFrameSize(), Size(800, 600));
  EXPECT_EQ(view->getDesignResolutionSize(), Size(800, 600));  // the frame, until a design is set
  view->setDesignResolutionSize(400, 300, ResolutionPolicy::EXACT_FIT);
  EXPECT_EQ(view->getScaleX(), 2.f);
}

TEST_F(GLViewTest, ContextAttributesAreRecorded) {
  GLContextAttrs attrs;
  attrs.depthBits = 16;
  attrs.stencilBits = 0;
  GLView::setGLContextAttrs(attrs);
  EXPECT_EQ(GLView::getGLContextAttrs().depthBits, 16);
  EXPECT_EQ(GLView::getGLContextAttrs().stencilBits, 0);
  GLView::resetGLContextAttrs();
  EXPECT_EQ(GLView::getGLContextAttrs().depthBits, 24);
}

}  // namespace
}  // namespace engine::testing
