// A slide selection across a full hand of 20 cards: the touch goes down on the first card,
// moves onto every further card and comes up on the last, so every card is crossed and toggles.
// Measured: the touch dispatch and every card's handlers, without a frame step.
#include <benchmark/benchmark.h>

#include "bench/table/HandWorkload.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

constexpr int kHandCards = 20;

table_workloads::HandTable* setUpHand() {
  Director::reset();
  AutoreleasePool::getInstance().clear();
  GLView* view = GLView::createWithRect("bench", Rect(0, 0, 1024, 768));
  view->setDesignResolutionSize(1024, 768, ResolutionPolicy::FIXED_HEIGHT);
  Director::getInstance()->setOpenGLView(view);
  table_workloads::cacheTableViewFrames();
  Scene* scene = Scene::create();
  Director::getInstance()->runWithScene(scene);
  Director::getInstance()->mainLoop(1.f / 60.f);
  table_workloads::HandTable* table = table_workloads::HandTable::create();
  scene->addChild(table);
  table_workloads::dealLeftAlignedHand(table, kHandCards, 1024.f);
  return table;
}

void BM_SlideAcrossTwentyCards(benchmark::State& state) {
  table_workloads::HandTable* table = setUpHand();
  for (auto _ : state) {
    table_workloads::slideOverEveryCard(table, kHandCards);
    state.PauseTiming();
    // The toggled cards start their raise; stop it so that every card takes the next slide.
    for (int slot = 0; slot < kHandCards; ++slot) table->card(slot)->stopAllActions();
    AutoreleasePool::getInstance().clear();
    state.ResumeTiming();
  }
  Director::reset();
  AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_SlideAcrossTwentyCards)->Unit(benchmark::kMicrosecond);

}  // namespace
