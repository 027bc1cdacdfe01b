// The classic layer: the own hand's layout, the bottom cards, turns with the play, hint and
// pass buttons checked by the classic rules, every seat's play or pass, and the reconnection.
// Seat 0 is the own seat, seat 1 the male right player, seat 2 the female left player; the own
// hand is the fixture's seventeen cards. Positions for the 1024 x 768 visible area: the hand's
// base is trunc(1024 - 110) - 20 = 894, so 17 or fewer cards stand (894 - 126) / 16 = 48 apart.
#include "table/NormalGameLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameUtils.h"
#include "rules/CardPhase.h"
#include "table/CardShowSprite.h"
#include "table/ClockSprite.h"
#include "tests/table/layers/TableFixture.h"

namespace {

using protocol::RMessageWrapper;
using protocol::RReconnectResult;

// Each test drives a fresh layer through its public callbacks, as the server or a button press
// would, and then looks nodes up by tag. A null lookup is therefore a result in itself: it shows
// that a button, clock, row or marker is not on the table.
class NormalGameLayerTest : public table_test::TableTest {
 protected:
  void SetUp() override {
    // The base fixture is set up before the rule library's state is touched. Without the two
    // resets below, a hint test could start in the middle of a cycle left by the test that ran
    // before it.
    TableTest::SetUp();
    // The hints cycle through process-wide state; every test starts afresh.
    CardPhase::counted = 0;
    CardPhase::lastothervaluecards.clear();
  }

  // Returns the slots of the raised cards in ascending order, which is why callers sort a
  // candidate before comparing. It scans 20 slots, the landlord's 17 + 3 cards, and skips the
  // empty ones, since a played card leaves its slot null instead of moving the others up.
  static std::vector<int> pulledSlots(const BaseGameLayer* layer) {
    std::vector<int> slots;
    for (int slot = 0; slot < 20; ++slot) {
      const CardSprite* card = ownCard(layer, slot);
      if (card != nullptr && card->isPulled()) slots.push_back(slot);
    }
    return slots;
  }

  // The row's tag is the base plus the position, so each position has its own. The result is null
  // when nothing lies in front of that seat; several tests rely on this to see that a row was
  // cleared.
  static CardShowSprite* row(const BaseGameLayer* layer, EPosition position) {
    return dynamic_cast<CardShowSprite*>(
        layer->getChildByTag(BaseGameLayer::kTagRowBase + position));
  }

  // A missing counter, or a node of another type under the tag, gives an empty text. The
  // comparison then fails with a readable message instead of crashing on a null pointer.
  static std::string counterText(const BaseGameLayer* layer, int tag) {
    auto* counter = dynamic_cast<engine::LabelAtlas*>(layer->getChildByTag(tag));
    return counter != nullptr ? counter->getString() : "";
  }

  /// A hand at seat 0 with the landlord fixed at `landlord` and its first turn given.
  NormalGameLayer* playingAt(int landlord) {
    // The order follows a real hand: deal, landlord result, pause, first lead. The 2.5 seconds let
    // the landlord's raised bottom cards come down before the turn begins. With landlord 0 the own
    // hand holds 20 cards from here on, otherwise it stays at 17, and the counts expected in the
    // tests depend on that.
    NormalGameLayer* layer = dealtLayer(0, seventeenCards());
    layer->onRobEndResult(landlordFixed(landlord, {1, 2, 3}, 1));
    advance(2.5f);
    protocol::RDizhuChupai lead;
    lead.set_positionid(landlord);
    layer->onDizhuchupai(lead);
    return layer;
  }

