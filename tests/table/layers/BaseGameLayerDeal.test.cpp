// Starting, seating and dealing: the start buttons and the enter request, the seat, the deal
// check, the three deal chains and the open-hand multiplier offered while the cards are dealt.
// Positions for the fixture's 1024 x 768 visible area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/label/LabelAtlas.h"
#include "engine/menu/MenuItem.h"
#include "table/AnimateRunner.h"
#include "table/BetSprite.h"
#include "table/ClockSprite.h"
#include "tests/table/layers/TableFixture.h"

namespace {

using protocol::RMessageWrapper;
using table_test::partCalls;

// The helpers read the multiplier button in two independent ways, the value it carries and the
// digit it draws, so a test can show that the two stay in step.
class DealTest : public table_test::TableTest {
 protected:
  // Visibility is tested first because the hidden button still carries a value: it holds 4 before
  // any deal. The pointer field stores the number itself, not an address, hence the cast back to
  // an integer. A result of 0 therefore means "no offer on screen".
  static int duboOffer(const BaseGameLayer* layer) {
    engine::Node* button = menuChild(layer, BaseGameLayer::kTagDubo);
    if (!button->isVisible()) return 0;
    return static_cast<int>(reinterpret_cast<intptr_t>(button->getUserData()));
  }
  // Reads the digit whether or not the button is visible. The button itself must exist, since it
  // is dereferenced unchecked; only a missing or differently typed digit child gives the empty
  // string.
  static std::string duboDigit(const BaseGameLayer* layer) {
    auto* digit = dynamic_cast<engine::LabelAtlas*>(
        menuChild(layer, BaseGameLayer::kTagDubo)->getChildByTag(BaseGameLayer::kTagDuboDigit));
    return digit != nullptr ? digit->getString() : "";
  }
};

// --- the start buttons ------------------------------------------------------------------------

TEST_F(DealTest, TheStartButtonsStandAroundTheCentreAndTheDuboButtonWaitsHidden) {
  BaseGameLayer* layer = addLayer();
  // Big buttons are 260 x 90: the open-cards start 160 left of the centre, the start 160 right.
  engine::Node* open = menuChild(layer, BaseGameLayer::kTagMingpaiStart);
  engine::Node* start = menuChild(layer, BaseGameLayer::kTagStart);
  engine::Node* dubo = menuChild(layer, BaseGameLayer::kTagDubo);
  ASSERT_NE(open, nullptr);
  ASSERT_NE(start, nullptr);
  ASSERT_NE(dubo, nullptr);
  EXPECT_EQ(open->getPosition(), engine::Vec2(352.f, 274.f));
  EXPECT_EQ(start->getPosition(), engine::Vec2(672.f, 274.f));
  EXPECT_EQ(dubo->getPosition(), engine::Vec2(512.f, 274.f));
  EXPECT_TRUE(open->isVisible());
  EXPECT_TRUE(start->isVisible());
  EXPECT_FALSE(dubo->isVisible());
  EXPECT_EQ(open->getLocalZOrder(), 1);
  // Digit and carried value both start at 4, so the first offer is right as soon as the button is
  // shown.
  EXPECT_EQ(duboDigit(layer), "4");
  EXPECT_EQ(reinterpret_cast<intptr_t>(dubo->getUserData()), 4);

  // Positions are gathered in child order, so the comparison below checks which pieces the button
  // holds, where they stand and the order they come in.
  std::vector<engine::Vec2> openContent;
  for (engine::Node* child : open->getChildren()) {
    if (shows(child, "mingpaistart.png") || shows(child, "chengyi.png") ||
        dynamic_cast<engine::LabelAtlas*>(child)) {
      openContent.push_back(child->getPosition());
    }
  }
  EXPECT_EQ(openContent, (std::vector<engine::Vec2>{{122.f, 45.f}, {223.f, 45.f}, {228.f, 20.f}}));
  // Digits are 40 x 50 cells. The "5" stands on its point (an atlas label's own anchor), inside
  // the 90-point button from 20 up; the multiplier digit is centred on (220, 45).
  const auto five = childrenOf<engine::LabelAtlas>(open);
  ASSERT_EQ(five.size(), 1u);
  EXPECT_EQ(five[0]->getString(), "5");
  EXPECT_EQ(five[0]->getBoundingBox(), engine::Rect(228.f, 20.f, 40.f, 50.f));
  engine::Node* digit = dubo->getChildByTag(BaseGameLayer::kTagDuboDigit);
  EXPECT_EQ(digit->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
  // Centred on (220, 45), a 40 x 50 cell begins at 220 - 20 = 200 and 45 - 25 = 20.
  EXPECT_EQ(digit->getBoundingBox(), engine::Rect(200.f, 20.f, 40.f, 50.f));
  EXPECT_EQ(digit->getLocalZOrder(), 1);
}

TEST_F(DealTest, StartAsksForASeatWhileTheRunnerLooksForPartners) {
  BaseGameLayer* layer = addLayer();
  // The record is shared and keeps growing, so it is emptied here to leave only the calls that the
  // start itself causes.
  partCalls().clear();
  // The handler is called without a sender, so it has to work without reading anything from the
  // pressed button.
  layer->startCallback(nullptr);

  EXPECT_EQ(effectFiles(), std::vector<std::string>{"SpecOk.mp3"});
  for (int tag :
       {BaseGameLayer::kTagMingpaiStart, BaseGameLayer::kTagStart, BaseGameLayer::kTagDubo}) {
    EXPECT_FALSE(menuChild(layer, tag)->isVisible());
  }
  auto* runner = dynamic_cast<AnimateRunner*>(layer->getChildByTag(BaseGameLayer::kTagRunner));
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->getMode(), 1);
  EXPECT_EQ(runner->getPosition(), engine::Vec2(512.f, 384.f));
  EXPECT_EQ(runner->getLocalZOrder(), 5);
  EXPECT_EQ(partCalls(), std::vector<std::string>{"bar doPlayerFinding"});

  const auto sent = sentRoom();
  // A count of exactly one also shows that setting up the layer sent nothing. The assertion has to
  // stop the test here, as the lines below index the first message.
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].messagetype(), RMessageWrapper::REnterRequest);
  EXPECT_EQ(sent[0].enterrequest().userid(), table_test::kOwnUserId);
  // A plain start asks for multiplier 1, where an open-cards start asks for 5; the flags checked
  // below stay false to match.
  EXPECT_EQ(sent[0].enterrequest().dubo(), 1);
  EXPECT_EQ(sent[0].enterrequest().peerid(), table_test::kClassicRoom);
  EXPECT_FALSE(layer->isDubo());
  EXPECT_FALSE(layer->isMingpaiStart());

  layer->removeLoading();
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagRunner), nullptr);
}

