// Server messages that arrive while the cards are still being dealt (auto-play switched on at
// the deal, fast partners, a redeal without a wait): the deal ends at once and the message is
// handled on a complete hand. Each case runs the same messages on a layer whose deal finished
// on its own and on one whose deal they cut short, and expects the same table from both.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "table/LaiziGameLayer.h"
#include "table/model/ServerCardType.h"
#include "tests/table/layers/TableFixture.h"

namespace {

using protocol::RMessageWrapper;

// Well inside the deal: about four of the 17 cards are out.
constexpr float kMidDealSeconds = 1.f;
constexpr float kWholeDealSeconds = 17 * BaseGameLayer::kDealStepSeconds + 0.1f;

// What the table shows of the hand: every own card sprite (slot, card, position, raised), the
// backs and counters of both opponents.
struct CardPicture {
  int slot;
  int card;
  engine::Vec2 position;
  bool pulled;
  bool operator==(const CardPicture& o) const {
    return slot == o.slot && card == o.card && position == o.position && pulled == o.pulled;
  }
};

struct TablePicture {
  std::vector<CardPicture> cards;
  std::vector<engine::Vec2> leftBacks;
  std::vector<engine::Vec2> rightBacks;
  int leftCounter = -1;
  int rightCounter = -1;
};

std::vector<engine::Vec2> backsOf(const engine::Node* container, int base) {
  std::vector<engine::Vec2> backs;
  for (int i = 0; i < 20; ++i) {
    if (const engine::Node* back = container->getChildByTag(base + i))
      backs.push_back(back->getPosition());
  }
  return backs;
}

int counterOf(const BaseGameLayer* layer, int tag) {
  const engine::Node* counter = layer->getChildByTag(tag);
  return counter != nullptr ? static_cast<int>(reinterpret_cast<intptr_t>(counter->getUserData()))
                            : -1;
}

// The plays of the cases: the spades 3..K, A, 2 (ids 40..52) and the hearts 3..6 (29..32) are
// the deal; the bottom cards are the aces of the other suits.
const std::vector<int> kBottom = {1, 14, 27};

class DealInterruptTest : public table_test::TableTest {
 protected:
  static TablePicture pictureOf(const BaseGameLayer* layer) {
    TablePicture picture;
    for (int slot = 0; slot < 20; ++slot) {
      if (const CardSprite* card = ownCard(layer, slot))
        picture.cards.push_back({slot, card->getCard(), card->getPosition(), card->isPulled()});
    }
    picture.leftBacks = backsOf(layer->getShangjiaNode(), BaseGameLayer::kTagBackShangjia);
    picture.rightBacks = backsOf(layer->getXiajiaNode(), BaseGameLayer::kTagBackXiajia);
    picture.leftCounter = counterOf(layer, BaseGameLayer::kTagCounterShangjia);
    picture.rightCounter = counterOf(layer, BaseGameLayer::kTagCounterXiajia);
    return picture;
  }

  // Every card the hand holds has its sprite showing that card, and no sprite stands for an
  // empty slot; nothing was missed or refused on the way.
  void expectConsistentHand(const BaseGameLayer* layer, int cards) {
    const OwnHand& hand = layer->getHand();
    int held = 0;
    for (int slot = 0; slot < 20; ++slot) {
      const CardSprite* card = ownCard(layer, slot);
      if (hand.existCard(slot)) {
        ++held;
        ASSERT_NE(card, nullptr) << "slot " << slot;
        EXPECT_EQ(card->getCard(), hand.getCard(slot)) << "slot " << slot;
      } else {
        EXPECT_EQ(card, nullptr) << "slot " << slot;
      }
    }
    EXPECT_EQ(held, cards);
    EXPECT_EQ(layer->getCardNode()->getChildrenCount(), static_cast<std::size_t>(cards));
    EXPECT_FALSE(layer->isDealing());
    // The hand's own misses ("can't find 3", "can't find card 3", "can't find CardSprite"); the
    // fixture's missing layout files log too and do not count.
    for (const std::string& line : logLines()) {
      const bool handMiss =
          line.rfind("can't find ", 0) == 0 && line.find("zvk") == std::string::npos;
      EXPECT_FALSE(handMiss) << line;
    }
    EXPECT_FALSE(logContains("invalid card"));
    EXPECT_TRUE(cardExceptions().empty());
    EXPECT_EQ(roomQuits(), 0);
  }

