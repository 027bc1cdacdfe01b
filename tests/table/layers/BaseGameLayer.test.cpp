// The table layer's frame, labels and seat arithmetic. Positions are worked out for the
// fixture's 1024 x 768 visible area: centre (512, 384), left-centre (0, 384), right-centre
// (1024, 384), bottom-centre (512, 0).
#include "table/BaseGameLayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/label/Label.h"
#include "engine/label/LabelAtlas.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Sprite.h"
#include "tests/table/layers/TableFixture.h"

namespace {

using table_test::partCalls;

// Builds the real layer inside the fixture's scene and checks what it puts on the stage: node
// positions, stacking order, label text and the mapping from seat numbers to screen sides. Most
// tests call addLayer() and then inspect children by tag or getter; those that need resources, a
// changed score or other table parts mostly arrange them around that call. The expected
// coordinates follow from the visible area and the sizes of the images. The last test plays the
// start of a round on a layer without its table parts.
class BaseGameLayerTest : public table_test::TableTest {};

TEST_F(BaseGameLayerTest, TheFrameStandsWhereItBelongs) {
  BaseGameLayer* layer = addLayer();

  engine::Node* left = layer->getChildByTag(BaseGameLayer::kTagAnchorShangjia);
  engine::Node* right = layer->getChildByTag(BaseGameLayer::kTagAnchorXiajia);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  // Both anchors stand 60 in from their side and 60 below the middle: 0 + 60 and 1024 - 60 across,
  // 384 - 60 = 324 up.
  EXPECT_EQ(left->getPosition(), engine::Vec2(60.f, 324.f));
  EXPECT_EQ(right->getPosition(), engine::Vec2(964.f, 324.f));

  // The 512 x 120 bottom stretched to 1024 in x; the 512 x 200 centre scaled by 2 both ways and
  // stacked on it: y = 120 + 200 x 0.5 x 2 = 320.
  engine::Sprite* bottom = nullptr;
  // The bottom sprite is found by the frame it shows, and the null check below catches a layer
  // that never added it.
  for (auto* sprite : childrenOf<engine::Sprite>(layer)) {
    if (shows(sprite, "game_table_bottom.png")) bottom = sprite;
  }
  ASSERT_NE(bottom, nullptr);
  EXPECT_FLOAT_EQ(bottom->getScaleX(), 2.f);
  EXPECT_FLOAT_EQ(bottom->getScaleY(), 1.f);
  // Centred across the screen, with y at half of its unscaled height: 120 / 2 = 60.
  EXPECT_EQ(bottom->getPosition(), engine::Vec2(512.f, 60.f));
  EXPECT_EQ(bottom->getLocalZOrder(), 2);
  engine::Sprite* centre = layer->getTableCenter();
  ASSERT_NE(centre, nullptr);
  EXPECT_TRUE(shows(centre, "game_table_center.png"));
  EXPECT_FLOAT_EQ(centre->getScaleX(), 2.f);
  EXPECT_FLOAT_EQ(centre->getScaleY(), 2.f);
  EXPECT_EQ(centre->getPosition(), engine::Vec2(512.f, 320.f));
  // As a child of the centre sprite, this node follows its position and its scale of 2.
  EXPECT_EQ(layer->getExpNode()->getParent(), centre);

  for (engine::Node* container :
       {layer->getCardNode(), layer->getShangjiaNode(), layer->getXiajiaNode()}) {
    EXPECT_EQ(container->getParent(), layer);
    EXPECT_EQ(container->getLocalZOrder(), 100);
  }
  // The expected orders stack the upper parts as card containers 100, coin icon 830, menu 850 and
  // bar 860, so the bar draws over the menu and the menu over the coin.
  EXPECT_EQ(layer->getMenu()->getLocalZOrder(), 850);
  EXPECT_EQ(layer->getMenu()->getPosition(), engine::Vec2::ZERO);
  EXPECT_EQ(layer->getPlayerNode()->getLocalZOrder(), 10);
  EXPECT_EQ(layer->getAvatarMenu()->getLocalZOrder(), 1);
  EXPECT_EQ(layer->getAvatarMenu()->getPosition(), engine::Vec2::ZERO);

  engine::Node* coin = layer->getChildByTag(BaseGameLayer::kTagCoinIcon);
  ASSERT_NE(coin, nullptr);
  EXPECT_TRUE(shows(coin, "gamecoin.png"));
  // 40 in from the right edge: 1024 - 40 = 984.
  EXPECT_EQ(coin->getPosition(), engine::Vec2(984.f, 35.f));
  EXPECT_EQ(coin->getLocalZOrder(), 830);

  engine::Node* bar = layer->getChildByTag(BaseGameLayer::kTagGameBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getLocalZOrder(), 860);
  EXPECT_EQ(layer->getGameBar(), dynamic_cast<TableBar*>(bar));
  // Comparing the whole list pins the order of the calls as well, and fails on a repeated or
  // additional one.
  EXPECT_EQ(partCalls(), (std::vector<std::string>{"bar doEnterRoom", "initTime", "createSelf"}));
  EXPECT_FALSE(layer->isPlaying());
  EXPECT_EQ(layer->getBet(), 15);
}

TEST_F(BaseGameLayerTest, TheBottomLayoutLoadsWithItsNodesAndComponentAtZThree) {
  // The layout comes from the project's assets rather than a copy in the test, so an edit to that
  // file which moves or renames a plate fails here.
  std::ifstream file(std::string(DDZ_ASSETS_DIR) + "/layout/game_bottom.zvk");
  ASSERT_TRUE(file.good());
  std::stringstream text;
  text << file.rdbuf();
  // The layout and both frames are put in place before addLayer(), because the nodes are looked up
  // as soon as it returns.
  writeResource("layout/game_bottom.zvk", text.str());
  table_workloads::cacheFrame("game_coin_bg.png", 200.f, 50.f);
  table_workloads::cacheFrame("game_bet_bg.png", 160.f, 60.f);

  BaseGameLayer* layer = addLayer();
  engine::Node* root = layer->getChildByName("gameBottom");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getLocalZOrder(), 3);
  EXPECT_NE(root->getComponent("ZVKComponent"), nullptr);
  engine::Node* coins = root->getChildByName("coinPlate");
  engine::Node* bet = root->getChildByName("betPlate");
  ASSERT_NE(coins, nullptr);
  ASSERT_NE(bet, nullptr);
  EXPECT_TRUE(shows(coins, "game_coin_bg.png"));
  EXPECT_TRUE(shows(bet, "game_bet_bg.png"));
  // Right-bottom 150 in, 27 up: behind the own coins; the bet plate under the multiplier.
  EXPECT_EQ(coins->getPosition(), engine::Vec2(874.f, 27.f));
  EXPECT_EQ(bet->getPosition(), engine::Vec2(512.f, 35.f));
  // A name that could not be resolved would leave this text in the log even if the checks above
  // passed.
  EXPECT_FALSE(logContains("can't find"));
}

