// The benchmark's and the fuzz target's workload: the table scene played through the event
// queue reaches the middle of the hand it promises, and its frames move the table on.
#include "tests/workloads/TableHandWorkload.h"

#include <gtest/gtest.h>

#include "table/CardShowSprite.h"
#include "table/ClockSprite.h"
#include "table/SuperBombLayer.h"
#include "tests/table/layers/TableFixture.h"

namespace {

class TableWorkloadTest : public table_test::TableTest {};

TEST_F(TableWorkloadTest, TheHandReachesTheOwnTurnWithTwentyCardsThreeRowsAClockAndAnEffect) {
  GameScene* scene = table_workloads::runTableScene();
  ASSERT_NE(scene, nullptr);
  table_workloads::playToMidHand();
  BaseGameLayer* layer = scene->getTableLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getCardNode()->getChildrenCount(), 20u);
  EXPECT_EQ(layer->getHand().getCardCount(), 20);
  auto* left = dynamic_cast<CardShowSprite*>(
      layer->getChildByTag(BaseGameLayer::kTagRowBase + kPosShangjia));
  auto* right =
      dynamic_cast<CardShowSprite*>(layer->getChildByTag(BaseGameLayer::kTagRowBase + kPosXiajia));
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->getCards(), (std::vector<int>{53, 54}));
  EXPECT_EQ(right->getCards().size(), 5u);
  EXPECT_NE(
      dynamic_cast<CardShowSprite*>(layer->getChildByTag(BaseGameLayer::kTagRowBase + kPosSelf)),
      nullptr);
  EXPECT_NE(layer->getChildByTag(BaseGameLayer::kTagBottomCard + 2), nullptr);
  EXPECT_EQ(childrenOf<SuperBombLayer>(layer).size(), 1u);
  auto* clock = dynamic_cast<ClockSprite*>(layer->getChildByTag(BaseGameLayer::kTagClock));
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->getPosition(), engine::Vec2(427.f, 280.f));  // the own turn
  EXPECT_EQ(layer->getBet(), 60);                               // own landlord x2, the rocket x2

  const int before = clock->getRemainingSeconds();
  table_workloads::stepFor(2.05f);
  EXPECT_EQ(clock->getRemainingSeconds(), before - 2);
  EXPECT_TRUE(childrenOf<SuperBombLayer>(layer).empty());  // the effect has ended
}

}  // namespace
