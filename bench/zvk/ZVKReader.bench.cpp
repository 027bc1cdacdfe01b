// Loading a 500-element layout from memory with the reader (parse, build, tables) beside
// TinyXML-2's parse alone of the same text. The load is meant to stay within 3x of the parse.
#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <string>

#include "tests/workloads/LayoutWorkload.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "zvk/ZVKReader.h"

namespace {

const std::string& workload() {
  static const std::string text = zvk::testing::makeLayoutWorkload();
  return text;
}

void setUpEngine() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::setLogSink([](const std::string&) {});
  engine::GLView* view = engine::GLView::createWithRect("bench", engine::Rect(0, 0, 1024, 768));
  view->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::FIXED_HEIGHT);
  engine::Director::getInstance()->setOpenGLView(view);
}

void BM_TinyXmlParse(benchmark::State& state) {
  const std::string& text = workload();
  for (auto _ : state) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse(text.data(), text.size());
    benchmark::DoNotOptimize(document.FirstChildElement());
  }
  state.counters["elements"] = zvk::testing::kWorkloadElementCount;
}
BENCHMARK(BM_TinyXmlParse)->Unit(benchmark::kMicrosecond);

void BM_ReaderLoad(benchmark::State& state) {
  setUpEngine();
  const std::string& text = workload();
  for (auto _ : state) {
    auto* reader = new zvk::ZVKReader();
    engine::Ref* root = reader->readFromMemory(nullptr, text.data(), text.size(), "bench.zvk");
    benchmark::DoNotOptimize(root);
    state.PauseTiming();
    reader->release();
    engine::AutoreleasePool::getInstance().clear();  // frees the tree, as a frame end would
    state.ResumeTiming();
  }
  state.counters["elements"] = zvk::testing::kWorkloadElementCount;
}
BENCHMARK(BM_ReaderLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
