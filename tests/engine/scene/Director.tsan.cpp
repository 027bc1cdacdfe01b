// performFunctionInEngineThread from several threads at once: every function runs exactly once,
// on the engine thread, in each thread's call order. Also built under the thread sanitizer.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

using DirectorThreadsTest = EngineTest;

TEST_F(DirectorThreadsTest, QueuedFunctionsRunOnceEachInPerThreadOrder) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 500;
  // Written only on the engine thread (inside queued functions), read after the joins.
  std::vector<std::vector<int>> seen(kThreads);
  const std::thread::id engineThread = std::this_thread::get_id();
  bool allOnEngineThread = true;

  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([t, &seen, &allOnEngineThread, engineThread] {
      for (int i = 0; i < kPerThread; ++i) {
        Director::getInstance()->performFunctionInEngineThread([t, i, &seen, &allOnEngineThread,
                                                               engineThread] {
          if (std::this_thread::get_id() != engineThread) allOnEngineThread = false;
          seen[t].push_back(i);
        });
      }
    });
  }
  // Frames run while the workers queue.
  for (int frame = 0; frame < 50; ++frame) step();
  for (std::thread& worker : workers) worker.join();
  step();  // whatever was queued last

  EXPECT_TRUE(allOnEngineThread);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread)) << "thread " << t;
    for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(seen[t][i], i) << "thread " << t;
  }
}

}  // namespace
}  // namespace engine::testing
