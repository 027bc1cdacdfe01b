// Widgets: scrolling a 1,000-row table view by one row (cells recycled and refilled), a tap on
// an item of a 200-button list view, and a tap on the back-most of 200 buttons.
#include <benchmark/benchmark.h>

#include "tests/workloads/WidgetWorkloads.h"
#include "engine/base/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/GLView.h"

namespace {

using namespace engine;

// The benchmark builds without the test fixture; the Director's reset is all it needs.
void resetEngine() {
  Director::reset();
  AutoreleasePool::getInstance().clear();
}

Scene* setUpScene() {
  resetEngine();
  GLView* view = GLView::createWithRect("bench", Rect(0, 0, 1024, 768));
  view->setDesignResolutionSize(1024, 768, ResolutionPolicy::FIXED_HEIGHT);
  Director::getInstance()->setOpenGLView(view);
  Scene* scene = Scene::create();
  Director::getInstance()->runWithScene(scene);
  Director::getInstance()->mainLoop(1.f / 60.f);
  return scene;
}

void BM_TableViewScrollOneRow(benchmark::State& state) {
  Scene* scene = setUpScene();
  workloads::TableRows rows(1000);
  extension::TableView* table = workloads::buildTable(scene, rows);
  const float lowest = table->minContainerOffset().y;
  float y = lowest;
  for (auto _ : state) {
    y += workloads::TableRows::kRowHeight;
    if (y > 0.f) y = lowest;
    table->setContentOffset(Vec2(0.f, y));
  }
  state.counters["cells made"] = rows.cellsMade;
  table->setDelegate(nullptr);
  table->setDataSource(nullptr);
  resetEngine();
}
BENCHMARK(BM_TableViewScrollOneRow)->Unit(benchmark::kMicrosecond);

void BM_ListViewTap(benchmark::State& state) {
  Scene* scene = setUpScene();
  int selections = 0;
  workloads::buildButtonList(scene, 200, &selections);
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  for (auto _ : state) dispatcher->tap(Vec2(200.f, 570.f));  // the top item
  state.counters["selections"] = benchmark::Counter(selections, benchmark::Counter::kAvgIterations);
  resetEngine();
}
BENCHMARK(BM_ListViewTap)->Unit(benchmark::kMicrosecond);

void BM_ButtonTapThrough200(benchmark::State& state) {
  Scene* scene = setUpScene();
  int clicks = 0;
  workloads::buildButtonScreen(scene, 200, &clicks);
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  for (auto _ : state) dispatcher->tap(Vec2(20.f, 20.f));
  state.counters["clicks"] = benchmark::Counter(clicks, benchmark::Counter::kAvgIterations);
  resetEngine();
}
BENCHMARK(BM_ButtonTapThrough200)->Unit(benchmark::kMicrosecond);

}  // namespace
