// DataManager's accessor when a host thread reaches it at the same moment as the engine thread:
// one store is built, and both threads get it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/DataManager.h"
#include "engine/testing/EngineTest.h"

namespace {

class DataManagerThreadsTest : public engine::testing::EngineTest {
 protected:
  void TearDown() override {
    DataManager::purgeDataManager();
    EngineTest::TearDown();
  }
};

TEST_F(DataManagerThreadsTest, ConcurrentFirstAccessBuildsOneStore) {
  for (int round = 0; round < 20; ++round) {
    DataManager::purgeDataManager();
    clearLog();
    std::atomic<bool> go{false};
    DataManager* seen[2] = {nullptr, nullptr};
    std::thread host([&] {
      while (!go.load()) {}
      seen[1] = DataManager::sharedDataManager();
    });
    go.store(true);
    seen[0] = DataManager::sharedDataManager();
    host.join();
    ASSERT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(logCount("Data Manager Init"), 1u);
  }
}

}  // namespace