  static RReconnectResult reconnect(RReconnectResult::RReconnectResultType type,
                                    const std::vector<int>& cards) {
    return reconnectResult(type, cards);
  }
};

// --- the own hand ---------------------------------------------------------------------------

TEST_F(NormalGameLayerTest, AfterAPlayTheHandStandsCentred) {
  struct Case {
    int played;  // cards played from the top of the sorted hand
    float first;
    // Both cases share one centre. For 16 cards it is 203 + 43 * 7.5 = 525.5, for 15 cards 224.5 +
    // 43 * 7 = 525.5, so removing a card shifts the first position by half a step and the row
    // shrinks evenly from both ends.
    float step;
  };
  // 16 cards (even): s' = 48 - 5 = 43, first slot 0: x = 203 + 43 i. 15 (odd): first slot 0
  // plus half a step: 224.5 + 43 i.
  for (const Case c : {Case{1, 203.f, 43.f}, Case{2, 224.5f, 43.f}}) {
    SCOPED_TRACE(c.played);
    NormalGameLayer* layer = playingAt(1);  // the own hand keeps its 17 cards
    std::vector<int> ids;
    // The ids are read before the play, because the result handler empties these slots.
    for (int slot = 0; slot < c.played; ++slot) ids.push_back(layer->getHand().getCard(slot));
    layer->onCardActionResult(play(0, ids, c.played == 1 ? 13 : 12, 17 - c.played, true));
    const std::vector<int> order = layer->getHand().getSortedSlots();
    ASSERT_EQ(order.size(), static_cast<std::size_t>(17 - c.played));
    // The index i is the place in the sorted row, while order[i] is the storage slot. Position and
    // drawing order follow the first, and the card is found by the second.
    for (std::size_t i = 0; i < order.size(); ++i) {
      CardSprite* card = ownCard(layer, order[i]);
      ASSERT_NE(card, nullptr);
      EXPECT_FLOAT_EQ(card->getPositionX(), c.first + c.step * static_cast<float>(i)) << i;
      // The drawing order rises with the place in the row, so each card overlaps its left
      // neighbour. A tie or a reversed order would hide the card corners.
      EXPECT_EQ(card->getLocalZOrder(), 800 + static_cast<int>(i));
      // The target must agree with the position once the layout is done; a stale target would mean
      // that the card still has a move recorded to its old place.
      EXPECT_EQ(card->getTargetPosition(), card->getPosition());
      EXPECT_TRUE(card->getCanSelect());
    }
  }
}

TEST_F(NormalGameLayerTest, TheOwnLandlordsBottomCardsJoinRaisedAndComeDown) {
  NormalGameLayer* layer = dealtLayer(0, seventeenCards());
  // The ids 27 and 8 come after the first three and must not reach the hand: 17 + 3 gives 20
  // cards, and slot 20 stays empty.
  layer->onRobEndResult(landlordFixed(0, {1, 14, 53, 27, 8}, 1));  // five listed: three are read
  EXPECT_EQ(layer->getHand().getCardCount(), 20);
  EXPECT_EQ(layer->getHand().getCard(17), 1);
  EXPECT_EQ(layer->getHand().getCard(18), 14);
  EXPECT_EQ(layer->getHand().getCard(19), 53);
  // The new cards take slots 17 to 19 in the order of the message. While raised they stand at 151,
  // 20 above the row's 131, and cannot be selected, so the player cannot pick them before they
  // have come down.
  for (int slot = 17; slot < 20; ++slot) {
    CardSprite* card = ownCard(layer, slot);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isPulled());
    EXPECT_FALSE(card->getCanSelect());
    EXPECT_FLOAT_EQ(card->getPositionY(), 151.f);
  }
  EXPECT_EQ(ownCard(layer, 20), nullptr);
  // 20 cards left-aligned: 183 + i (894 - 126) / 19. The small joker leads the sorted hand.
  const float step = 768.f / 19.f;
  // Slot 19 was filled last but is drawn first, since the slot number only says where a card is
  // stored. The 20 cards span the same 768 as 17 cards do at 48 apart, so the last one stands at
  // 183 + 768 = 951.
  EXPECT_FLOAT_EQ(ownCard(layer, 19)->getPositionX(), 183.f);
  EXPECT_EQ(ownCard(layer, 19)->getLocalZOrder(), 800);
  const std::vector<int> order = layer->getHand().getSortedSlots();
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_FLOAT_EQ(ownCard(layer, order[i])->getPositionX(), 183.f + step * static_cast<float>(i))
        << i;
  }
  // By 2.15 seconds the cards must be down and selectable again. The check covers all three
  // properties, because a card that is lowered but still marked as pulled would be taken for part
  // of the player's selection.
  advance(2.15f);
  for (int slot = 17; slot < 20; ++slot) {
    CardSprite* card = ownCard(layer, slot);
    EXPECT_FALSE(card->isPulled());
    EXPECT_TRUE(card->getCanSelect());
    EXPECT_FLOAT_EQ(card->getPositionY(), 131.f);
  }
}

TEST_F(NormalGameLayerTest, AnOpponentLandlordTakesThreeBacks) {
  NormalGameLayer* layer = dealtLayer(0, seventeenCards());
  layer->onRobEndResult(landlordFixed(1, {1, 14, 53}, 1));
  EXPECT_EQ(layer->getHand().getCardCount(), 17);
  // The right seat goes from 17 to 17 + 3 = 20 backs, tagged 600 to 619 without a gap. The faces
  // of the bottom cards do not enter the own hand, which keeps its 17.
  EXPECT_EQ(layer->getXiajiaNode()->getChildrenCount(), 20u);
  for (int k = 0; k < 20; ++k)
    EXPECT_NE(layer->getXiajiaNode()->getChildByTag(600 + k), nullptr) << k;
  EXPECT_EQ(counterText(layer, BaseGameLayer::kTagCounterXiajia), "20");
}

// --- turns ----------------------------------------------------------------------------------

