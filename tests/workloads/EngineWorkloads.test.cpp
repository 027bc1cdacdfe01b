// The benchmark workloads are what they claim to be: node, action, callback and listener counts.
#include "tests/workloads/EngineWorkloads.h"

#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

using EngineWorkloadsTest = EngineTest;

// Counts the root itself as one and recurses through its children, so a leaf gives 1. The root
// must not be null.
std::size_t countNodes(const Node* node) {
  std::size_t count = 1;
  for (const Node* child : node->getChildren()) count += countNodes(child);
  return count;
}

TEST_F(EngineWorkloadsTest, TheBusyFrameHas2000Nodes500ActionsAnd100Callbacks) {
  workloads::Counters counters;
  Scene* scene = workloads::buildBusyFrame(&counters);
  // countNodes includes the scene itself, which is not one of the workload's nodes, hence the
  // minus one.
  EXPECT_EQ(countNodes(scene) - 1, static_cast<std::size_t>(workloads::kFrameNodes));
  EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(),
            static_cast<std::size_t>(workloads::kFrameActions));
  // Zeroed after building, so the check covers just the callbacks made by the single step below.
  counters.callbackCalls = 0;
  step();
  EXPECT_EQ(counters.callbackCalls, static_cast<std::size_t>(workloads::kFrameCallbacks));
}

TEST_F(EngineWorkloadsTest, OneTapVisitsAll200Listeners) {
  workloads::Counters counters;
  workloads::buildTapTargets(&counters);
  // One tap must reach every listener, so a listener that stopped it would lower the count.
  tap(Vec2(502, 30));
  EXPECT_EQ(counters.touchesSeen, static_cast<std::size_t>(workloads::kTapListeners));
}

}  // namespace
}  // namespace engine::testing