TEST_F(BaseGameLayerTest, TheLabelsShowCoinsMultiplierAndTicket) {
  BaseGameLayer* layer = addLayer();
  auto* coins =
      dynamic_cast<engine::LabelAtlas*>(layer->getChildByTag(BaseGameLayer::kTagCoinLabel));
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->getString(), "5000");
  EXPECT_EQ(coins->getCharMapFile(), "num_coin.png");
  EXPECT_EQ(coins->getItemWidth(), 28);
  EXPECT_EQ(coins->getItemHeight(), 50);
  // The atlas starts at '0' with cells 28 wide, so the digit 5 comes from the sixth cell, which
  // begins at 5 x 28 = 140.
  EXPECT_EQ(coins->getStartCharMap(), '0');
  // Anchored at its right edge, the number grows to the left: a longer amount keeps ending at x =
  // 1024 - 80 = 944 and does not run into the coin icon at 984.
  EXPECT_EQ(coins->getAnchorPoint(), engine::Vec2(1.f, 0.f));
  EXPECT_EQ(coins->getPosition(), engine::Vec2(944.f, 2.f));
  EXPECT_EQ(coins->getLocalZOrder(), 3);

  auto* bet = dynamic_cast<engine::LabelAtlas*>(layer->getChildByTag(BaseGameLayer::kTagBetLabel));
  ASSERT_NE(bet, nullptr);
  EXPECT_EQ(bet->getString(), "15");
  EXPECT_EQ(bet->getCharMapFile(), "num_bet.png");
  EXPECT_EQ(bet->getPosition(), engine::Vec2(512.f, 10.f));
  engine::Node* betSprite = layer->getChildByTag(BaseGameLayer::kTagBetSprite);
  ASSERT_NE(betSprite, nullptr);
  EXPECT_TRUE(shows(betSprite, "bet.png"));
  EXPECT_EQ(betSprite->getAnchorPoint(), engine::Vec2::ZERO);
  // With its anchor at the bottom left, the sprite begins 5 to the right of the label's x of 512,
  // on the same baseline of 10.
  EXPECT_EQ(betSprite->getPosition(), engine::Vec2(517.f, 10.f));

  auto* ticket = dynamic_cast<engine::Label*>(layer->getChildByTag(BaseGameLayer::kTagTicket));
  ASSERT_NE(ticket, nullptr);
  EXPECT_EQ(ticket->getString(), "本场次每局收取门票100土豪金");
  EXPECT_EQ(ticket->getTTFConfig().fontFilePath, "Microsoft Yahei");
  EXPECT_EQ(ticket->getTTFConfig().fontSize, 32.f);
  EXPECT_EQ(ticket->getColor(), (engine::Color3B{88, 23, 7}));
  // Twelve wide characters of 32 and three digits of 16 points: 432 wide, so the centre
  // stands 216 + 33 left of the right edge.
  EXPECT_EQ(ticket->getPosition(), engine::Vec2(775.f, 100.f));
}