// Two starts run on the same layer, so whatever the first one leaves behind would show in the
// second. The multiplier is requested in the message and remembered in two flags, and the plain
// start has to clear both.
TEST_F(DealTest, AnOpenCardsStartFixesTheMultiplierAndAPlainStartAfterItClearsIt) {
  BaseGameLayer* layer = addLayer();
  layer->mingpaiCallback(nullptr);
  ASSERT_EQ(sentRoom().size(), 1u);
  EXPECT_EQ(sentRoom()[0].enterrequest().dubo(), 5);
  EXPECT_TRUE(layer->isDubo());
  EXPECT_TRUE(layer->isMingpaiStart());

  // Refused (the table was full); the next start is a plain one: the dubo button is offered.
  layer->removeLoading();
  layer->updateButtonStart();
  layer->startCallback(nullptr);
  EXPECT_FALSE(layer->isDubo());
  EXPECT_FALSE(layer->isMingpaiStart());
  // The seat now comes with multiplier 1, the value a plain start asks for. An offer of 4 right
  // after the deal begins shows that nothing of the earlier open-cards start still holds the
  // button back.
  layer->onRoomEnter(seating(0, 1));
  layer->onBeginGame(deal(seventeenCards()));
  EXPECT_EQ(duboOffer(layer), 4);
}

// --- seating --------------------------------------------------------------------------------

