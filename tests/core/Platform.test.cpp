// The pay command a coin-pack purchase issues.
#include "core/Platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/support/CommandFixture.h"

namespace {

// Checks that buying a coin pack logs the pack and issues a "pay" command, which a registered
// callback takes before the host does.
class PlatformTest : public testing_support::CommandFixture {};

TEST_F(PlatformTest, BuyAppleScoreLogsThePackAndPaysTheOrderWithoutABlank) {
  Platform::buyAppleScore(3, "2024A77", "590000金币", 30);
  EXPECT_EQ(m_log->count("buyAppleScore  3 590000金币 30"), 1);
  // The first "pay" is the command name; the rest is its argument.
  EXPECT_EQ(m_bridge->getLines(), std::vector<std::string>{"callLocalString pay pay order2024A77"});
}

TEST_F(PlatformTest, BuyAppleScoreGoesToARegisteredPayCommandFirst) {
  std::string seen;
  // The callback's answer does not send the command on to the host.
  factory()->addCallback("pay", [&seen](std::string args) {
    seen = args;
    return std::string("ignored");
  });
  Platform::buyAppleScore(1, "X1", "pack", 6);
  EXPECT_EQ(seen, "pay orderX1");
  EXPECT_TRUE(m_bridge->getLines().empty());
}

}  // namespace
