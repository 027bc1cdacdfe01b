// Engine frame loop and touch dispatch: one mainLoop step of the busy frame workload, and one
// tap through 200 one-by-one listeners. Targets on the build machine: under 0.5 ms per frame and
// under 20 us per tap.
#include <benchmark/benchmark.h>

#include <memory>

#include "tests/workloads/EngineWorkloads.h"
#include "engine/base/Ref.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Renderer.h"

namespace {

// The benchmark builds without the test fixture; the Director's reset is all these workloads need.
void resetEngine() {
  engine::Director::reset();
  engine::AutoreleasePool::getInstance().clear();
}

void setUpEngine() {
  resetEngine();
  engine::GLView* view = engine::GLView::createWithRect("bench", engine::Rect(0, 0, 1024, 768));
  view->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::FIXED_HEIGHT);
  engine::Director::getInstance()->setOpenGLView(view);
}

void BM_MainLoopBusyFrame(benchmark::State& state) {
  setUpEngine();
  engine::workloads::Counters counters;
  engine::workloads::buildBusyFrame(&counters);
  engine::Director* director = engine::Director::getInstance();
  for (auto _ : state) director->mainLoop(1.f / 60.f);
  state.counters["callbacks/frame"] = benchmark::Counter(
      static_cast<double>(counters.callbackCalls), benchmark::Counter::kAvgIterations);
  resetEngine();
}
BENCHMARK(BM_MainLoopBusyFrame)->Unit(benchmark::kMicrosecond);

// The same frame with a renderer installed, so the 2,000 nodes are also visited in drawing order
// (what a drawing back end adds before it draws anything).
void BM_MainLoopBusyFrameVisited(benchmark::State& state) {
  class CountingRenderer : public engine::Renderer {
   public:
    void drawNode(engine::Node&, const engine::AffineTransform&) override { ++drawn; }
    std::size_t drawn = 0;
  };
  setUpEngine();
  engine::workloads::Counters counters;
  engine::workloads::buildBusyFrame(&counters);
  engine::Director* director = engine::Director::getInstance();
  auto renderer = std::make_unique<CountingRenderer>();
  CountingRenderer* seen = renderer.get();
  director->setRenderer(std::move(renderer));
  for (auto _ : state) director->mainLoop(1.f / 60.f);
  state.counters["nodes/frame"] =
      benchmark::Counter(static_cast<double>(seen->drawn), benchmark::Counter::kAvgIterations);
  resetEngine();
}
BENCHMARK(BM_MainLoopBusyFrameVisited)->Unit(benchmark::kMicrosecond);

void BM_TapThrough200Listeners(benchmark::State& state) {
  setUpEngine();
  engine::workloads::Counters counters;
  engine::workloads::buildTapTargets(&counters);
  engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  for (auto _ : state) dispatcher->tap(engine::Vec2(502, 30));
  state.counters["listeners/tap"] = benchmark::Counter(static_cast<double>(counters.touchesSeen),
                                                       benchmark::Counter::kAvgIterations);
  resetEngine();
}
BENCHMARK(BM_TapThrough200Listeners)->Unit(benchmark::kMicrosecond);

}  // namespace