  static void expectSamePicture(const TablePicture& natural, const TablePicture& cut) {
    EXPECT_EQ(cut.cards, natural.cards);
    EXPECT_EQ(cut.leftBacks, natural.leftBacks);
    EXPECT_EQ(cut.rightBacks, natural.rightBacks);
    EXPECT_EQ(cut.leftCounter, natural.leftCounter);
    EXPECT_EQ(cut.rightCounter, natural.rightCounter);
  }

  // A seated layer (own seat 0) dealt seventeenCards(), left `seconds` into its deal.
  template <typename Layer>
  Layer* seatedAndDealt(Layer* layer, float seconds) {
    layer->onRoomEnter(seating(0, 1));
    layer->onBeginGame(deal(seventeenCards()));
    advance(seconds);
    return layer;
  }

  // Runs `messages` on a layer whose deal ended on its own and on one cut short by them, lets
  // both settle, and expects the same table; returns the cut-short layer.
  template <typename Layer, typename Create, typename Messages>
  Layer* runBoth(Create create, Messages messages) {
    Layer* natural = seatedAndDealt(create(), kWholeDealSeconds);
    Layer* cut = seatedAndDealt(create(), kMidDealSeconds);
    EXPECT_TRUE(cut->isDealing());
    EXPECT_FALSE(natural->isDealing());
    messages(natural);
    messages(cut);
    // Past the end the cut deal would have had, and past the bottom cards coming down.
    advance(kWholeDealSeconds + 2.5f);
    expectSamePicture(pictureOf(natural), pictureOf(cut));
    return cut;
  }
  NormalGameLayer* runClassic(const std::function<void(NormalGameLayer*)>& messages) {
    return runBoth<NormalGameLayer>([this] { return addLayer(); }, messages);
  }

  static protocol::RDoubleResult noDouble(int seat) {
    protocol::RDoubleResult result;
    result.set_positionid(seat);
    result.set_doubled(false);
    return result;
  }
  static protocol::RDizhuChupai landlordLeads(int seat) {
    protocol::RDizhuChupai result;
    result.set_positionid(seat);
    return result;
  }

  // Seats 0, 1 and 2 answer in turn, only `landlord` calls, and `landlord` takes kBottom (with
  // wildcard `laizi` when it is 1..13). A `landlord` outside 0..2 makes it a redeal.
  static void callsEnd(BaseGameLayer* layer, int landlord, int laizi = 0) {
    for (int seat = 0; seat < 3; ++seat) layer->onRobResult(rob(seat, seat == landlord, seat == 2));
    protocol::RRobEndResult end = landlordFixed(landlord, kBottom, 1);
    if (landlord < 0) end.set_robendtype(protocol::RRobEndResult_RRobEndType_ROB_FAIL);
    if (laizi > 0) end.set_laizi(laizi);
    layer->onRobEndResult(end);
  }
};

TEST_F(DealInterruptTest, ARobAnswerMidDealLaysTheHandOutAndAsksTheNextSeatOnly) {
  NormalGameLayer* layer =
      runClassic([](NormalGameLayer* l) { l->onRobResult(rob(0, true, false)); });
  expectConsistentHand(layer, 17);
  EXPECT_EQ(pictureOf(layer).leftCounter, 17);
  EXPECT_EQ(pictureOf(layer).rightCounter, 17);
  EXPECT_EQ(pictureOf(layer).leftBacks.size(), 17u);
  // Seat 0 answered already: the end of the deal does not ask it again.
  EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagRobYes), nullptr);
  EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagRobNo), nullptr);
  EXPECT_FALSE(menuChild(layer, BaseGameLayer::kTagDubo)->isVisible());
}

