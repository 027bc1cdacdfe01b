// The gate teardown closes on host deliveries.
#include "core/HostDeliveryGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/core/support/LogCapture.h"

namespace {

class HostDeliveryGateTest : public ::testing::Test {
 protected:
  void TearDown() override { HostDeliveryGate::open(); }
  testing_support::LogCapture m_log;
};

TEST_F(HostDeliveryGateTest, OpenAdmitsAndCountsNestedPasses) {
  HostDeliveryGate::open();
  HostDeliveryGate::Pass outer;
  EXPECT_TRUE(outer);
  {
    HostDeliveryGate::Pass inner;  // a delivery that makes another (a close reported at once)
    EXPECT_TRUE(inner);
    EXPECT_EQ(HostDeliveryGate::getInsideCount(), 2);
  }
  EXPECT_EQ(HostDeliveryGate::getInsideCount(), 1);
}

TEST_F(HostDeliveryGateTest, ClosedGateRefusesWithOneLogLineUntilOpenedAgain) {
  ASSERT_TRUE(HostDeliveryGate::close());
  EXPECT_FALSE(HostDeliveryGate::isOpen());
  {
    HostDeliveryGate::Pass first;
    HostDeliveryGate::Pass second;
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(HostDeliveryGate::getInsideCount(), 0);
  }
  EXPECT_EQ(m_log.count("host delivery dropped: the core is shutting down"), 1);
  HostDeliveryGate::open();
  HostDeliveryGate::Pass later;
  EXPECT_TRUE(later);
}

TEST_F(HostDeliveryGateTest, CloseWaitsForTheDeliveryInside) {
  std::atomic<bool> entered{false};
  std::atomic<bool> release{false};
  std::atomic<bool> left{false};
  std::thread host([&] {
    HostDeliveryGate::Pass pass;
    entered = true;
    while (!release) std::this_thread::yield();
    left = true;
  });
  while (!entered) std::this_thread::yield();
  std::thread teardown([&] {
    EXPECT_TRUE(HostDeliveryGate::close());
    // close returns only after the host thread's pass has gone, which is after `left` is set.
    EXPECT_TRUE(left);
  });
  while (HostDeliveryGate::isOpen()) std::this_thread::yield();  // the teardown is waiting now
  HostDeliveryGate::Pass late;
  EXPECT_FALSE(late);  // nothing new gets in while it waits
  release = true;
  host.join();
  teardown.join();
}

}  // namespace