TEST_F(NormalGameLayerTest, AFreeLeadOffersOnlyThePlayButton) {
  NormalGameLayer* layer = playingAt(0);
  auto* clock = dynamic_cast<ClockSprite*>(layer->getChildByTag(BaseGameLayer::kTagClock));
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->getPosition(), engine::Vec2(427.f, 280.f));
  EXPECT_EQ(clock->getLocalZOrder(), 5);
  auto* chu = dynamic_cast<engine::MenuItemSprite*>(menuChild(layer, BaseGameLayer::kTagChu));
  ASSERT_NE(chu, nullptr);
  EXPECT_EQ(chu->getPosition(), engine::Vec2(557.f, 275.f));
  EXPECT_TRUE(shows(chu->getNormalImage(), "gameb_chupai.png"));
  EXPECT_TRUE(shows(chu->getSelectedImage(), "gameb_chupai_hover.png"));
  EXPECT_TRUE(shows(chu->getDisabledImage(), "gameb_chupai_disable.png"));
  EXPECT_TRUE(chu->isEnabled());
  // On a free lead there is nothing to beat, so a hint has no play to answer, and a pass would
  // leave the table without a lead.
  EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagPass), nullptr);
  EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagTishi), nullptr);
  // The two numbers are the seat and whether it leads freely. A turn that has to beat a play logs
  // 0 as the second one.
  EXPECT_TRUE(logContains("doCardAction 0 1"));
}

TEST_F(NormalGameLayerTest, FollowingOffersHintPlayAndPass) {
  NormalGameLayer* layer = playingAt(2);
  // Turns run 0, 1, 2 and back to 0, so a play from seat 2 hands the turn to the own seat. The
  // landlord's 20 cards become 19.
  layer->onCardActionResult(play(2, {16}, 13, 19, true));  // the left landlord leads a 3
  ASSERT_NE(row(layer, kPosShangjia), nullptr);
  engine::Node* hint = menuChild(layer, BaseGameLayer::kTagTishi);
  engine::Node* chu = menuChild(layer, BaseGameLayer::kTagChu);
  engine::Node* pass = menuChild(layer, BaseGameLayer::kTagPass);
  ASSERT_NE(hint, nullptr);
  ASSERT_NE(chu, nullptr);
  ASSERT_NE(pass, nullptr);
  // The hint takes the place that the play button has on a free lead, and the play button moves
  // right to 727. Code that finds a button by its position would therefore hit the wrong one; the
  // tag is what identifies it.
  EXPECT_EQ(hint->getPosition(), engine::Vec2(557.f, 275.f));
  EXPECT_EQ(chu->getPosition(), engine::Vec2(727.f, 275.f));
  EXPECT_EQ(pass->getPosition(), engine::Vec2(297.f, 275.f));
  EXPECT_TRUE(static_cast<engine::MenuItem*>(chu)->isEnabled());
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagNoOverCard), nullptr);
  EXPECT_TRUE(logContains("getTipOverCards 0"));
}

TEST_F(NormalGameLayerTest, NothingThatBeatsDisablesThePlayAndTheHintPasses) {
  NormalGameLayer* layer = playingAt(2);
  // No card combination beats both jokers together, so the outcome does not depend on what the own
  // hand holds.
  layer->onCardActionResult(play(2, {53, 54}, 7, 18, true));  // a rocket
  auto* chu = dynamic_cast<engine::MenuItem*>(menuChild(layer, BaseGameLayer::kTagChu));
  ASSERT_NE(chu, nullptr);
  EXPECT_FALSE(chu->isEnabled());
  engine::Node* tip = layer->getChildByTag(BaseGameLayer::kTagNoOverCard);
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(shows(tip, "noovercard.png"));
  EXPECT_EQ(tip->getPosition(), engine::Vec2(512.f, 110.f));
  EXPECT_EQ(tip->getLocalZOrder(), 880);
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagPass), nullptr);

  // Counting from here keeps requests sent while the table was set up out of the result. With no
  // candidate to raise, the hint press itself sends the pass, exactly one request.
  const std::size_t sentBefore = sentRoom().size();
  layer->tishiCallback(nullptr);
  const auto sent = sentRoom();
  ASSERT_EQ(sent.size(), sentBefore + 1);
  EXPECT_EQ(sent.back().cardrequest().cardrequesttype(),
            protocol::RCardRequest_RCardRequestType_CARD_PASS);
}