TEST_F(DealInterruptTest, TheOwnLandlordMidDealTakesTheBottomCardsIntoAWholeHand) {
  NormalGameLayer* layer = runClassic([](NormalGameLayer* l) { callsEnd(l, 0); });
  expectConsistentHand(layer, 20);
  for (int card : kBottom) EXPECT_NE(layer->getHand().findCard(card), -1) << card;
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagDouble), nullptr);
  EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagRobYes), nullptr);
}

TEST_F(DealInterruptTest, AnotherLandlordMidDealGetsTwentyBacks) {
  NormalGameLayer* layer = runClassic([](NormalGameLayer* l) { callsEnd(l, 1); });
  expectConsistentHand(layer, 17);
  // Seat 1 sits right of the own seat 0.
  EXPECT_EQ(pictureOf(layer).rightCounter, 20);
  EXPECT_EQ(pictureOf(layer).rightBacks.size(), 20u);
  EXPECT_EQ(pictureOf(layer).leftBacks.size(), 17u);
}

TEST_F(DealInterruptTest, TheLandlordsTurnAndAnOwnPlayMidDealLeaveAConsistentHand) {
  NormalGameLayer* layer = runClassic([](NormalGameLayer* l) {
    callsEnd(l, 0);
    l->onDoubleResult(noDouble(0));
    l->onDizhuchupai(landlordLeads(0));
    // The ace of spades (40) alone: the server plays it for the seat on auto-play.
    l->onCardActionResult(play(0, {40}, kServerSingle, 19, true));
  });
  expectConsistentHand(layer, 19);
  EXPECT_EQ(layer->getHand().findCard(40), -1);
  EXPECT_NE(layer->getChildByTag(BaseGameLayer::kTagRowBase + kPosSelf), nullptr);
}

TEST_F(DealInterruptTest, AnOwnTurnMidDealOffersTheHintOnAWholeHand) {
  NormalGameLayer* layer = runClassic([](NormalGameLayer* l) {
    callsEnd(l, 2);
    l->onDizhuchupai(landlordLeads(2));
    // Seat 2 (left) leads a four (4): the own seat answers next.
    l->onCardActionResult(play(2, {4}, kServerSingle, 19, true));
  });
  expectConsistentHand(layer, 17);
  ASSERT_NE(menuChild(layer, BaseGameLayer::kTagTishi), nullptr);
  layer->tishiCallback(nullptr);
  int raised = 0;
  for (const CardPicture& card : pictureOf(layer).cards) raised += card.pulled ? 1 : 0;
  EXPECT_EQ(raised, 1);
}

TEST_F(DealInterruptTest, ARedealMidDealClearsTheRunningDeal) {
  // Nobody calls while the first deal still runs, then the second deal comes at once.
  std::vector<int> second;
  for (int id = 1; id <= 17; ++id) second.push_back(id);
  NormalGameLayer* layer = runClassic([&second](NormalGameLayer* l) {
    callsEnd(l, -1);
    l->onBeginGame(deal(second));
  });
  expectConsistentHand(layer, 17);
  for (int id = 1; id <= 17; ++id) EXPECT_NE(layer->getHand().findCard(id), -1) << id;
  // The second deal ran to its end and gave the first call once.
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagRobYes), nullptr);
  EXPECT_EQ(countTag(layer->getMenu(), BaseGameLayer::kTagRobYes), 1);
  EXPECT_EQ(pictureOf(layer).leftBacks.size(), 17u);
}

