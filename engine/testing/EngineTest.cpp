// The engine test fixture: singleton resets, a view, stepped time, injected input, captured log.
#include "engine/testing/EngineTest.h"

#include <cmath>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/ResetAll.h"

namespace engine::testing {
namespace {

/// Lines captured by the sink; worker threads may log, so it has its own lock.
struct CapturedLog {
  std::mutex mutex;
  std::vector<std::string> lines;
};

// The static is built on first call, and C++ makes that first construction safe when several
// threads arrive together. Every test in the process shares this one object, so lines from an
// earlier test stay until clearLog() runs.
CapturedLog& capturedLog() {
  static CapturedLog* log = new CapturedLog();  // never destroyed: late threads may still log
  return *log;
}

EventDispatcher& dispatcher() {
  return *Director::getInstance()->getEventDispatcher();
}

constexpr float kDesignWidth = 1024.f;
constexpr float kDesignHeight = 768.f;

}  // namespace

// The order matters. Old lines are dropped first, then the sink goes in, so anything logged during
// the reset and the set-up is captured too. The reset has to come before setUpAssets(), because it
// resets FileUtils and would discard the paths set there. The view comes last, since the Director
// reset puts the view back to its default.
void EngineTest::SetUp() {
  clearLog();
  setLogSink([](const std::string& line) {
    CapturedLog& captured = capturedLog();
    std::lock_guard<std::mutex> lock(captured.mutex);
    captured.lines.push_back(line);
  });
  resetAllSingletons();
  setUpAssets();
  GLView* view = GLView::createWithRect("test", Rect(0.f, 0.f, kDesignWidth, kDesignHeight));
  view->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::FIXED_HEIGHT);
  Director::getInstance()->setOpenGLView(view);
}

// The singletons are reset while the temporary folders still exist, and the capturing sink stays
// installed until the end, so lines logged during the clean-up can still be recorded.
void EngineTest::TearDown() {
  resetAllSingletons();
  tearDownAssets();
  setLogSink(nullptr);
}

void EngineTest::setFrameSize(float width, float height) {
  if (GLView* view = Director::getInstance()->getOpenGLView()) view->setFrameSize(width, height);
}

void EngineTest::setDesignResolution(float width, float height, ResolutionPolicy policy) {
  if (GLView* view = Director::getInstance()->getOpenGLView()) {
    view->setDesignResolutionSize(width, height, policy);
  }
}

void EngineTest::step() {
  Director::getInstance()->mainLoop(kFrameSeconds);
}

void EngineTest::advance(float seconds) {
  // Rounding absorbs the error of the float frame time: 0.5 s divided by it gives slightly less
  // than 30, which truncation would turn into 29 frames. Times under half a frame step nothing,
  // for example 0.005 s is 0.3 frames and becomes 0.
  const long frames = std::lround(static_cast<double>(seconds) / kFrameSeconds);
  for (long i = 0; i < frames; ++i) step();
}

void EngineTest::runScene(Scene* scene) {
  Director::getInstance()->runWithScene(scene);
  step();
}

void EngineTest::tap(const Vec2& point, int touchId) {
  touchBegan(point, touchId);
  touchEnded(point, touchId);
}

void EngineTest::touchBegan(const Vec2& point, int touchId) {
  dispatcher().dispatchTouch(TouchPhase::BEGAN, touchId, point);
}

void EngineTest::touchMoved(const Vec2& point, int touchId) {
  dispatcher().dispatchTouch(TouchPhase::MOVED, touchId, point);
}

void EngineTest::touchEnded(const Vec2& point, int touchId) {
  dispatcher().dispatchTouch(TouchPhase::ENDED, touchId, point);
}

void EngineTest::touchCancelled(const Vec2& point, int touchId) {
  dispatcher().dispatchTouch(TouchPhase::CANCELLED, touchId, point);
}

void EngineTest::slide(const Vec2& from, const Vec2& to, int moves, int touchId) {
  touchBegan(from, touchId);
  // Counting from 1 skips `from`, which the began event already reported, and makes the last
  // fraction exactly 1. With 4 moves the fractions are 0.25, 0.5, 0.75 and 1; with 0 moves only
  // began and ended are sent.
  for (int i = 1; i <= moves; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(moves);
    touchMoved(from + (to - from) * f, touchId);
  }
  touchEnded(to, touchId);
}

void EngineTest::press(KeyCode key) {
  dispatcher().press(key);
}
void EngineTest::keyDown(KeyCode key) {
  dispatcher().dispatchKey(key, true);
}
void EngineTest::keyUp(KeyCode key) {
  dispatcher().dispatchKey(key, false);
}

// Returns a copy made under the lock, so callers can walk the lines while other threads keep
// logging.
std::vector<std::string> EngineTest::logLines() const {
  CapturedLog& captured = capturedLog();
  std::lock_guard<std::mutex> lock(captured.mutex);
  return captured.lines;
}

bool EngineTest::logContains(const std::string& text) const {
  return logCount(text) > 0;
}

std::size_t EngineTest::logCount(const std::string& text) const {
  std::size_t count = 0;
  for (const std::string& line : logLines()) {
    // A line counts once however often the text occurs in it, and an empty text matches every
    // line.
    if (line.find(text) != std::string::npos) ++count;
  }
  return count;
}

void EngineTest::clearLog() {
  CapturedLog& captured = capturedLog();
  std::lock_guard<std::mutex> lock(captured.mutex);
  captured.lines.clear();
}

}  // namespace engine::testing