TEST_F(NormalGameLayerTest, TheHintStepsThroughTheCandidatesAndWraps) {
  NormalGameLayer* layer = playingAt(2);
  layer->onCardActionResult(play(2, {16}, 13, 19, true));
  // The candidates come from the rules library; the layer shows them one per press.
  std::vector<std::vector<int>> candidates;
  CardPhase::getAllOverCards(layer->getHand().getSlots(), std::vector<int>{16}, candidates);
  // The direct library call above uses the same process-wide state as the hint button. Resetting
  // it makes the layer's first press start at candidate 0.
  CardPhase::counted = 0;
  CardPhase::lastothervaluecards.clear();
  // With fewer candidates the loop would hardly tell stepping from repeating the same hint.
  ASSERT_GE(candidates.size(), 3u);
  // The bound is inclusive on purpose, for one press more than there are candidates. With three
  // candidates the presses 0, 1, 2, 3 expect the candidates 0, 1, 2, 0, and the last press proves
  // the wrap.
  for (std::size_t press = 0; press <= candidates.size(); ++press) {
    SCOPED_TRACE(press);
    layer->tishiCallback(nullptr);
    advance(0.1f);
    // A candidate lists slots, not card ids, so it can be compared with the raised slots directly.
    // Equality also proves that the cards of the previous hint went down again; otherwise the
    // raised set would grow with each press.
    std::vector<int> expected = candidates[press % candidates.size()];
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(pulledSlots(layer), expected);
  }
  EXPECT_TRUE(logContains("tishiCallback over "));
}

TEST_F(NormalGameLayerTest, AValidSelectionIsSentAnInvalidOneShowsNoRules) {
  NormalGameLayer* layer = playingAt(0);
  // Slots 0 and 1 hold the 2 and the ace of spades: no pattern.
  ownCard(layer, 0)->setPulled(true, false);
  ownCard(layer, 1)->setPulled(true, false);
  const std::size_t sentBefore = sentRoom().size();
  // The callback takes the raised cards as the selection. A refused one is never sent, and the
  // buttons and the clock stay, so the player can choose again within the same turn.
  layer->chuCallback(nullptr);
  EXPECT_EQ(sentRoom().size(), sentBefore);
  engine::Node* tip = layer->getChildByTag(BaseGameLayer::kTagNoRules);
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(shows(tip, "norules.png"));
  EXPECT_EQ(tip->getPosition(), engine::Vec2(512.f, 110.f));
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagChu), nullptr);
  EXPECT_NE(layer->getChildByTag(BaseGameLayer::kTagClock), nullptr);
  // The message removes itself; 2.6 seconds is enough for it to be gone.
  advance(2.6f);
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagNoRules), nullptr);

  // The 6s of spades and hearts (slots 9 and 10) are a pair.
  ownCard(layer, 0)->setPulled(false, false);
  ownCard(layer, 1)->setPulled(false, false);
  ownCard(layer, 9)->setPulled(true, false);
  ownCard(layer, 10)->setPulled(true, false);
  layer->chuCallback(nullptr);
  const auto sent = sentRoom();
  ASSERT_EQ(sent.size(), sentBefore + 1);
  const protocol::RCardRequest& request = sent.back().cardrequest();
  EXPECT_EQ(request.cardrequesttype(), protocol::RCardRequest_RCardRequestType_CARD_CHU);
  // The request carries card ids in slot order, not slot numbers: slots 9 and 10 become 45 and 32.
  EXPECT_EQ(std::vector<int>(request.cardchu().card().begin(), request.cardchu().card().end()),
            (std::vector<int>{45, 32}));
  // The buttons and the clock go as soon as the request is sent, before any answer, so the same
  // turn offers no second press.
  EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagChu), nullptr);
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagClock), nullptr);
  EXPECT_EQ(layer->getHand().getCardCount(), 20);  // the cards stay until the server's answer
}

TEST_F(NormalGameLayerTest, AFollowMustBeatTheLastPlay) {
  NormalGameLayer* layer = playingAt(2);
  layer->onCardActionResult(play(2, {37}, 13, 19, true));  // the left seat leads a jack
  // A single 4 is a valid pattern and could lead. It is refused here only because it does not beat
  // the jack, and the player sees the same message as for an invalid pattern.
  ownCard(layer, 13)->setPulled(true, false);              // a 4: too low
  const std::size_t sentBefore = sentRoom().size();
  layer->chuCallback(nullptr);
  EXPECT_EQ(sentRoom().size(), sentBefore);
  EXPECT_NE(layer->getChildByTag(BaseGameLayer::kTagNoRules), nullptr);
  // Lowering the 4 leaves the king as the only raised card; together the two would form no pattern
  // and be refused for another reason.
  ownCard(layer, 13)->setPulled(false, false);
  ownCard(layer, 2)->setPulled(true, false);  // the king
  layer->chuCallback(nullptr);
  ASSERT_EQ(sentRoom().size(), sentBefore + 1);
  EXPECT_EQ(sentRoom().back().cardrequest().cardchu().card(0), 52);
}

// --- showing plays and passes ---------------------------------------------------------------