TEST_F(DealTest, ASeatTakesTheTableTheSeatTheMultiplierAndThePlayers) {
  BaseGameLayer* layer = addLayer();
  partCalls().clear();
  // With the own seat at 1, the right neighbour is (1 + 1) % 3 = 2 and the left one is (1 + 2) % 3
  // = 0. A seat other than 0 makes a mix-up of seat numbers and screen sides visible.
  layer->onRoomEnter(seating(1, 5));
  EXPECT_EQ(layer->getTableId(), 17);
  EXPECT_EQ(layer->getOwnSeat(), 1);
  EXPECT_EQ(layer->getBet(), 75);  // 15 x the echoed 5
  auto* bet = dynamic_cast<engine::LabelAtlas*>(layer->getChildByTag(BaseGameLayer::kTagBetLabel));
  ASSERT_NE(bet, nullptr);
  EXPECT_EQ(bet->getString(), "75");
  // The ticket goes once a seat is accepted; a refused seating message leaves it standing.
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagTicket), nullptr);
  EXPECT_EQ(layer->getUserId(2), 1002);
  EXPECT_TRUE(layer->isMale(2));
  EXPECT_EQ(layer->getUserId(0), 1000);
  EXPECT_FALSE(layer->isMale(0));
  // The order is part of the check: the own side first, then the right neighbour, then the left
  // one.
  EXPECT_EQ(partCalls(),
            (std::vector<std::string>{"bar doPlayerWait", "updateSelfBeforeStart",
                                      "createOtherPlayer 2 right", "createOtherPlayer 0 left"}));
}

