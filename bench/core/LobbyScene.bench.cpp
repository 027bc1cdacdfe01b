// The lobby scene's frame: a lobby started in the hall (the hall screen shown, the background
// behind it), one Director::mainLoop step with an empty queue, and the same step dispatching
// one event queued just before it: a lobby answer the scene handles itself (the player's
// properties), an answer handed to the current screen through the registry, and a local
// message (the end of a payment). The event's building and queuing count in the figure, as the
// receive path pays them too.
#include <benchmark/benchmark.h>
#include <unistd.h>  // mkdtemp

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "MasterMessage.pb.h"
#include "core/CoreScreens.h"
#include "core/DataManager.h"
#include "core/EventManager.h"
#include "core/GameEvent.h"
#include "core/HostBridge.h"
#include "core/MainScene.h"
#include "core/NetworkManager.h"
#include "core/ScreenRegistry.h"
#include "core/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/ResetAll.h"
#include "lobby/LobbyRegistration.h"
#include "platform/analytics/MtaServiceCC.h"
#include "platform/secrets/SecretStore.h"
#include "tests/core/support/QuietHostBridge.h"

namespace {

// Passed to each step in place of measured time, so the scene advances by the same amount per
// iteration however fast the machine runs.
constexpr float kFrameSeconds = 1.f / 60.f;

// A lobby in the hall on a 1024 x 768 view, its writable folder a fresh temporary one.
class LobbyWorkload {
 public:
  // Order matters: the shared singletons are reset before they are configured, and the view is in
  // place before the scene that runs on it.
  LobbyWorkload() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lobby-bench-XXXXXX").string();
    // mkdtemp overwrites the trailing X's in place, so it needs a writable buffer, and the path is
    // copied to the member only afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    m_sFolder = pattern;
    // Discards log lines, so that writing them does not count in the measured frames.
    engine::setLogSink([](const std::string&) {});
    engine::testing::resetAllSingletons();
    engine::FileUtils::getInstance()->setWritablePath(m_sFolder + "/");
    platform::SecretStore::reset();
    setHostBridge(std::make_shared<testing_support::QuietHostBridge>());
    // Emptied before registering, because benchmarks share one process and an earlier one may have
    // added its own handler.
    ScreenRegistry::getInstance()->reset();
    registerCoreScreens(*ScreenRegistry::getInstance());
    registerLobby(*ScreenRegistry::getInstance());
    engine::GLView* view = engine::GLView::createWithRect("bench", engine::Rect(0, 0, 1024, 768));
    view->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::FIXED_HEIGHT);
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(view);
    // Done once the new view is set, so that nothing cached under a previous workload's view is
    // carried over.
    VisibleRect::resetCache();
    director->runWithScene(MainScene::scene(MainScene::kScreenHall));
    // One untimed step lets the scene start, and clearing the queue keeps events left from
    // start-up out of the first measured frame.
    director->mainLoop(kFrameSeconds);
    EventManager::sharedEventManager()->clear();
  }
  // Pending events are dropped first, while the objects they concern still exist. The log sink is
  // replaced last, so the teardown stays silent too.
  ~LobbyWorkload() {
    EventManager::sharedEventManager()->clear();
    DataManager::purgeDataManager();
    engine::testing::resetAllSingletons();
    ScreenRegistry::getInstance()->reset();
    setHostBridge(nullptr);
    NetworkManager::purgeNetworkManager();
    Tencent::MtaServiceCC::clearRecordedCalls();
    platform::SecretStore::reset();
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing out of the
    // destructor.
    std::filesystem::remove_all(m_sFolder, ec);
    engine::setLogSink(nullptr);
  }
  // A copy's destructor would tear down the shared singletons and remove the folder a second time.
  LobbyWorkload(const LobbyWorkload&) = delete;
  LobbyWorkload& operator=(const LobbyWorkload&) = delete;

  // Static because the lobby lives in the singletons, but it needs a live LobbyWorkload to have
  // set them up.
  static void frame() { engine::Director::getInstance()->mainLoop(kFrameSeconds); }
  // False also when no lobby is running or it has no current layer.
  [[nodiscard]] static bool inTheHall() {
    MainScene* lobby = MainScene::getRunning();
    return lobby != nullptr && lobby->getCurrentLayer() != nullptr &&
           lobby->getCurrentLayer()->getTag() == MainScene::kScreenHall;
  }

 private:
  std::string m_sFolder;
};

