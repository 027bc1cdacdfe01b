// The application object: GL attributes, the launch sequence on the engine's recorders, the
// background and foreground hooks, and the teardown order.
#include "app/AppDelegate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/EventManager.h"
#include "core/GameConfig.h"
#include "core/HostDeliveryGate.h"
#include "core/MainScene.h"
#include "core/NativeCalls.h"
#include "core/NetworkManager.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/EngineTest.h"
#include "platform/analytics/MtaServiceCC.h"

namespace {

using Strings = std::vector<std::string>;

// Each test starts from purged singletons, default settings, an open delivery gate and an empty
// log. Most tests then put the singletons into a known state, call launch() and read back what the
// launch left in the director, view, audio player, queue and log. The application object is held
// by the fixture, because destroying it is itself behaviour under test.
class AppDelegateTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    DataManager::purgeDataManager();  // so the launch builds it afresh from the stored settings
    NetworkManager::purgeNetworkManager();
    EventManager::sharedEventManager()->clear();
    EventManager::purgeEventManager();  // so the launch's first access logs the queue's creation
    GameConfig::resetSettings();
    // Destroying an AppDelegate closes this process-wide gate, so an earlier test can leave it
    // shut, and host events would then never reach the queue.
    HostDeliveryGate::open();
    Tencent::MtaServiceCC::clearRecordedCalls();
    // Must come last: the calls above can log creation and destruction lines themselves, and
    // logIndex() returns the first match. A leftover "Event Manager Init" would sit before "Data
    // Manager Init" and break the order test.
    clearLog();
  }
  void TearDown() override {
    // Goes before the engine's own teardown, since the destructor still purges managers and shuts
    // the audio player down. It does nothing when the test made no application or has already
    // destroyed it. The gate is reopened afterwards because this step closes it.
    m_app.reset();
    HostDeliveryGate::open();
    EventManager::sharedEventManager()->clear();
    EngineTest::TearDown();
  }

  // Call at most once per test: the assignment builds the new object before it destroys the old
  // one, whose destructor would then close the gate under the new application. The reference is
  // valid until m_app is reset.
  AppDelegate& launch() {
    m_app = std::make_unique<AppDelegate>();
    EXPECT_TRUE(m_app->applicationDidFinishLaunching());
    return *m_app;
  }

  // Index of the first log line equal to `line`, or -1.
  [[nodiscard]] long logIndex(const std::string& line) const {
    const Strings lines = logLines();
    // Absent lines give -1, which is below every real index, so "later > earlier" also passes when
    // the earlier line is missing. Callers therefore first assert that the earliest index is at
    // least 0.
    auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : static_cast<long>(it - lines.begin());
  }

  static engine::Director* director() { return engine::Director::getInstance(); }

  std::unique_ptr<AppDelegate> m_app;
};

TEST_F(AppDelegateTest, AsksForTheGLContextItDraws) {
  engine::GLContextAttrs other;
  // All six values differ from the expected ones, so an attribute that initGLContextAttrs() failed
  // to write would show.
  other.redBits = other.greenBits = other.blueBits = 5;
  other.alphaBits = 0;
  other.depthBits = 16;
  other.stencilBits = 0;
  engine::GLView::setGLContextAttrs(other);
  AppDelegate app;
  app.initGLContextAttrs();
  const engine::GLContextAttrs attrs = engine::GLView::getGLContextAttrs();
  EXPECT_EQ(attrs.redBits, 8);
  EXPECT_EQ(attrs.greenBits, 8);
  EXPECT_EQ(attrs.blueBits, 8);
  EXPECT_EQ(attrs.alphaBits, 8);
  EXPECT_EQ(attrs.depthBits, 24);
  EXPECT_EQ(attrs.stencilBits, 8);
}

TEST_F(AppDelegateTest, StartsAnalyticsFirstWithTheConfiguredKey) {
  // Has to precede launch(), which reads the key while starting analytics. The second setting is
  // the one that reappears in the third recorded call.
  ASSERT_TRUE(GameConfig::applySettings({"lobby", "XYZ9876543210", "store", "com.example"}));
  launch();
  const Strings calls = Tencent::MtaServiceCC::getRecordedLines();
  // Guards the begin() + 3 below, which would run past the end of a shorter list. Calls after the
  // third are not checked.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(
      Strings(calls.begin(), calls.begin() + 3),
      (Strings{"setDebugEnable 0", "commitEvents 10", "startStatServiceWithAppKey XYZ9876543210"}));
}