// Each case spoils one seat number in a message that is otherwise good. The layer must end up as
// if nothing had arrived, which means that every seat is checked before the first value is taken
// over.
TEST_F(DealTest, ASeatOutsideZeroToTwoDropsTheWholeMessage) {
  struct Case {
    const char* name;
    // A plain function pointer is enough here because the lambdas below capture nothing.
    void (*spoil)(protocol::REnterResult& result);
  };
  const Case cases[] = {
      {"own seat", [](protocol::REnterResult& r) { r.set_positionid(3); }},
      {"negative own seat", [](protocol::REnterResult& r) { r.set_positionid(-1); }},
      {"another player's seat",
       [](protocol::REnterResult& r) {
         // Only the second entry of the list is spoiled. The own seat and the first entry stay
         // valid, so a check that stopped early would let the message through.
         r.mutable_otherplayer()->mutable_player(1)->set_positionid(7);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh layer and empty records, so the count of one log line and the
    // untouched starting values belong to this case alone.
    BaseGameLayer* layer = addLayer();
    partCalls().clear();
    clearLog();
    protocol::REnterResult result = seating(1, 5);
    c.spoil(result);
    layer->onRoomEnter(result);
    EXPECT_EQ(logCount("onRoomEnter: a seat outside 0..2, dropped"), 1u);
    // Seat 0 and a bet of 15 are the values from before any seating; taking over the multiplier of
    // 5 would have given 75.
    EXPECT_EQ(layer->getOwnSeat(), 0);
    EXPECT_EQ(layer->getBet(), 15);
    EXPECT_TRUE(partCalls().empty());
    EXPECT_NE(layer->getChildByTag(BaseGameLayer::kTagTicket), nullptr);
  }
}

// --- the deal -------------------------------------------------------------------------------

TEST_F(DealTest, TheDealLaysSeventeenSortedCardsAndSeventeenBacksPerSeat) {
  BaseGameLayer* layer = addLayer();
  layer->onRoomEnter(seating(0, 1));
  partCalls().clear();
  // Effects pile up in one list, so its length is noted first and only the entries after it are
  // compared.
  const std::size_t effectsBefore = playedEffects().size();
  layer->onBeginGame(deal(seventeenCards()));

  EXPECT_TRUE(layer->isPlaying());
  EXPECT_EQ(effectsSince(effectsBefore), std::vector<std::string>{"Special_Dispatch.mp3"});
  // With the own seat at 0, seat 2 is on the left and seat 1 on the right. The left side is
  // updated first here, the reverse of the order used when the players are seated.
  EXPECT_EQ(partCalls(), (std::vector<std::string>{"bar doPlaying", "updateSelfBeforeRob",
                                                   "updateOtherPlayerBeforeRob 2",
                                                   "updateOtherPlayerBeforeRob 1"}));
  EXPECT_TRUE(logContains("card size 17"));
  auto* left =
      dynamic_cast<engine::LabelAtlas*>(layer->getChildByTag(BaseGameLayer::kTagCounterShangjia));
  auto* right =
      dynamic_cast<engine::LabelAtlas*>(layer->getChildByTag(BaseGameLayer::kTagCounterXiajia));
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->getCharMapFile(), "num_leave.png");
  EXPECT_EQ(left->getPosition(), engine::Vec2(172.f, 334.f));
  EXPECT_EQ(right->getPosition(), engine::Vec2(826.f, 334.f));  // 1024 - 172 - one 26-point digit
  // Both stand on their points: the left one starts 172 in, the right one ends 172 in.
  EXPECT_EQ(left->getBoundingBox(), engine::Rect(172.f, 334.f, 26.f, 50.f));
  EXPECT_EQ(right->getBoundingBox(), engine::Rect(826.f, 334.f, 26.f, 50.f));
  EXPECT_EQ(left->getLocalZOrder(), 730);

  // At the end of the first step two cards stand spread from the centre by the deal spacing
  // (914 - 20 - 126) / 16 = 48: x = 110 + 10 + 63 + (i + 7.5) x 48; the third card starts
  // where the second stands.
  ASSERT_NE(ownCard(layer, 1), nullptr);
  advance(BaseGameLayer::kDealStepSeconds);
  // For i = 0 the sum is 183 + 7.5 x 48 = 543, and one spacing further gives 591.
  EXPECT_FLOAT_EQ(ownCard(layer, 0)->getPositionX(), 543.f);
  EXPECT_FLOAT_EQ(ownCard(layer, 1)->getPositionX(), 591.f);
  ASSERT_NE(ownCard(layer, 2), nullptr);
  EXPECT_FLOAT_EQ(ownCard(layer, 2)->getPositionX(), 591.f);

  // Together with the step above this makes 18 steps, enough to get past the last of the 17 cards
  // and into the final layout.
  advance(17 * BaseGameLayer::kDealStepSeconds);
  // Highest point first; the two 6s (45 of spades, 32 of hearts) in the server's order.
  const std::vector<int> sorted = {41, 40, 52, 51, 50, 49, 48, 47, 46,
                                   45, 32, 44, 31, 43, 30, 42, 29};
  // The loop runs on to slot 19 to prove that nothing stands beyond the seventeenth card.
  for (int slot = 0; slot < 20; ++slot) {
    SCOPED_TRACE(slot);
    CardSprite* card = ownCard(layer, slot);
    if (slot >= 17) {
      EXPECT_EQ(card, nullptr);
      continue;
    }
    ASSERT_NE(card, nullptr);
    // The sprite on the table and the hand kept by the layer must agree slot by slot; both are
    // compared with the same sorted list.
    EXPECT_EQ(card->getCard(), sorted[static_cast<std::size_t>(slot)]);
    EXPECT_EQ(layer->getHand().getCard(slot), sorted[static_cast<std::size_t>(slot)]);
    // The left-aligned row of the end of the deal: 183 + 48 i, down at 131.
    EXPECT_FLOAT_EQ(card->getPositionX(), 183.f + 48.f * static_cast<float>(slot));
    EXPECT_FLOAT_EQ(card->getPositionY(), 131.f);
    EXPECT_TRUE(card->getCanSelect());
  }
  EXPECT_EQ(left->getString(), "17");
  EXPECT_EQ(right->getString(), "17");
  // Backs: spacing (768 - 600 - 100) / 16 = 4.25; back i at x = 172 + 7 (9 - i), y = 768 - (50 +
  // 350 + 4.25 i); the right seat mirrored.
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    engine::Node* l = layer->getShangjiaNode()->getChildByTag(700 + i);
    engine::Node* r = layer->getXiajiaNode()->getChildByTag(600 + i);
    if (i >= 17) {
      EXPECT_EQ(l, nullptr);
      EXPECT_EQ(r, nullptr);
      continue;
    }
    ASSERT_NE(l, nullptr);
    ASSERT_NE(r, nullptr);
    // Back 0 stands at x = 172 + 63 = 235, y = 368, and back 16 at x = 172 - 49 = 123, y = 300, so
    // the row runs down and outwards. Mirrored, the right seat's back 0 is at 1024 - 235 = 789.
    const float x = 172.f + 7.f * (9.f - static_cast<float>(i));
    const float y = 768.f - (400.f + 4.25f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(l->getPositionX(), x);
    EXPECT_FLOAT_EQ(l->getPositionY(), y);
    EXPECT_FLOAT_EQ(r->getPositionX(), 1024.f - x);
    EXPECT_TRUE(static_cast<engine::Sprite*>(r)->isFlippedX());
    EXPECT_FALSE(static_cast<engine::Sprite*>(l)->isFlippedX());
    // Order and tag rise together, so each back covers the one before it.
    EXPECT_EQ(l->getLocalZOrder(), 700 + i);
  }
  // Seat 0 is asked first: the own clock and the call buttons.
  auto* clock = dynamic_cast<ClockSprite*>(layer->getChildByTag(BaseGameLayer::kTagClock));
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->getPosition(), engine::Vec2(512.f, 280.f));
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagRobYes), nullptr);
}