TEST_F(NormalGameLayerTest, TheOwnPlayLeavesTheHandAsARowAndTheNextSeatIsAsked) {
  NormalGameLayer* layer = playingAt(0);
  const std::size_t effectsBefore = playedEffects().size();
  // The server's answer, not the button press, takes cards out of the hand: 20 - 2 = 18, with
  // slots 9 and 10 left empty. The test never presses the play button, so the layer must accept a
  // result without an earlier request of its own.
  layer->onCardActionResult(play(0, {45, 32}, 12, 18, true));
  EXPECT_EQ(layer->getHand().getCardCount(), 18);
  EXPECT_EQ(ownCard(layer, 9), nullptr);
  EXPECT_EQ(ownCard(layer, 10), nullptr);
  CardShowSprite* own = row(layer, kPosSelf);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->getCards(), (std::vector<int>{45, 32}));
  EXPECT_EQ(own->getSeat(), kPosSelf);
  EXPECT_EQ(own->getLocalZOrder(), 11);
  // Comparing the whole list, not just searching it, shows that the play makes exactly one sound.
  EXPECT_EQ(effectsSince(effectsBefore), std::vector<std::string>{"Man_dui6.mp3"});
  EXPECT_TRUE(logContains("所有的牌归位"));
  // The right seat's turn.
  auto* clock = dynamic_cast<ClockSprite*>(layer->getChildByTag(BaseGameLayer::kTagClock));
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->getPosition(), engine::Vec2(784.f, 404.f));
  EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagChu), nullptr);
}

TEST_F(NormalGameLayerTest, AnOwnPlayThatEndsTheHandGivesNoTurnAndKeepsTheRow) {
  NormalGameLayer* layer = playingAt(0);
  const float before = ownCard(layer, 16)->getPositionX();
  // The last argument marks the end of the hand. The layer still holds 19 cards, so it is this
  // flag and not an empty hand that stops the next turn and the new layout.
  layer->onCardActionResult(play(0, {41}, 13, 19, true, true));
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagClock), nullptr);
  EXPECT_FLOAT_EQ(ownCard(layer, 16)->getPositionX(), before);  // not laid out again
}

TEST_F(NormalGameLayerTest, AnotherSeatsPlayShowsItsRowAndItsCountFromTheServer) {
  NormalGameLayer* layer = playingAt(1);
  layer->onCardActionResult(play(1, {3, 4, 5, 6, 7}, 5, 15, true));
  CardShowSprite* right = row(layer, kPosXiajia);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->getCards(), (std::vector<int>{3, 4, 5, 6, 7}));
  // The same sprite type can also show leftover cards, so the row must be marked as a play.
  EXPECT_FALSE(right->isLeftover());
  EXPECT_EQ(layer->getLastPlays().getXiajia(), (std::vector<int>{3, 4, 5, 6, 7}));
  // The landlord held 20; the server says 15 are left.
  EXPECT_EQ(counterText(layer, BaseGameLayer::kTagCounterXiajia), "15");
  // The counter's text and the number of backs are kept separately and must be changed together:
  // 20 - 5 = 15 for both.
  EXPECT_EQ(layer->getXiajiaNode()->getChildrenCount(), 15u);
  EXPECT_TRUE(logContains("m_vLastCardsXiajia size 5"));
  EXPECT_TRUE(shows(layer->getChildByTag(BaseGameLayer::kTagMarkerXiajia), "a_shunzi.png"));
  // The left seat follows.
  auto* clock = dynamic_cast<ClockSprite*>(layer->getChildByTag(BaseGameLayer::kTagClock));
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->getPosition(), engine::Vec2(240.f, 404.f));
}

TEST_F(NormalGameLayerTest, AfterThePreviousSeatPassedTheOwnTurnBeatsTheNextSeatsPlay) {
  NormalGameLayer* layer = playingAt(1);
  layer->onCardActionResult(play(1, {3}, 13, 19, true));  // the right seat leads a 3
  layer->onCardActionResult(play(2, {}, 0, 17));          // the left seat passes
  // A pass is stored as an empty play. The left seat's is empty, so the cards to beat come from
  // the right seat, one turn further back.
  EXPECT_EQ(layer->getLastPlays().getCardsToBeat(), std::vector<int>{3});
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagPass), nullptr);  // a follow: the pass is offered
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagTishi), nullptr);
  EXPECT_TRUE(shows(layer->getChildByTag(BaseGameLayer::kTagMarkerShangjia), "a_buchu.png"));
}

TEST_F(NormalGameLayerTest, AfterBothOthersPassedTheOwnTurnIsAFreeLead) {
  NormalGameLayer* layer = playingAt(0);
  layer->onCardActionResult(play(0, {29}, 13, 16, true));  // the own 3 of hearts leads
  layer->onCardActionResult(play(1, {}, 0, 17));
  layer->onCardActionResult(play(2, {}, 0, 17));
  // Only the other two seats count here. The own 3 is still the last real play on the table, but
  // nobody has to beat their own cards.
  EXPECT_TRUE(layer->getLastPlays().isFreeLead());
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagChu), nullptr);
  EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagPass), nullptr);
  EXPECT_EQ(row(layer, kPosSelf), nullptr);  // the own lead clears the rows
  // Any valid pattern may lead: a single 4.
  ownCard(layer, 14)->setPulled(true, false);
  const std::size_t sentBefore = sentRoom().size();
  layer->chuCallback(nullptr);
  EXPECT_EQ(sentRoom().size(), sentBefore + 1);
}

