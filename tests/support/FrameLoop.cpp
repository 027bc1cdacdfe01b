// Bounded frame stepping for tests that wait on network workers.
#include "support/FrameLoop.h"

#include <chrono>
#include <thread>

#include "engine/scene/Director.h"

namespace test_support {
namespace {

// Frame pumping and plain waiting share one polling loop, and differ just in whether an engine
// frame runs before the check. The deadline uses the steady clock, so changes to the system time
// do not move it.
constexpr float kFrameSeconds = 1.0f / 60.0f;

bool loop(const std::function<bool()>& done, double seconds, bool runFrames) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (runFrames) engine::Director::getInstance()->mainLoop(kFrameSeconds);
    if (done && done()) return true;
    // One last check after the deadline catches a result that landed since the check above.
    if (std::chrono::steady_clock::now() >= deadline) return done ? done() : false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

bool pumpUntil(const std::function<bool()>& done, double seconds) {
  return loop(done, seconds, true);
}

void pumpFor(double seconds) {
  loop(nullptr, seconds, true);
}

bool waitUntil(const std::function<bool()>& done, double seconds) {
  return loop(done, seconds, false);
}

}  // namespace test_support