// The clock is moved to just before and just after each change, which pins the moments as well as
// the values: 0.85 s and 1.0 s around 0.92, then 2.25 s and 2.35 s around 2.3.
TEST_F(DealTest, TheDuboButtonOffersFourThenThreeThenTwoAndGoesWithTheDeal) {
  BaseGameLayer* layer = addLayer();
  layer->onRoomEnter(seating(0, 1));
  layer->onBeginGame(deal(seventeenCards()));
  EXPECT_EQ(duboOffer(layer), 4);
  EXPECT_EQ(duboDigit(layer), "4");
  // Step k runs at (k - 1) x 0.23 s: the sixth card (k = 5) at 0.92 s, the twelfth at 2.3 s.
  advance(0.85f);
  EXPECT_EQ(duboOffer(layer), 4);
  advance(0.15f);
  EXPECT_EQ(duboOffer(layer), 3);
  EXPECT_EQ(duboDigit(layer), "3");
  advance(1.25f);
  EXPECT_EQ(duboOffer(layer), 3);
  advance(0.1f);
  EXPECT_EQ(duboOffer(layer), 2);
  // The total is now 3.85 s. By the same formula the seventeenth card (k = 16) came at 3.45 s, so
  // the deal is over and the offer has gone with it.
  advance(1.5f);
  EXPECT_EQ(duboOffer(layer), 0);
  EXPECT_FALSE(menuChild(layer, BaseGameLayer::kTagStart)->isVisible());
}

// Ten looks 0.4 s apart, from 0 to 3.6 s, fall into all three stretches where 4, 3 or 2 would
// otherwise be offered.
TEST_F(DealTest, AfterAnOpenCardsStartNoDuboIsOffered) {
  BaseGameLayer* layer = addLayer();
  layer->mingpaiCallback(nullptr);
  layer->onRoomEnter(seating(0, 5));
  EXPECT_EQ(layer->getBet(), 75);
  layer->onBeginGame(deal(seventeenCards()));
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(duboOffer(layer), 0);
    advance(0.4f);
  }
}

TEST_F(DealTest, TakingTheOfferSendsItsValueAndTheEchoMultiplies) {
  BaseGameLayer* layer = addLayer();
  layer->onRoomEnter(seating(2, 1));
  layer->onBeginGame(deal(seventeenCards()));
  // One second lies between 0.92 and 2.3, so the offer on the button is 3.
  advance(1.f);
  ASSERT_EQ(duboOffer(layer), 3);
  const std::size_t sentBefore = sentRoom().size();
  layer->duboCallback(menuChild(layer, BaseGameLayer::kTagDubo));
  const auto sent = sentRoom();
  ASSERT_EQ(sent.size(), sentBefore + 1);
  ASSERT_EQ(sent.back().messagetype(), RMessageWrapper::RDubo);
  EXPECT_EQ(sent.back().duborequest().dubo(), 3);
  EXPECT_EQ(sent.back().duborequest().tableid(), 17);
  // Seat 2 was chosen so that a position left at its default of 0 would be noticed.
  EXPECT_EQ(sent.back().duborequest().positionid(), 2);
  EXPECT_EQ(duboOffer(layer), 0);
  // The total of 3 s crosses the 2.3 s mark, where an offer not yet taken would have changed to 2.
  advance(2.f);
  EXPECT_EQ(duboOffer(layer), 0);  // taken once, not offered again in this hand

  protocol::RDuboResult echo;
  echo.set_dubo(3);
  layer->onDuboResult(echo);
  // The seat brought multiplier 1, so the echo of 3 gives 15 x 3 = 45.
  EXPECT_EQ(layer->getBet(), 45);
  EXPECT_EQ(childrenOf<BetSprite>(layer).size(), 1u);
  EXPECT_EQ(childrenOf<BetSprite>(layer)[0]->getMultiplier(), 3);
  EXPECT_EQ(childrenOf<BetSprite>(layer)[0]->getLocalZOrder(), 4);
}

