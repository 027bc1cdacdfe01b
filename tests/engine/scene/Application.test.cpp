// The application base: launch hooks and the bounded desktop loop.
#include "engine/scene/Application.h"

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// Runs the application base through a subclass that journals the hooks it receives, then checks
// that journal, the value run returns and the Director's frame count. run calls the attribute
// hook, then the launch hook, whose result decides whether any frame follows. The loop works on
// the shared Director, so tests set its interval, end or stop state before run and measure frames
// as a difference from an earlier count.
class CountingApp : public Application {
 public:
  explicit CountingApp(bool launches) : launches_(launches) {}
  void initGLContextAttrs() override {
    GLContextAttrs attrs;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    GLView::setGLContextAttrs(attrs);
    journal.push_back("attrs");
  }
  bool applicationDidFinishLaunching() override {
    journal.push_back("launched");
    // Only requests the scene; it becomes the running one during the loop's first frame.
    if (launches_) Director::getInstance()->runWithScene(Scene::create());
    return launches_;
  }
  void applicationDidEnterBackground() override { journal.push_back("background"); }
  void applicationWillEnterForeground() override { journal.push_back("foreground"); }
  std::vector<std::string> journal;

 private:
  bool launches_;
};

using ApplicationTest = EngineTest;

TEST_F(ApplicationTest, RunLaunchesThenStepsFrames) {
  Director::getInstance()->setAnimationInterval(0.001f);  // keep the loop's sleeps short
  CountingApp app(true);
  EXPECT_EQ(Application::getInstance(), &app);
  const unsigned long before = Director::getInstance()->getTotalFrames();
  EXPECT_EQ(app.run(3), 0);
  EXPECT_EQ(app.journal, (std::vector<std::string>{"attrs", "launched"}));
  EXPECT_EQ(Director::getInstance()->getTotalFrames(), before + 3);
  EXPECT_NE(Director::getInstance()->getRunningScene(), nullptr);
}

TEST_F(ApplicationTest, AFailedLaunchRunsNoFrame) {
  CountingApp app(false);
  const unsigned long before = Director::getInstance()->getTotalFrames();
  // A launch hook that returns false turns into exit value 1.
  EXPECT_EQ(app.run(3), 1);
  EXPECT_EQ(Director::getInstance()->getTotalFrames(), before);
}

TEST_F(ApplicationTest, TheLoopStopsWhenTheDirectorEnds) {
  Director::getInstance()->setAnimationInterval(0.001f);
  CountingApp app(true);
  // The end is requested before the loop starts. If the loop ignored it, the count would rise by
  // 100 instead of 1.
  Director::getInstance()->end();
  const unsigned long before = Director::getInstance()->getTotalFrames();
  EXPECT_EQ(app.run(100), 0);
  // The first frame purges the scenes and ends; the loop then stops.
  EXPECT_EQ(Director::getInstance()->getTotalFrames(), before + 1);
  EXPECT_TRUE(Director::getInstance()->isEnded());
}

TEST_F(ApplicationTest, StoppedAnimationSkipsFrames) {
  Director::getInstance()->setAnimationInterval(0.001f);
  CountingApp app(true);
  Director::getInstance()->stopAnimation();
  const unsigned long before = Director::getInstance()->getTotalFrames();
  // No frame is counted and run still returns, so its limit of 3 cannot depend on frames being
  // drawn.
  EXPECT_EQ(app.run(3), 0);
  EXPECT_EQ(Director::getInstance()->getTotalFrames(), before);
}

}  // namespace
}  // namespace engine::testing