TEST_F(AppDelegateTest, RecordedDisplaySettings) {
  // Every setting is first moved away from its expected value, so the checks can't pass on the
  // director's defaults.
  director()->setProjection(engine::Projection::_3D);
  director()->setDepthTest(true);
  director()->setContentScaleFactor(2.f);
  director()->setDisplayStats(true);
  director()->setAnimationInterval(0.5f);
  director()->setDefaultPixelFormat(engine::PixelFormat::RGB565);
  launch();
  EXPECT_EQ(director()->getProjection(), engine::Projection::_2D);
  EXPECT_FALSE(director()->isDepthTest());
  EXPECT_EQ(director()->getContentScaleFactor(), 1.f);
  EXPECT_FALSE(director()->isDisplayStats());
  // 1/60 has no exact binary form, so its double and float values differ; the cast rounds the
  // expectation to float for this exact comparison.
  EXPECT_EQ(director()->getAnimationInterval(), static_cast<float>(1.0 / 60.0));
  EXPECT_EQ(director()->getDefaultPixelFormat(), engine::PixelFormat::RGBA8888);
}

TEST_F(AppDelegateTest, KeepsAnExistingViewAndSetsItsDesign) {
  // Twice the 1024 x 768 design in both directions: the height gives a scale of 1536 / 768 = 2,
  // and 2048 / 2 = 1024 points are visible across.
  setFrameSize(2048.f, 1536.f);
  engine::GLView* before = director()->getOpenGLView();
  launch();
  EXPECT_EQ(director()->getOpenGLView(), before);
  EXPECT_EQ(before->getViewName(), "test");  // no desktop view, so "VYX" is never used
  EXPECT_EQ(before->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_HEIGHT);
  EXPECT_EQ(before->getDesignResolutionSize().width, 1024.f);
  EXPECT_EQ(before->getDesignResolutionSize().height, 768.f);
  EXPECT_EQ(director()->getContentScaleFactor(), 1.f);  // whatever the frame
  EXPECT_EQ(before->getVisibleSize().width, 1024.f);    // 4:3 frame: the design width exactly
}

TEST_F(AppDelegateTest, WithoutAViewMakesTheDesktopWindow) {
  director()->setOpenGLView(nullptr);
  launch();
  engine::GLView* view = director()->getOpenGLView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getViewName(), "VYX");
  EXPECT_EQ(view->getFrameSize().width, 1024.f);
  EXPECT_EQ(view->getFrameSize().height, 600.f);
  EXPECT_EQ(view->getFrameZoomFactor(), 1.f);
  // Fixed height on a 1024 x 600 frame: 768 points high, 1024 x 768 / 600 = 1310.72 wide.
  EXPECT_FLOAT_EQ(view->getVisibleSize().width, 1310.72f);
  EXPECT_EQ(view->getVisibleSize().height, 768.f);
}

TEST_F(AppDelegateTest, SearchPathsAreReplacedByTheSixFolders) {
  // If the launch added to the list instead of replacing it, "old/" would survive and only-old.png
  // would still be found. fire.plist exists only under the last of the six folders, so finding it
  // takes the whole list.
  engine::FileUtils::getInstance()->setSearchPaths({"old"});
  writeResource("old/only-old.png", "x");
  writeResource("particles/fire.plist", "x");
  launch();
  EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(),
            (Strings{"images/", "exp/", "fonts/", "layout/", "sounds/", "particles/"}));
  EXPECT_EQ(engine::FileUtils::getInstance()->findFullPath("only-old.png"), "");
  EXPECT_EQ(engine::FileUtils::getInstance()->findFullPath("fire.plist"),
            resourceRoot() + "particles/fire.plist");
}