// A refresh that added a label without removing or reusing the old one would leave two nodes with
// the same tag, which a lookup by tag would not reveal; hence the counting. The second
// refreshTicket(false) checks that hiding a ticket already gone does no harm.
TEST_F(BaseGameLayerTest, RefreshingKeepsOneOfEachLabel) {
  BaseGameLayer* layer = addLayer();
  layer->refreshBet();
  layer->refreshBet();
  layer->refreshTicket(true);
  layer->refreshTicket(true);
  layer->refreshCoin();
  EXPECT_EQ(countTag(layer, BaseGameLayer::kTagBetLabel), 1);
  EXPECT_EQ(countTag(layer, BaseGameLayer::kTagBetSprite), 1);
  EXPECT_EQ(countTag(layer, BaseGameLayer::kTagTicket), 1);
  EXPECT_EQ(countTag(layer, BaseGameLayer::kTagCoinLabel), 1);
  layer->refreshTicket(false);
  layer->refreshTicket(false);
  EXPECT_EQ(countTag(layer, BaseGameLayer::kTagTicket), 0);
}

// Read as an unsigned 32-bit number, -25 would show as 4294967271, so the layer has to clamp the
// score before turning it into text.
TEST_F(BaseGameLayerTest, CoinsBelowZeroShowAsZeroNeverAsAHugeNumber) {
  BaseGameLayer* layer = addLayer();
  DataManager::sharedDataManager()->getPlayerinfo()->score = -25;
  layer->refreshCoin();
  auto* coins =
      dynamic_cast<engine::LabelAtlas*>(layer->getChildByTag(BaseGameLayer::kTagCoinLabel));
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->getString(), "0");
}

