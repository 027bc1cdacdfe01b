// One frame of the table scene in the middle of a hand: the own landlord's turn with 20 cards in
// the hand, the rows of the three seats and the bottom cards, the turn clock with its buttons
// and the rocket's effect running. Measured: the engine step only (Director::mainLoop: actions,
// per-frame updates with the scene's dispatch of an empty queue, schedules; headless, nothing
// is drawn). Once a second of table time the effect and the clock are put back, outside the
// timing, so that every measured frame sees the same table.
#include <benchmark/benchmark.h>

#include "tests/workloads/TableHandWorkload.h"
#include "core/NetworkManager.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/GLView.h"
#include "engine/testing/ResetAll.h"
#include "table/BaseGameLayer.h"
#include "table/CardSprite.h"
#include "table/SuperBombLayer.h"

namespace {

using namespace engine;

constexpr int kFramesPerRefresh = 60;

BaseGameLayer* setUpMidHand() {
  engine::setLogSink([](const std::string&) {});
  engine::testing::resetAllSingletons();
  DataManager::purgeDataManager();
  NetworkManager::purgeNetworkManager();
  EventManager::sharedEventManager()->clear();
  GLView* view = GLView::createWithRect("bench", Rect(0, 0, 1024, 768));
  view->setDesignResolutionSize(1024, 768, ResolutionPolicy::FIXED_HEIGHT);
  Director::getInstance()->setOpenGLView(view);
  table_workloads::cacheTableViewFrames();
  table_workloads::cacheTableLayerFrames();
  table_workloads::addTableRooms();
  GameScene* scene = table_workloads::runTableScene();
  table_workloads::playToMidHand();
  return scene != nullptr ? scene->getTableLayer() : nullptr;
}

bool hasEffect(const BaseGameLayer* layer) {
  for (engine::Node* child : layer->getChildren()) {
    if (dynamic_cast<SuperBombLayer*>(child) != nullptr) return true;
  }
  return false;
}

// What the benchmark promises to measure is on the table.
bool isMidHand(const BaseGameLayer* layer) {
  return layer != nullptr && layer->getCardNode()->getChildrenCount() == 20 &&
         layer->getChildByTag(BaseGameLayer::kTagRowBase + kPosShangjia) != nullptr &&
         layer->getChildByTag(BaseGameLayer::kTagRowBase + kPosXiajia) != nullptr &&
         layer->getChildByTag(BaseGameLayer::kTagRowBase + kPosSelf) != nullptr &&
         layer->getChildByTag(BaseGameLayer::kTagBottomCard) != nullptr &&
         layer->getChildByTag(BaseGameLayer::kTagClock) != nullptr && hasEffect(layer);
}

void refresh(BaseGameLayer* layer) {
  std::vector<engine::Node*> effects;
  for (engine::Node* child : layer->getChildren()) {
    if (dynamic_cast<SuperBombLayer*>(child) != nullptr) effects.push_back(child);
  }
  for (engine::Node* effect : effects) layer->removeChild(effect, true);
  layer->addChild(SuperBombLayer::create(), PlayEffectLayer::kZOrder);
  layer->doCardAction(layer->getOwnSeat(), false);  // a fresh clock; the turn takes the own row
  table_workloads::addOwnRow(layer);
  AutoreleasePool::getInstance().clear();
}

void BM_TableFrameMidHand(benchmark::State& state) {
  BaseGameLayer* layer = setUpMidHand();
  if (!isMidHand(layer)) {
    state.SkipWithError("the table did not reach the middle of the hand");
    return;
  }
  Director* director = Director::getInstance();
  int frames = 0;
  for (auto _ : state) {
    director->mainLoop(table_workloads::kFrameSeconds);
    if (++frames % kFramesPerRefresh == 0) {
      state.PauseTiming();
      refresh(layer);
      state.ResumeTiming();
    }
  }
  engine::testing::resetAllSingletons();
  DataManager::purgeDataManager();
}
BENCHMARK(BM_TableFrameMidHand)->Unit(benchmark::kMicrosecond);

}  // namespace