TEST_F(DealInterruptTest, ANewDealMidDealReplacesTheOldOne) {
  NormalGameLayer* layer = seatedAndDealt(addLayer(), kMidDealSeconds);
  std::vector<int> second;
  for (int id = 1; id <= 17; ++id) second.push_back(id);
  layer->onBeginGame(deal(second));
  advance(kMidDealSeconds);
  EXPECT_TRUE(layer->isDealing());
  advance(kWholeDealSeconds);
  expectConsistentHand(layer, 17);
  EXPECT_EQ(pictureOf(layer).leftBacks.size(), 17u);
  EXPECT_EQ(pictureOf(layer).rightCounter, 17);
  EXPECT_EQ(logCount("sortAllCards 0"), 1u);
}

TEST_F(DealInterruptTest, TheHandsEndMidDealStopsTheDeal) {
  NormalGameLayer* layer = seatedAndDealt(addLayer(), kMidDealSeconds);
  protocol::RCardEndResult end;
  end.set_tableid(17);
  layer->onEndGame(end);
  advance(kWholeDealSeconds);
  EXPECT_FALSE(layer->isDealing());
  EXPECT_EQ(layer->getCardNode()->getChildrenCount(), 0u);
  EXPECT_FALSE(logContains("invalid card"));
  EXPECT_FALSE(menuChild(layer, BaseGameLayer::kTagDubo)->isVisible());
}

TEST_F(DealInterruptTest, AutoPlaySwitchedOnMidDealPlaysOnAWholeHand) {
  NormalGameLayer* layer = seatedAndDealt(addLayer(), 0.3f);
  layer->tuoguanCallback();
  const auto sent = sentRoom();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().messagetype(), RMessageWrapper::RRobotRequest);
  EXPECT_TRUE(sent.back().robotrequest().enter());
  // The server answers for the own seat at once, and the partners are as fast.
  callsEnd(layer, 0);
  layer->onDoubleResult(noDouble(0));
  layer->onDizhuchupai(landlordLeads(0));
  layer->onCardActionResult(play(0, {40, 29}, kServerPair, 18, true));
  advance(kWholeDealSeconds + 2.5f);
  // An ace and a three (40, 29) are no pair, but the server's word on the own play stands.
  expectConsistentHand(layer, 18);
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagCancelAuto), nullptr);
  EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagRobYes), nullptr);
}

TEST_F(DealInterruptTest, TheWildcardLayerMidDealJoinsTheBottomCardsAndPlays) {
  LaiziGameLayer* layer = runBoth<LaiziGameLayer>(
      [this] {
        LaiziGameLayer* l = LaiziGameLayer::create(table_test::kWildcardRoom);
        scene_->addChild(l);
        return l;
      },
      [](LaiziGameLayer* l) {
        callsEnd(l, 0, 7);
        l->onDizhuchupai(landlordLeads(0));
        l->onCardActionResult(play(0, {41}, kServerSingle, 19, true));
      });
  expectConsistentHand(layer, 19);
  EXPECT_EQ(layer->getHand().findCard(41), -1);
}

}  // namespace

// A card being dealt is moving, so a tap on it is refused; a card raised or set down while the
// deal runs (setPulled stops the card's own moves) must not stop the deal, which then runs to its
// end and gives the first call.
TEST_F(DealInterruptTest, RaisingTheNewestCardMidDealDoesNotStopTheDeal) {
  NormalGameLayer* layer = seatedAndDealt(addLayer(), kMidDealSeconds);
  ASSERT_TRUE(layer->isDealing());
  int newest = -1;
  for (int slot = 0; slot < 17; ++slot) {
    if (ownCard(layer, slot) != nullptr) newest = slot;
  }
  ASSERT_GT(newest, 0);
  CardSprite* card = ownCard(layer, newest);
  tap(card->getParent()->convertToWorldSpace(card->getPosition()));
  EXPECT_FALSE(card->isPulled()) << "a moving card takes no tap";
  card->setPulled(true, false);
  advance(kWholeDealSeconds);
  expectConsistentHand(layer, 17);
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagRobYes), nullptr) << "the first call came";
}