TEST_F(AppDelegateTest, CreatesTheSingletonsInOrderAndSetsTheStoredVolumes) {
  // The key must match the launch's spelling exactly, or the music would fall back to 0.5. Storing
  // 0 also tells a stored zero from a missing value.
  engine::UserDefault::getInstance()->setFloatForKey("musicvolumn", 0.f);
  launch();
  const long data = logIndex("Data Manager Init");
  const long network = logIndex("Network Manager Init");
  ASSERT_GE(data, 0);
  EXPECT_GT(network, data);
  const long events = logIndex("Event Manager Init");
  ASSERT_GE(events, 0);
  EXPECT_GT(events, data);
  EXPECT_LT(events, network);
  engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
  EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.f);  // a stored 0 starts silent
  EXPECT_EQ(audio->getEffectsVolume(), 0.5f);         // absent: the default
}

TEST_F(AppDelegateTest, AbsentVolumesGiveOneHalfForBothPlayers) {
  launch();
  EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), 0.5f);
  EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->getEffectsVolume(), 0.5f);
}

TEST_F(AppDelegateTest, RunsTheLobbySceneInItsColdStart) {
  launch();
  step();
  engine::Scene* running = director()->getRunningScene();
  ASSERT_NE(running, nullptr);
  MainScene* lobby = nullptr;
  for (engine::Node* child : running->getChildren()) {
    // Only direct children of the running scene are searched; lobby stays null when none is a
    // MainScene.
    if (auto* layer = dynamic_cast<MainScene*>(child)) lobby = layer;
  }
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(lobby->getStartLayer(), 0);
}

TEST_F(AppDelegateTest, BackgroundPausesFrameLoopAndAudioOnly) {
  AppDelegate& app = launch();
  engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
  audio->playBackgroundMusic("welcome.mp3", true);
  const unsigned int effect = audio->playEffect("click.mp3");

  app.applicationDidEnterBackground();
  EXPECT_FALSE(director()->isAnimationRunning());
  EXPECT_TRUE(audio->isBackgroundMusicPaused());
  EXPECT_EQ(audio->getEffectState(effect), engine::SimpleAudioEngine::EffectState::Paused);
  NativeCalls::callMasterConnected();  // the host keeps reporting while in the background
  // No frame is stepped in this test, so the event stays queued. It also shows that going to the
  // background leaves the gate open.
  EXPECT_EQ(EventManager::sharedEventManager()->size(), 1u);

  app.applicationWillEnterForeground();
  EXPECT_TRUE(director()->isAnimationRunning());
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  EXPECT_EQ(audio->getEffectState(effect), engine::SimpleAudioEngine::EffectState::Playing);
  EXPECT_EQ(EventManager::sharedEventManager()->size(), 1u);  // still there for the next frames
}

TEST_F(AppDelegateTest, TeardownClosesTheGateThenPurgesInOrder) {
  launch();
  engine::SimpleAudioEngine::getInstance()->playBackgroundMusic("welcome.mp3", true);
  // Drops the launch's lines so that only the teardown is searched. The order expected below is
  // the reverse of creation: network, events, data.
  clearLog();
  m_app.reset();
  EXPECT_FALSE(HostDeliveryGate::isOpen());
  const long network = logIndex("Network Manager Destroy");
  const long events = logIndex("Event Manager Destroy");
  const long data = logIndex("Data Manager Destroy");
  ASSERT_GE(network, 0);
  EXPECT_GT(events, network);
  EXPECT_GT(data, events);
  EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->getBackgroundMusicFile(),
            "");  // player shut down
  EXPECT_EQ(engine::Application::getInstance(), nullptr);

  NativeCalls::callMasterConnected();  // a host thread arriving late finds the core closed
  // The queue was purged, so this access may create a new one. It is empty because the closed gate
  // dropped the call, while the same call in the background test queues one event.
  EXPECT_EQ(EventManager::sharedEventManager()->size(), 0u);
}

TEST_F(AppDelegateTest, StartHookLogsAndMakesOneApplication) {
  // This application is not held by m_app, so the fixture does not destroy it. The second call
  // logs again but returns the same object.
  AppDelegate* first = startApplication();
  AppDelegate* second = startApplication();
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(logCount("main: startApplication"), 2u);
}

}  // namespace