TEST_F(NormalGameLayerTest, AnActionClearsTheMarkersOfTheActingSeatAndTheOneBefore) {
  NormalGameLayer* layer = playingAt(1);
  // Called directly with no cards, this puts a marker on a seat without changing the turn, so all
  // three can be present at once.
  layer->checkCardType(0, {}, 0, false, 0);  // markers on all three seats
  layer->checkCardType(1, {}, 0, false, 0);
  layer->checkCardType(2, {}, 0, false, 0);
  // The right seat ends the hand (nobody's turn follows): its 436 and the own 434 go.
  layer->onCardActionResult(play(1, {3}, 13, 19, true, true));
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagMarkerSelf), nullptr);
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagMarkerXiajia), nullptr);
  EXPECT_NE(layer->getChildByTag(BaseGameLayer::kTagMarkerShangjia), nullptr);
}

TEST_F(NormalGameLayerTest, APlayWithASeatOutsideZeroToTwoIsDropped) {
  NormalGameLayer* layer = playingAt(0);
  // The log is emptied first, so the line found below must come from this call. The unchanged
  // button and clock show that the result was dropped before the current turn was taken down.
  clearLog();
  layer->onCardActionResult(play(3, {3}, 13, 0, true));
  EXPECT_TRUE(logContains("onCardActionResult: seat 3 outside 0..2, dropped"));
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagChu), nullptr);  // still the own lead
  EXPECT_NE(layer->getChildByTag(BaseGameLayer::kTagClock), nullptr);
}

// --- reconnection ---------------------------------------------------------------------------

TEST_F(NormalGameLayerTest, AReconnectionRestoresTheTableTheHandAndTheMultiplier) {
  NormalGameLayer* layer = addLayer();
  // Starting first puts the layer into its waiting state, so the test can see the reconnection
  // leave it. The recorded calls are then cleared to keep those made by the start out of the later
  // searches.
  layer->startCallback(nullptr);
  table_test::partCalls().clear();
  std::vector<int> cards = seventeenCards();
  cards.push_back(1);
  cards.push_back(2);
  RReconnectResult result = reconnect(RReconnectResult::TABLEROBBED, cards);
  result.set_dubo(2);
  result.set_jiabei(false);
  result.set_dipaibet(3);
  result.set_dzpositionid(0);
  result.set_waitactionpositionid(0);
  // The bottom cards are listed for display only. The hand must stay at the 19 cards of the
  // message; adding these three again would give 22.
  for (int id : {1, 2, 3}) result.mutable_dipai()->add_card(id);
  layer->onReconnectResult(result);

  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagRunner), nullptr);
  EXPECT_TRUE(layer->isPlaying());
  EXPECT_EQ(layer->getTableId(), 21);
  EXPECT_EQ(layer->getOwnSeat(), 0);
  // Step by step: 2 * 15 = 30, times the bottom cards' 3 is 90, and the own landlord doubles it to
  // 180.
  EXPECT_EQ(layer->getBet(), 180);  // 2 x 15 x 3, and x 2 for the own landlord
  engine::Node* badge = layer->getChildByTag(BaseGameLayer::kTagBottomBadge);
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(childrenOf<engine::Label>(badge)[0]->getString(), "3");
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagTicket), nullptr);
  EXPECT_EQ(layer->getHand().getCardCount(), 19);
  EXPECT_EQ(layer->getCardNode()->getChildrenCount(), 19u);
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagSelf)->getName(), "self 1 landlord 1");
  EXPECT_EQ(layer->getChildByName("cloud"), nullptr);
  EXPECT_TRUE(logContains("pAvatarMenuShangjia add avatar"));
  EXPECT_TRUE(logContains("pAvatarMenuXiajia add avatar"));
  EXPECT_EQ(layer->getDizhuPosition(), 0);
  EXPECT_EQ(counterText(layer, BaseGameLayer::kTagCounterShangjia), "17");
  EXPECT_EQ(layer->getShangjiaNode()->getChildrenCount(), 17u);
  const auto& calls = table_test::partCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "bar doPlaying"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "createOtherPlayer 1 right"), calls.end());
  EXPECT_EQ(layer->getPlayerNode()->getChildrenCount(), 0u);  // emptied after the players came
  EXPECT_FALSE(layer->isMale(2));
  // No play yet: the landlord (the own seat) leads.
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagChu), nullptr);
  EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagPass), nullptr);
}