// Allocates a new envelope per call; the caller hands the pointer to a GameEvent and keeps none.
protocol::MMessageWrapper* userProps() {
  auto* envelope = new protocol::MMessageWrapper();
  envelope->set_messagetype(protocol::MMessageWrapper_MMessageType_MUserPropsRep);
  protocol::MUserPropsRep* props = envelope->mutable_userpropsrep();
  props->set_userid(7);
  props->set_usertype(1);
  props->set_servicetype(2);
  props->set_serviceexpiredate(1700000000000LL);
  // The benchmark reads this 3 back from the player's data to confirm that the answer was handled.
  props->set_adprovider(3);
  return envelope;
}

protocol::MMessageWrapper* profileResult() {
  auto* envelope = new protocol::MMessageWrapper();
  envelope->set_messagetype(protocol::MMessageWrapper_MMessageType_MProfileChangeResult);
  envelope->mutable_profilechangeresult()->set_userid(7);
  envelope->mutable_profilechangeresult()->set_success(true);
  return envelope;
}

void BM_LobbyFrameIdle(benchmark::State& state) {
  LobbyWorkload lobby;
  for (auto _ : state) LobbyWorkload::frame();
  // Checked after the loop, so the test adds nothing to the timing.
  if (!LobbyWorkload::inTheHall()) state.SkipWithError("the lobby left the hall");
}
BENCHMARK(BM_LobbyFrameIdle)->Unit(benchmark::kMicrosecond);

void BM_LobbyFrameDispatchingALobbyAnswer(benchmark::State& state) {
  LobbyWorkload lobby;
  for (auto _ : state) {
    EventManager::sharedEventManager()->in(new GameEvent(userProps()));
    LobbyWorkload::frame();
  }
  if (!LobbyWorkload::inTheHall() ||
      DataManager::sharedDataManager()->getPlayerinfo()->adProvider != 3) {
    state.SkipWithError("the answer was not taken");
  }
}
BENCHMARK(BM_LobbyFrameDispatchingALobbyAnswer)->Unit(benchmark::kMicrosecond);

void BM_LobbyFrameDispatchingAScreenAnswer(benchmark::State& state) {
  LobbyWorkload lobby;
  // The handler below holds this by reference, so it must not run after the benchmark returns; the
  // workload's destructor clears the queue and resets the registry.
  long taken = 0;
  // The real screens test their type, as this handler tests the tag.
  ScreenRegistry::getInstance()->registerMasterAnswer(
      protocol::MMessageWrapper_MMessageType_MProfileChangeResult,
      [&taken](engine::Layer* current, const protocol::MMessageWrapper&) {
        // Returning false leaves the answer uncounted, so a lobby that left the hall shows up in
        // the final comparison.
        if (current == nullptr || current->getTag() != MainScene::kScreenHall) return false;
        ++taken;
        return true;
      });
  for (auto _ : state) {
    EventManager::sharedEventManager()->in(new GameEvent(profileResult()));
    LobbyWorkload::frame();
  }
  // One answer is queued per iteration, so 1000 iterations must give exactly 1000 taken; a lost or
  // repeated dispatch fails the run.
  if (taken != static_cast<long>(state.iterations()))
    state.SkipWithError("an answer missed its screen");
}
BENCHMARK(BM_LobbyFrameDispatchingAScreenAnswer)->Unit(benchmark::kMicrosecond);

void BM_LobbyFrameDispatchingALocalMessage(benchmark::State& state) {
  LobbyWorkload lobby;
  for (auto _ : state) {
    EventManager::sharedEventManager()->in(new GameEvent(new GameMessage(kMsgRemoveChargeLoading)));
    LobbyWorkload::frame();
  }
  // Each frame must use up the event queued before it; a backlog would mean the loop timed queuing
  // without dispatch.
  if (EventManager::sharedEventManager()->size() != 0) state.SkipWithError("events were left");
}
BENCHMARK(BM_LobbyFrameDispatchingALocalMessage)->Unit(benchmark::kMicrosecond);

}  // namespace
