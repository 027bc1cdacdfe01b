// The slide benchmark's workload does what the benchmark claims: 20 cards in the left-aligned
// row, and one slide over the row crosses and toggles every card.
#include "bench/table/HandWorkload.h"

#include <gtest/gtest.h>

#include "ViewFixture.h"

namespace table_views_test {
namespace {

using HandWorkloadTest = ViewTest;

TEST_F(HandWorkloadTest, ASlideOverTheRowTogglesEveryOneOfTwentyCards) {
  auto* table = table_workloads::HandTable::create();
  scene_->addChild(table);
  table_workloads::dealLeftAlignedHand(table, 20, 1024.f);
  ASSERT_NE(table->card(19), nullptr);
  EXPECT_FLOAT_EQ(table->card(0)->getPositionX(), 183.f);
  EXPECT_FLOAT_EQ(table->card(19)->getPositionX(), 951.f);  // 183 + 19 x 768 / 19
  table_workloads::slideOverEveryCard(table, 20);
  for (int slot = 0; slot < 20; ++slot) EXPECT_TRUE(table->card(slot)->isPulled()) << slot;
  advance(0.2f);
  table_workloads::slideOverEveryCard(table, 20);
  for (int slot = 0; slot < 20; ++slot) EXPECT_FALSE(table->card(slot)->isPulled()) << slot;
}

}  // namespace
}  // namespace table_views_test