TEST_F(NormalGameLayerTest, AReconnectionWithTheOwnDoubleStartsFromThirty) {
  NormalGameLayer* layer = addLayer();
  RReconnectResult result = reconnect(RReconnectResult::TABLEROBBED, seventeenCards());
  result.set_dubo(4);
  result.set_jiabei(true);
  result.set_dipaibet(2);
  result.set_dzpositionid(1);
  layer->onReconnectResult(result);
  // With the own double the start is 30 instead of 15: 4 * 30 * 2 = 240. Seat 1 is the landlord,
  // so the further doubling for an own landlord does not apply.
  EXPECT_EQ(layer->getBet(), 240);
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagClock), nullptr);  // no waiting seat named
}

TEST_F(NormalGameLayerTest, AReconnectionDuringTheCallingAsksTheWaitingSeat) {
  struct Case {
    const char* name;
    bool lastRob;
    // Presence and value are separate because the message field is optional: absent, present but
    // false, and true are three different inputs. Only true turns the left seat's answer into a
    // rob; the other two show it as a call.
    bool hasCalledField;
    bool hasCalledValue;
    const char* picture;  // the left seat's marker
    bool ownAsked;
  };
  const Case cases[] = {
      {"no answer yet: seat 0 is asked", false, false, false, nullptr, true},
      {"a rob after a call", true, true, true, "a_qiangdizhu.png", true},
      {"a call: the field is there but false", true, true, false, "a_jiaodizhu.png", true},
      {"a call: no field", true, false, false, "a_jiaodizhu.png", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NormalGameLayer* layer = addLayer();
    RReconnectResult result = reconnect(RReconnectResult::TABLENOROB, seventeenCards());
    result.set_waitactionpositionid(0);
    if (c.lastRob) {
      result.mutable_lastrobaction()->set_positionid(2);
      result.mutable_lastrobaction()->set_rob(true);
    }
    // The setter runs only when the case wants the field, since even setting it to false makes it
    // present.
    if (c.hasCalledField) result.set_hasjiaodizhu(c.hasCalledValue);
    layer->onReconnectResult(result);
    EXPECT_EQ(layer->isJiaodizhu(), c.hasCalledField && c.hasCalledValue);
    engine::Node* left = layer->getChildByTag(BaseGameLayer::kTagMarkerShangjia);
    if (c.picture == nullptr) {
      EXPECT_EQ(left, nullptr);
    } else {
      ASSERT_NE(left, nullptr);
      EXPECT_TRUE(shows(left, c.picture));
    }
    // Comparing presence with the expectation covers both outcomes in one line, whichever the case
    // asks for.
    EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagRobYes) != nullptr, c.ownAsked);
  }
  // Without a waiting seat nothing is asked.
  NormalGameLayer* layer = addLayer();
  layer->onReconnectResult(reconnect(RReconnectResult::TABLENOROB, seventeenCards()));
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagClock), nullptr);
}

TEST_F(NormalGameLayerTest, AfterAReconnectionTheWaitingSeatLeadsWhenBothLastPlaysAreEmpty) {
  NormalGameLayer* layer = addLayer();
  RReconnectResult result = reconnect(RReconnectResult::TABLEROBBED, seventeenCards());
  result.set_dzpositionid(1);
  result.set_waitactionpositionid(0);
  // Naming a seat without adding cards is how a pass looks in this message. Two of them in a row
  // leave nothing to beat, so seat 0 leads although seat 1 is the landlord.
  result.mutable_lastcardaction()->set_positionid(2);      // the left seat passed
  result.mutable_lastprevcardaction()->set_positionid(1);  // after the right seat passed
  layer->onReconnectResult(result);
  EXPECT_TRUE(layer->getLastPlays().isFreeLead());
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagChu), nullptr);
  EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagPass), nullptr);
  EXPECT_TRUE(logContains("doCardAction 0 1"));
}

TEST_F(NormalGameLayerTest, AfterAReconnectionTheLastPlaysAreShownAndBeaten) {
  NormalGameLayer* layer = addLayer();
  RReconnectResult result = reconnect(RReconnectResult::TABLEROBBED, seventeenCards());
  result.set_dzpositionid(1);
  result.set_waitactionpositionid(0);
  result.mutable_lastcardaction()->set_positionid(2);  // the left seat passed ...
  // This is the older of the two actions. The result must match a live hand in which the right
  // seat plays a pair and the left seat passes: a follow with the pass button, logged with 0 as
  // its second number.
  result.mutable_lastprevcardaction()->set_positionid(1);
  for (int id : {3, 16})
    result.mutable_lastprevcardaction()->mutable_cards()->add_card(id);  // ... a pair of 3s
  layer->onReconnectResult(result);
  CardShowSprite* right = row(layer, kPosXiajia);
  ASSERT_NE(right, nullptr);  // shown because the last action was a pass
  EXPECT_EQ(right->getCards(), (std::vector<int>{3, 16}));
  EXPECT_EQ(layer->getLastPlays().getCardsToBeat(), (std::vector<int>{3, 16}));
  EXPECT_TRUE(shows(layer->getChildByTag(BaseGameLayer::kTagMarkerShangjia), "a_buchu.png"));
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagPass), nullptr);
  EXPECT_TRUE(logContains("doCardAction 0 0"));
}

