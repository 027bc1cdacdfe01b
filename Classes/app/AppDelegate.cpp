// Launch sequence, background and foreground, teardown.
#include "app/AppDelegate.h"

#include <string>
#include <vector>

#include "app/Registration.h"
#include "core/DataManager.h"
#include "core/EventManager.h"
#include "core/GameConfig.h"
#include "core/HostDeliveryGate.h"
#include "core/MainScene.h"
#include "core/NetworkManager.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/storage/FileUtils.h"
#include "platform/analytics/MtaServiceCC.h"

namespace {

// Runs the application's life from launch to teardown. startApplication registers the screens and
// makes the one AppDelegate; applicationDidFinishLaunching then readies view, scaling and search
// paths, calls initInstance for the managers, and enters the first scene last, so that scene finds
// all of it in place. The background and foreground callbacks touch just the frame loop and the
// audio. The destructor closes the gate that initInstance opened before it purges the managers.
constexpr const char* kDesktopViewTitle = "VYX";
// Events the analytics SDK batches before it sends.
constexpr int kAnalyticsCommitCount = 10;
constexpr float kFramesPerSecond = 60.f;

// The asset folders, in lookup order; they replace the engine's list.
const std::vector<std::string>& searchPaths() {
  // Built on the first call and kept for the process, so the returned reference stays valid for
  // callers.
  static const std::vector<std::string> paths{"images", "exp",    "fonts",
                                              "layout", "sounds", "particles"};
  return paths;
}

}  // namespace

AppDelegate::~AppDelegate() {
  // A host thread still inside a delivery would otherwise meet half-purged singletons.
  HostDeliveryGate::close();
  // The room lookup installed by initInstance reaches into DataManager, so the manager holding
  // that hook is purged before the data it reads.
  NetworkManager::purgeNetworkManager();
  EventManager::purgeEventManager();
  DataManager::purgeDataManager();
  engine::SimpleAudioEngine::getInstance()->end();
}

void AppDelegate::initGLContextAttrs() {
  engine::GLContextAttrs attrs;
  attrs.redBits = 8;
  attrs.greenBits = 8;
  attrs.blueBits = 8;
  attrs.alphaBits = 8;
  attrs.depthBits = 24;
  attrs.stencilBits = 8;
  engine::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
  Tencent::MtaServiceCC::setDebugEnable(false);
  Tencent::MtaServiceCC::commitEvents(kAnalyticsCommitCount);
  Tencent::MtaServiceCC::startStatServiceWithAppKey(GameConfig::g_sAnalyticsAppKey);

  engine::Director* director = engine::Director::getInstance();
  // The design resolution below is set through the view pointer, so a view has to exist by then;
  // one already present is kept as it is.
  if (director->getOpenGLView() == nullptr) {
    engine::GLView* view = engine::GLView::createWithRect(
        kDesktopViewTitle, engine::Rect(0.f, 0.f, kDesktopFrameWidth, kDesktopFrameHeight), 1.f);
    director->setOpenGLView(view);
  }
  director->setProjection(engine::Projection::_2D);
  director->setDepthTest(false);
  // Design height over 768: the device's frame size deliberately plays no part.
  director->setContentScaleFactor(kDesignHeight / 768.f);
  engine::FileUtils::getInstance()->setSearchPaths(searchPaths());
  // The height decides the scale: in the 600-pixel desktop frame, 768 points share 600 pixels,
  // about 0.78 pixel for each point.
  director->getOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                     engine::ResolutionPolicy::FIXED_HEIGHT);
  // Has to come before runWithScene, since it creates the managers, installs the room lookup and
  // sets the volumes.
  initInstance();
  director->setDisplayStats(false);
  director->setAnimationInterval(1.f / kFramesPerSecond);
  director->setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
  director->runWithScene(MainScene::scene(0));
  return true;
}

void AppDelegate::initInstance() {
  HostDeliveryGate::open();
  DataManager* data = DataManager::sharedDataManager();
  EventManager::sharedEventManager();
  // The connections find rooms in the client state through this hook, so neither includes the other.
  NetworkManager::sharedNetworkManager()->setRoomLookup([](int roomNumber) {
    // Fetches the singleton at every lookup instead of capturing a pointer, so the hook holds no
    // DataManager address of its own.
    return DataManager::sharedDataManager()->getRoominfoByType(roomNumber);
  });
  engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
  audio->setBackgroundMusicVolume(data->getMusicVolumn());
  audio->setEffectsVolume(data->getEffectVolumn());
}

void AppDelegate::applicationDidEnterBackground() {
  engine::Director::getInstance()->stopAnimation();
  engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
  audio->pauseBackgroundMusic();
  audio->pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
  engine::Director::getInstance()->startAnimation();
  engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
  audio->resumeBackgroundMusic();
  audio->resumeAllEffects();
}

AppDelegate* startApplication() {
  engine::log("main: startApplication");
  registerApplication();
  // The static is initialised on the first call, after registerApplication has run, so the screens
  // are known before the object exists.
  static AppDelegate* application =
      new AppDelegate();  // the engine keeps it until the process ends
  return application;
}