// Both ways in are tried, the multiplier that comes with the seat and the later echo. Multiplying
// by either value would leave the bet at 0 or below.
TEST_F(DealTest, AMultiplierBelowOneIsRefusedAndChangesNothing) {
  BaseGameLayer* layer = addLayer();
  layer->onRoomEnter(seating(0, 0));  // a seat without its multiplier
  EXPECT_EQ(layer->getBet(), 15);
  protocol::RDuboResult echo;
  echo.set_dubo(-2);
  layer->onDuboResult(echo);
  EXPECT_EQ(layer->getBet(), 15);
  EXPECT_TRUE(childrenOf<BetSprite>(layer).empty());
  // One line is for the 0 in the seating message and one for the -2 in the echo.
  EXPECT_EQ(logCount("open-hand multiplier"), 2u);
}

// --- the deal check -------------------------------------------------------------------------

TEST_F(DealTest, TheDealCheckRefusesABadHandAndLeavesTheTable) {
  struct Case {
    const char* name;
    std::vector<int> cards;
    const char* error;
    int badIndex;  // -1: no "card error at" line
  };
  // The replaced values keep the count at 17, so these hands can only fail on their numbers. The
  // bad places 4, 9 and 16 lie at the start, in the middle and at the very end.
  std::vector<int> withZero = seventeenCards();
  withZero[4] = 0;
  std::vector<int> with55 = seventeenCards();
  with55[16] = 55;
  std::vector<int> twice = seventeenCards();
  // The reported index is 9, the second appearance of the card, and not 2, where it first stands.
  twice[9] = twice[2];
  std::vector<int> eighteen = seventeenCards();
  // Card 1 is not in the fixture's hand, so it is neither out of range nor a repeat; only the
  // count is wrong.
  eighteen.push_back(1);
  std::vector<int> sixteen = seventeenCards();
  sixteen.pop_back();
  const Case cases[] = {
      {"16 cards", sixteen, "invalid card size", -1},
      {"18 cards", eighteen, "invalid card size", -1},
      {"no cards", {}, "invalid card size", -1},
      {"a 0", withZero, "invalid card number", 4},
      {"a 55", with55, "invalid card number", 16},
      {"a card twice", twice, "invalid card number", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tencent::MtaServiceCC::clearRecordedCalls();
    clearLog();
    // Quits add up over the cases, so each one is measured as a difference. The recorded
    // exceptions are cleared instead, which is why they can be compared with a list of one.
    const int quitsBefore = roomQuits();
    BaseGameLayer* layer = addLayer();
    layer->onRoomEnter(seating(0, 1));
    layer->onBeginGame(deal(c.cards));
    EXPECT_EQ(cardExceptions(), std::vector<std::string>{c.error});
    EXPECT_EQ(roomQuits(), quitsBefore + 1);
    if (c.badIndex >= 0) {
      EXPECT_TRUE(logContains("card error at " + std::to_string(c.badIndex)));
    } else {
      EXPECT_FALSE(logContains("card error at"));
    }
    // Nothing of a refused hand may remain: no sprite, no card in the hand and no playing state.
    EXPECT_EQ(layer->getCardNode()->getChildrenCount(), 0u);
    EXPECT_EQ(layer->getHand().getCardCount(), 0);
    EXPECT_FALSE(layer->isPlaying());
    EXPECT_STREQ(layer->getLossText(), "牌局数据有误，请重新进入游戏场！");
  }
}

}  // namespace
