// What the reader's tag and name tables cost the rest of a screen's life, with the tables' weak
// handles beside the handles they replaced (one scene-graph listener per entered node, rebuilt
// here as a "before" variant so both are measured in one run):
// - a tap after a tree change on a 500-element layout: the dispatcher redoes its drawing order,
//   which walks every node that carries a listener;
// - tearing down a 40,000-element layout, named and unnamed: every listener goes with its node.
#include <benchmark/benchmark.h>

#include <string>

#include "LayoutWorkload.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "zvk/ZVKReader.h"

namespace {

constexpr int kTeardownElements = 40000;

enum Handles : int { kWeakHandles = 0, kListenerHandles = 1 };

const char* handlesLabel(int64_t handles) {
  return handles == kListenerHandles ? "a listener per entry (before)" : "weak handles";
}

engine::Director* director() {
  return engine::Director::getInstance();
}
engine::EventDispatcher* dispatcher() {
  return director()->getEventDispatcher();
}

/// A fresh engine with a running, empty scene.
engine::Scene* setUpStage() {
  engine::Director::reset();
  engine::AutoreleasePool::getInstance().clear();
  engine::setLogSink([](const std::string&) {});
  engine::GLView* view = engine::GLView::createWithRect("bench", engine::Rect(0, 0, 1024, 768));
  view->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::FIXED_HEIGHT);
  director()->setOpenGLView(view);
  engine::Scene* scene = engine::Scene::create();
  director()->runWithScene(scene);
  director()->mainLoop(1.f / 60.f);
  return scene;
}

/// What the tables' former handle registered on each node it entered: a custom listener nobody
/// dispatches, at the node's scene-graph priority, removed when the node is cleaned up.
void addListenerHandles(const zvk::ZVKReader& reader, int elementCount) {
  for (int n = 0; n < elementCount; ++n) {
    auto* node = dynamic_cast<engine::Node*>(reader.getRef("e" + std::to_string(n)));
    if (node == nullptr) continue;
    auto* listener =
        engine::EventListenerCustom::create("zvk.weakref", [](engine::EventCustom*) {});
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
  }
}

/// Loads `text` into `scene` with a new reader (handed to the pool) and steps one frame.
engine::Node* loadOnStage(engine::Scene* scene, const std::string& text, int64_t handles,
                          int elementCount) {
  auto* reader = zvk::ZVKReader::create();
  auto* root = dynamic_cast<engine::Node*>(
      reader->readFromMemory(scene, text.data(), text.size(), "bench.zvk"));
  if (handles == kListenerHandles) addListenerHandles(*reader, elementCount);
  director()->mainLoop(1.f / 60.f);
  return root;
}

void BM_TapAfterTreeChange(benchmark::State& state) {
  static const std::string text = zvk::testing::makeLayoutWorkload();
  engine::Scene* scene = setUpStage();
  engine::Node* root =
      loadOnStage(scene, text, state.range(0), zvk::testing::kWorkloadElementCount);
  if (root == nullptr) {
    state.SkipWithError("the workload did not load");
    return;
  }
  engine::Node* moved = root->getChildren().at(0);
  int z = 0;
  for (auto _ : state) {
    moved->setLocalZOrder(++z % 2);  // the drawing order changes
    dispatcher()->tap(engine::Vec2(512, 384));
  }
  state.SetLabel(handlesLabel(state.range(0)));
  state.counters["elements"] = zvk::testing::kWorkloadElementCount;
  engine::Director::reset();
}
BENCHMARK(BM_TapAfterTreeChange)
    ->Arg(kWeakHandles)
    ->Arg(kListenerHandles)
    ->Unit(benchmark::kMicrosecond);

// Removing the layout's root with cleanup and letting the frame end free it, as leaving a
// screen does. range(0): named (1) or unnamed (0) elements; range(1): the handles.
void BM_TeardownLayout(benchmark::State& state) {
  const bool named = state.range(0) != 0;
  const std::string text = zvk::testing::makeLayoutWorkload(kTeardownElements, named);
  for (auto _ : state) {
    state.PauseTiming();
    engine::Scene* scene = setUpStage();
    engine::Node* root = loadOnStage(scene, text, state.range(1), kTeardownElements);
    if (root == nullptr) {
      state.SkipWithError("the workload did not load");
      return;
    }
    state.ResumeTiming();
    root->removeFromParent();
    engine::AutoreleasePool::getInstance().clear();
    state.PauseTiming();
    engine::Director::reset();
    state.ResumeTiming();
  }
  state.SetLabel(std::string(named ? "named, " : "unnamed, ") + handlesLabel(state.range(1)));
  state.counters["elements"] = kTeardownElements;
}
BENCHMARK(BM_TeardownLayout)
    ->Args({0, kWeakHandles})
    ->Args({1, kWeakHandles})
    ->Args({1, kListenerHandles})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