TEST_F(NormalGameLayerTest, AReconnectionHandOfMoreThanTwentyOrABadIdTakesTheDealCheckPath) {
  struct Case {
    const char* name;
    std::vector<int> cards;
    const char* error;
  };
  std::vector<int> many;
  // The ids 1 to 21 are all valid and different, so only the number of cards can be at fault. The
  // other two lists have 18 and 17 cards, so they get past the size check and fail on a repeated
  // or out-of-range id.
  for (int id = 1; id <= 21; ++id) many.push_back(id);
  std::vector<int> twice = seventeenCards();
  twice.push_back(twice.front());
  std::vector<int> bad = seventeenCards();
  bad[3] = 60;
  for (const Case& c : {Case{"21 cards", many, "invalid card size"},
                        Case{"a card twice", twice, "invalid card number"},
                        Case{"a 60", bad, "invalid card number"}}) {
    SCOPED_TRACE(c.name);
    // The recorded exceptions are cleared for each case, so the exact comparison below sees one
    // entry. The room quits keep adding up and are compared with the count taken before.
    Tencent::MtaServiceCC::clearRecordedCalls();
    const int quitsBefore = roomQuits();
    NormalGameLayer* layer = addLayer();
    layer->onReconnectResult(reconnect(RReconnectResult::TABLENOROB, c.cards));
    EXPECT_EQ(cardExceptions(), std::vector<std::string>{c.error});
    EXPECT_EQ(roomQuits(), quitsBefore + 1);
    // A refused hand must leave nothing half restored: no running game, no stored cards and no
    // card sprites.
    EXPECT_FALSE(layer->isPlaying());
    EXPECT_EQ(layer->getHand().getCardCount(), 0);
    EXPECT_EQ(layer->getCardNode()->getChildrenCount(), 0u);
  }
}

TEST_F(NormalGameLayerTest, AReconnectionClampsTheBackCounts) {
  NormalGameLayer* layer = addLayer();
  RReconnectResult result = reconnect(RReconnectResult::TABLENOROB, seventeenCards());
  // Both limits are tried in one message: 25 becomes 20, the largest possible hand, and -3 becomes
  // 0. The backs are checked along with the text, because the count also decides how many sprites
  // are made.
  result.mutable_othercardleave(0)->set_cardleave(25);  // right
  result.mutable_othercardleave(1)->set_cardleave(-3);  // left
  layer->onReconnectResult(result);
  EXPECT_EQ(counterText(layer, BaseGameLayer::kTagCounterXiajia), "20");
  EXPECT_EQ(layer->getXiajiaNode()->getChildrenCount(), 20u);
  EXPECT_EQ(counterText(layer, BaseGameLayer::kTagCounterShangjia), "0");
  EXPECT_EQ(layer->getShangjiaNode()->getChildrenCount(), 0u);
}

TEST_F(NormalGameLayerTest, AReconnectionWithASeatOutsideZeroToTwoIsDropped) {
  // Each function spoils one seat in an otherwise valid message, so every seat field is tested
  // alone. A waiting seat of -1 is not the same as a missing one: the missing field is accepted
  // and asks nobody, while the value -1 rejects the whole message.
  for (auto spoil : std::vector<void (*)(RReconnectResult&)>{
           [](RReconnectResult& r) { r.set_positionid(3); },
           [](RReconnectResult& r) { r.set_waitactionpositionid(-1); },
           [](RReconnectResult& r) { r.mutable_othercardleave(0)->set_positionid(8); },
           [](RReconnectResult& r) { r.mutable_lastcardaction()->set_positionid(4); },
           [](RReconnectResult& r) {
             r.mutable_otherplayer()->mutable_player(0)->set_positionid(5);
           }}) {
    NormalGameLayer* layer = addLayer();
    RReconnectResult result = reconnect(RReconnectResult::TABLEROBBED, seventeenCards());
    spoil(result);
    clearLog();
    layer->onReconnectResult(result);
    EXPECT_TRUE(logContains("onReconnectResult: a seat outside 0..2, dropped"));
    // The message is dropped whole, even when the bad seat belongs to a single list entry. The
    // valid hand in it must not be taken over either.
    EXPECT_FALSE(layer->isPlaying());
    EXPECT_EQ(layer->getHand().getCardCount(), 0);
  }
}

}  // namespace
