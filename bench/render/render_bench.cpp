// Drawing one frame of the table scene mid-hand at 1311 x 768 with the software renderer: the
// visit and every drawing call, then the whole frame loop step (updates too). Target on the build
// machine: under 8 ms per frame on one core. The counters show that an unchanged frame uploads,
// decodes and rasterises nothing again.
#include <benchmark/benchmark.h>

#include "bench/render/TableWorkload.h"
#include "engine/base/Ref.h"
#include "engine/render/SdlRenderer.h"

namespace {

engine::render::SdlRenderer* setUpTable(engine::workloads::TableScene& table) {
  engine::Director::reset();
  engine::AutoreleasePool::getInstance().clear();
  engine::GLView* view = engine::GLView::createWithRect(
      "bench", engine::Rect(0, 0, engine::workloads::kTableWidth, engine::workloads::kTableHeight));
  view->setDesignResolutionSize(engine::workloads::kTableWidth, engine::workloads::kTableHeight,
                                engine::ResolutionPolicy::FIXED_HEIGHT);
  engine::Director::getInstance()->setOpenGLView(view);
  engine::render::SdlRenderer* renderer = engine::render::installRenderer();
  table = engine::workloads::buildTableScene();
  engine::Director::getInstance()->runWithScene(table.scene);
  engine::Director::getInstance()->mainLoop(1.f / 60.f);  // on stage, and every cache filled
  return renderer;
}

void tearDown() {
  engine::Director::reset();
  engine::AutoreleasePool::getInstance().clear();
}

void reportCaches(benchmark::State& state, const engine::render::RenderStats& before,
                  const engine::render::RenderStats& after) {
  state.counters["uploads"] = static_cast<double>(after.textureUploads - before.textureUploads);
  state.counters["decodes"] = static_cast<double>(after.imageDecodes - before.imageDecodes);
  state.counters["rasterised"] =
      static_cast<double>(after.textRasterisations - before.textRasterisations);
}

void BM_DrawTableFrame(benchmark::State& state) {
  engine::workloads::TableScene table;
  engine::render::SdlRenderer* renderer = setUpTable(table);
  const engine::render::RenderStats before = renderer->getStats();
  for (auto _ : state) {
    renderer->beginFrame();
    table.scene->visit(*renderer, engine::AffineTransform::IDENTITY);
    renderer->endFrame();
  }
  reportCaches(state, before, renderer->getStats());
  tearDown();
}
BENCHMARK(BM_DrawTableFrame)->Unit(benchmark::kMillisecond);

void BM_TableMainLoopStep(benchmark::State& state) {
  engine::workloads::TableScene table;
  engine::render::SdlRenderer* renderer = setUpTable(table);
  const engine::render::RenderStats before = renderer->getStats();
  engine::Director* director = engine::Director::getInstance();
  for (auto _ : state) director->mainLoop(1.f / 60.f);
  reportCaches(state, before, renderer->getStats());
  tearDown();
}
BENCHMARK(BM_TableMainLoopStep)->Unit(benchmark::kMillisecond);

}  // namespace