// Both nodes must survive being disabled: they are hidden rather than removed, so the same tags
// still find them.
TEST_F(BaseGameLayerTest, DisablingHidesTheCoinDisplayAndEnablingShowsIt) {
  BaseGameLayer* layer = addLayer();
  layer->disableButton();
  EXPECT_FALSE(layer->getChildByTag(BaseGameLayer::kTagCoinIcon)->isVisible());
  EXPECT_FALSE(layer->getChildByTag(BaseGameLayer::kTagCoinLabel)->isVisible());
  layer->enableButton();
  EXPECT_TRUE(layer->getChildByTag(BaseGameLayer::kTagCoinIcon)->isVisible());
  EXPECT_TRUE(layer->getChildByTag(BaseGameLayer::kTagCoinLabel)->isVisible());
}

TEST_F(BaseGameLayerTest, SeatsSitLeftAndRightOfTheOwnSeat) {
  struct Case {
    int own;
    int right;
    int left;
  };
  // With three seats, the right neighbour is (own + 1) % 3 and the left one (own + 2) % 3. For own
  // seat 2 that gives 0 and 1, so the table covers the wrap in both directions.
  for (const Case c : {Case{0, 1, 2}, Case{1, 2, 0}, Case{2, 0, 1}}) {
    SCOPED_TRACE(c.own);
    BaseGameLayer* layer = addLayer();
    layer->onRoomEnter(seating(c.own, 1));
    EXPECT_EQ(layer->caclPosition(c.own), kPosSelf);
    EXPECT_EQ(layer->caclPosition(c.right), kPosXiajia);
    EXPECT_EQ(layer->caclPosition(c.left), kPosShangjia);
    // Seats run from 0 to 2; a number just outside either end has no place on the screen.
    EXPECT_EQ(layer->caclPosition(3), kPosNone);
    EXPECT_EQ(layer->caclPosition(-1), kPosNone);
    EXPECT_EQ(layer->caclNextPosition(c.own), c.right);
    EXPECT_EQ(layer->caclPrevPosition(c.own), c.left);
  }
  BaseGameLayer* layer = addLayer();
  // Unlike caclPosition, the neighbour functions answer an invalid seat with 0, which is also a
  // valid seat, so callers cannot detect the error from the result.
  EXPECT_EQ(layer->caclNextPosition(3), 0);
  EXPECT_EQ(layer->caclPrevPosition(3), 0);
}

TEST_F(BaseGameLayerTest, LeavingTheStageStopsEveryTimer) {
  BaseGameLayer* layer = addLayer();
  // The delay of 5 seconds never elapses, as this test does not advance time, so the timer can
  // vanish only by being stopped.
  layer->scheduleOnce([](float) {}, 5.f, "probe");
  EXPECT_TRUE(layer->isScheduled("probe"));
  // The extra reference keeps the layer alive once the scene lets go of it, so that it can still
  // be asked about its timer; release() below balances it.
  layer->retain();
  scene_->removeChild(layer, false);
  EXPECT_FALSE(layer->isScheduled("probe"));
  layer->release();
}

TEST_F(BaseGameLayerTest, WithoutTheTablePartsTheLayerStillBuilds) {
  // Must come before addLayer(), so that the layer is built with no parts installed and has no bar
  // or own player to call.
  installTableParts(TableParts{});
  BaseGameLayer* layer = addLayer();
  EXPECT_EQ(layer->getGameBar(), nullptr);
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagSelf), nullptr);
  layer->onRoomEnter(seating(0, 1));
  layer->onBeginGame(deal(seventeenCards()));
  advance(4.f);
  // Seat 0 becomes the landlord with 1, 2 and 3 as the bottom cards; both must be taken in without
  // the missing parts.
  layer->onRobEndResult(landlordFixed(0, {1, 2, 3}, 1));
  EXPECT_EQ(layer->getDizhuPosition(), 0);
  EXPECT_NE(layer->getChildByTag(BaseGameLayer::kTagBottomCard), nullptr);
}

}  // namespace
