// The wildcard table layer: the reveal and the hand with its wildcards in front, the wildcard
// checks, rows drawing wildcards as the cards they stand for, the reading choice (tap, timeout,
// a tap near the timeout, a second choice, readings refused), the own hand after a chosen
// reading, and reconnection before and after the wildcard is known.
#include "table/LaiziGameLayer.h"

#include <algorithm>
#include <utility>

#include "TableFixture.h"
#include "rules/LaiziCardPhase.h"
#include "table/CardShowSprite.h"
#include "table/ClockSprite.h"
#include "table/ShowCardSprite.h"
#include "table/SmallCardSprite.h"

namespace {

using protocol::RCardTypeSelect;
using protocol::RMessageWrapper;
using protocol::RReconnectResult;

// Card ids: rank r (1 ace, 2 two, 3..13) of suit s (1..4) is r + 13 (s - 1).
constexpr int id(int rank, int suit) {
  return rank + 13 * (suit - 1);
}
constexpr int kSeven = 7;  // the wild rank of most cases

// Two 7s, both jokers, two 2s and one card of every other rank.
std::vector<int> handWithTwoSevens() {
  return {id(7, 1), id(7, 2), 53, 54, id(2, 1), id(2, 2), id(1, 1), 13, 12,
          11,       10,       9,  8,  6,        5,        4,        3};
}

class LaiziGameLayerTest : public table_test::TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    LaiziCardPhase::counted = 0;
    LaiziCardPhase::lastothervaluecards.clear();
    for (const char* name : {"paixunbg.png", "paixunbg1.png", "xuanzepaixing.png", "pai_s.png"})
      table_workloads::cacheFrame(name, 640.f, 260.f);
  }

  LaiziGameLayer* addLaiziLayer() {
    LaiziGameLayer* layer = LaiziGameLayer::create(table_test::kWildcardRoom);
    scene_->addChild(layer);
    return layer;
  }
  LaiziGameLayer* dealtLaiziLayer(const std::vector<int>& cards) {
    LaiziGameLayer* layer = addLaiziLayer();
    layer->onRoomEnter(seating(0, 1));
    layer->onBeginGame(deal(cards));
    advance(17 * BaseGameLayer::kDealStepSeconds + 0.1f);
    return layer;
  }
  static protocol::RRobEndResult fixedWithLaizi(int seat, const std::vector<int>& dipai,
                                                int laizi) {
    protocol::RRobEndResult result = landlordFixed(seat, dipai, 1);
    result.set_laizi(laizi);
    return result;
  }
  // The own cards from left to right.
  static std::vector<int> shownOrder(const BaseGameLayer* layer) {
    std::vector<std::pair<float, int>> cards;
    for (int slot = 0; slot < 20; ++slot) {
      if (const CardSprite* card = ownCard(layer, slot))
        cards.emplace_back(card->getPositionX(), card->getCard());
    }
    std::sort(cards.begin(), cards.end());
    std::vector<int> ids;
    for (const auto& card : cards) ids.push_back(card.second);
    return ids;
  }
  static RCardTypeSelect choice(const std::vector<std::vector<int>>& readings) {
    RCardTypeSelect select;
    select.set_positionid(0);
    select.set_tableid(17);
    for (const auto& reading : readings) {
      protocol::RCards* cards = select.add_cardchu();
      for (int card : reading) cards->add_card(card);
    }
    return select;
  }
  // The card lists of the play requests sent, in order.
  std::vector<std::vector<int>> playsSent() const {
    std::vector<std::vector<int>> plays;
    for (const RMessageWrapper& e : sentRoom()) {
      if (e.messagetype() != RMessageWrapper::RCardRequest) continue;
      plays.emplace_back(e.cardrequest().cardchu().card().begin(),
                         e.cardrequest().cardchu().card().end());
    }
    return plays;
  }
  static engine::Node* panel(const LaiziGameLayer* layer) {
    return layer->getChildByTag(LaiziGameLayer::kTagTypeSelect);
  }
  static std::vector<engine::MenuItem*> readingItems(const LaiziGameLayer* layer) {
    engine::Node* menu = panel(layer) != nullptr ? panel(layer)->getChildByTag(1) : nullptr;
    return menu != nullptr ? childrenOf<engine::MenuItem>(menu) : std::vector<engine::MenuItem*>{};
  }
  static CardShowSprite* row(const BaseGameLayer* layer, EPosition position) {
    return dynamic_cast<CardShowSprite*>(
        layer->getChildByTag(BaseGameLayer::kTagRowBase + position));
  }
  static RReconnectResult reconnect(RReconnectResult::RReconnectResultType type,
                                    const std::vector<int>& cards) {
    return reconnectResult(type, cards);
  }
};

// --- the reveal and the sort ----------------------------------------------------------------

TEST_F(LaiziGameLayerTest, TheRevealGivesTheWildcardsTheirLookAndPutsThemBeforeTheJokers) {
  LaiziGameLayer* layer = dealtLaiziLayer(handWithTwoSevens());
  EXPECT_EQ(layer->getLaizi(), LaiziGameLayer::kNoWildcard);  // none before the landlord
  layer->onRobEndResult(fixedWithLaizi(1, {id(1, 2), id(1, 3), id(1, 4)}, kSeven));
  EXPECT_EQ(layer->getLaizi(), kSeven);
  auto* indicator = dynamic_cast<SmallCardSprite*>(layer->getChildByTag(BaseGameLayer::kTagLaizi));
  ASSERT_NE(indicator, nullptr);
  EXPECT_TRUE(indicator->isLaiziLook());
  EXPECT_EQ(indicator->getLocalZOrder(), 852);
  for (int slot = 0; slot < 17; ++slot) {
    const CardSprite* card = ownCard(layer, slot);
    ASSERT_NE(card, nullptr);
    const bool seven = card->getCard() == id(7, 1) || card->getCard() == id(7, 2);
    EXPECT_EQ(card->isLaiziShow(), seven) << card->getCard();
  }
  const std::vector<int> wildFirst{id(7, 1), id(7, 2), 54, 53, id(2, 1), id(2, 2), id(1, 1), 13, 12,
                                   11,       10,       9,  8,  6,        5,        4,        3};
  EXPECT_EQ(shownOrder(layer), wildFirst);  // mode 2
  layer->sortAllCards(NormalGameLayer::kSortLeftAligned);
  EXPECT_EQ(shownOrder(layer), (std::vector<int>{54, 53, id(2, 1), id(2, 2), id(1, 1), 13, 12, 11,
                                                 10, 9, 8, id(7, 1), id(7, 2), 6, 5, 4, 3}));
  layer->sortAllCards(NormalGameLayer::kSortCentred);
  EXPECT_EQ(shownOrder(layer), wildFirst);
}

TEST_F(LaiziGameLayerTest, AWildcardAmongTheOwnBottomCardsStandsRaisedInFrontThenComesDown) {
  LaiziGameLayer* layer = dealtLaiziLayer(handWithTwoSevens());
  layer->onRobEndResult(fixedWithLaizi(0, {id(7, 3), id(1, 2), id(1, 3)}, kSeven));
  CardSprite* bottom = ownCard(layer, 17);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom->getCard(), id(7, 3));
  EXPECT_TRUE(bottom->isLaiziShow());
  EXPECT_EQ(shownOrder(layer)[2], id(7, 3));  // with the two other 7s, before the jokers
  const float raised = bottom->getPositionY();
  advance(1.5f);
  EXPECT_FLOAT_EQ(bottom->getPositionY(), raised);  // still up after 1.5 s
  advance(0.8f);
  EXPECT_FLOAT_EQ(bottom->getPositionY(), raised - 20.f);
}

TEST_F(LaiziGameLayerTest, NoWildcardBeforeOneIsKnownAndNoneSurvivesIntoTheNextHand) {
  LaiziGameLayer* layer = dealtLaiziLayer(handWithTwoSevens());
  // Before the reveal the kings sort by their point, not as wildcards.
  layer->sortAllCards(NormalGameLayer::kSortCentred);
  EXPECT_EQ(shownOrder(layer).front(), 54);
  layer->onRobEndResult(fixedWithLaizi(1, {id(1, 2), id(1, 3), id(1, 4)}, kSeven));
  ASSERT_EQ(layer->getLaizi(), kSeven);
  layer->restart();
  EXPECT_EQ(layer->getLaizi(), LaiziGameLayer::kNoWildcard);
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagLaizi), nullptr);
  // A wildcard outside 1..13 is not taken.
  LaiziGameLayer* other = dealtLaiziLayer(handWithTwoSevens());
  other->onRobEndResult(fixedWithLaizi(1, {id(1, 2), id(1, 3), id(1, 4)}, 20));
  EXPECT_EQ(other->getLaizi(), LaiziGameLayer::kNoWildcard);
  EXPECT_TRUE(logContains("laizi 20 outside 1..13, ignored"));
}

// --- plays checked with the wildcard ----------------------------------------------------------

TEST_F(LaiziGameLayerTest, TheOwnPlayIsCheckedWithTheWildcard) {
  LaiziGameLayer* layer = dealtLaiziLayer(handWithTwoSevens());
  layer->onRobEndResult(fixedWithLaizi(0, {id(1, 2), id(1, 3), id(3, 2)}, kSeven));
  advance(2.5f);
  protocol::RDizhuChupai lead;
  lead.set_positionid(0);
  layer->onDizhuchupai(lead);
  const auto pull = [&](const std::vector<int>& ids) {
    for (int slot = 0; slot < 20; ++slot) {
      if (CardSprite* card = ownCard(layer, slot))
        card->setPulled(std::find(ids.begin(), ids.end(), card->getCard()) != ids.end(), false);
    }
  };
  // 5 and 6 with a 7 are no pattern; three 3s with the 7 as a 3 are a soft bomb.
  pull({5, 6, id(7, 1)});
  layer->chuCallback(nullptr);
  EXPECT_TRUE(playsSent().empty());
  EXPECT_NE(layer->getChildByTag(BaseGameLayer::kTagNoRules), nullptr);
  pull({3, id(3, 2), id(7, 1)});
  layer->chuCallback(nullptr);
  ASSERT_EQ(playsSent().size(), 1u);
  EXPECT_EQ(playsSent()[0], (std::vector<int>{id(7, 1), 3, id(3, 2)}));  // slot order
}

TEST_F(LaiziGameLayerTest, APlayIsVoicedAndDrawnWithTheWildcard) {
  LaiziGameLayer* layer = dealtLaiziLayer(handWithTwoSevens());
  // The 5 wild: the left seat's 5 (of suit 3) and 8 are a pair of 8s.
  layer->onRobEndResult(fixedWithLaizi(2, {id(1, 2), id(1, 3), id(1, 4)}, 5));
  const std::size_t before = playedEffects().size();
  layer->onCardActionResult(play(2, {id(5, 3), id(8, 3)}, 12, 18, true));
  const std::vector<std::string> effects = effectsSince(before);
  EXPECT_TRUE(std::any_of(effects.begin(), effects.end(), [](const std::string& file) {
    return file.size() >= 8 && file.compare(file.size() - 8, 8, "dui8.mp3") == 0;
  })) << "the pair is said as a pair of 8s";
  CardShowSprite* left = row(layer, kPosShangjia);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->getCards(), (std::vector<int>{id(8, 1), id(8, 3)}));  // the 5 drawn as an 8
  EXPECT_EQ(left->getMarked(), (std::vector<bool>{true, false}));
  EXPECT_EQ(layer->getLastPlays().getShangjia(), (std::vector<int>{id(5, 3), id(8, 3)}));
}

// --- rows with substitutes ------------------------------------------------------------------

TEST_F(LaiziGameLayerTest, FindLaiziTakesTheFourIdsOfARankAndNothingWhenNoneIsLeft) {
  struct Case {
    const char* name;
    std::vector<int> cards;
    std::vector<int> trueCards;
    std::vector<int> substitutes;
  };
  const Case cases[] = {
      // A 7 (id 20) standing as a 9 next to the natural 9 of suit 1: the 9 of suit 2.
      {"pair", {9, 20}, {9, 9}, {22}},
      // Three 7s of suits 2 to 4 and two wildcards both read as 7s: the walk meets 20 twice, so
      // it takes the free ids of the rank 7 in suit order (7, then 20 itself); 7 is also taken
      // as the value met once.
      {"three 7s of suits 2 to 4", {20, 33, 46, 9, 22}, {20, 33, 46, 7, 20}, {7, 7}},
      // An ace of the last suit (40) twice: the aces 1 and 14 in turn, never an id above 52
      // (the old walk went down from 40 and past the first suit).
      {"ace of the last suit", {40, 9}, {40, 40}, {1, 14}},
      // All four aces taken: the fifth entry chooses nothing.
      {"rank used up", {1, 14, 27, 40}, {1, 1, 1, 1, 1}, {}},
      // A repeated joker has no suits to choose from.
      {"jokers", {53, 9}, {53, 53}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> substitutes = CardShowSprite::findLaizi(c.cards, c.trueCards);
    EXPECT_EQ(substitutes, c.substitutes);
    for (int card : substitutes) {
      EXPECT_GE(card, 1);
      EXPECT_LE(card, 52);
    }
  }
}

TEST_F(LaiziGameLayerTest, ARowDrawsTheWildcardsAsTheCardsTheyStandFor) {
  struct Case {
    const char* name;
    int laizi;
    std::vector<int> cards;
    std::vector<int> shown;
    std::vector<bool> marked;
  };
  const Case cases[] = {
      // 7 wild: a 7 with the natural 9 of suit 1 is a pair of 9s, the 7 drawn as the 9 of suit 2.
      {"pair of 9s", kSeven, {9, id(7, 2)}, {9, 22}, {false, true}},
      // 9 wild: three 7s of suits 2 to 4 with two 9s read as three 7s with a pair of aces, the
      // first reading found (aces first): the aces of suits 1 and 2.
      {"three 7s and two wildcards",
       9,
       {20, 33, 46, 9, 22},
       {20, 33, 46, 1, 14},
       {false, false, false, true, true}},
      // Wildcards alone keep their faces, with the look.
      {"four wildcards", kSeven, {7, 20, 33, 46}, {7, 20, 33, 46}, {true, true, true, true}},
      // No wildcard known: the cards as they are.
      {"no wildcard", LaiziGameLayer::kNoWildcard, {9, 20}, {9, 20}, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CardShowSprite* shown = CardShowSprite::create(c.cards, kPosShangjia, false, c.laizi, -1);
    scene_->addChild(shown);
    EXPECT_EQ(shown->getCards(), c.shown);
    EXPECT_EQ(shown->getMarked(), c.marked);
    int looks = 0;
    for (const ShowCardSprite* card : childrenOf<ShowCardSprite>(shown))
      looks += card->isLaiziLook();
    EXPECT_EQ(looks, std::count(c.marked.begin(), c.marked.end(), true));
  }
}

// --- the reading choice ---------------------------------------------------------------------

class LaiziChoiceTest : public LaiziGameLayerTest {
 protected:
  // Seat 0 with the 7 wild, holding 9 (suit 1), 22 (9 of suit 2) and 20 (a 7).
  LaiziGameLayer* choosing() {
    std::vector<int> cards = handWithTwoSevens();
    std::replace(cards.begin(), cards.end(), 3, id(9, 2));
    LaiziGameLayer* layer = dealtLaiziLayer(cards);
    layer->onRobEndResult(fixedWithLaizi(1, {id(1, 2), id(1, 3), id(1, 4)}, kSeven));
    advance(2.5f);
    return layer;
  }
  // Reading 0: a pair of 9s, the 7 counted as the 9 of suit 3. Reading 1: a pair of 7s.
  static RCardTypeSelect twoReadings() { return choice({{9, 9, 35, 20}, {7, 9, 20, 20}, {3, 3}}); }
};

TEST_F(LaiziChoiceTest, TheChoiceOffersAtMostTwoReadingsWithARealClock) {
  LaiziGameLayer* layer = choosing();
  layer->onSelectCardType(twoReadings());
  engine::Node* shown = panel(layer);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getLocalZOrder(), 1000);
  const auto items = readingItems(layer);
  ASSERT_EQ(items.size(), 2u);  // the third reading is not offered
  EXPECT_FLOAT_EQ(items[1]->getPositionY(), 205.f);
  EXPECT_FLOAT_EQ(items[0]->getScaleX(), 4.f);  // four entries
  const auto clocks = childrenOf<ClockSprite>(shown);
  ASSERT_EQ(clocks.size(), 1u);
  EXPECT_EQ(clocks[0]->getStartSeconds(), 20);
  EXPECT_EQ(childrenOf<ShowCardSprite>(shown).size(), 4u);
}

TEST_F(LaiziChoiceTest, ATapSendsItsReadingOnceAndTheTimeoutThenDoesNothing) {
  LaiziGameLayer* layer = choosing();
  layer->onSelectCardType(twoReadings());
  auto items = readingItems(layer);
  ASSERT_EQ(items.size(), 2u);
  items[1]->activate();
  ASSERT_EQ(playsSent(), (std::vector<std::vector<int>>{{7, 20}}));
  EXPECT_FALSE(items[0]->isEnabled());
  EXPECT_FALSE(items[1]->isEnabled());
  items[0]->activate();                 // disabled: nothing
  layer->selectTypeCallback(items[0]);  // and a late call is refused too
  EXPECT_EQ(playsSent().size(), 1u);
  advance(0.6f);
  EXPECT_EQ(panel(layer), nullptr);
  advance(20.f);
  EXPECT_EQ(playsSent().size(), 1u);
  EXPECT_TRUE(logContains("selectTypeCallback 1"));
}

TEST_F(LaiziChoiceTest, WithoutATapTheFirstReadingGoesAfterTwentySeconds) {
  LaiziGameLayer* layer = choosing();
  layer->onSelectCardType(twoReadings());
  advance(19.5f);
  EXPECT_TRUE(playsSent().empty());
  advance(0.6f);
  EXPECT_EQ(playsSent(), (std::vector<std::vector<int>>{{9, 35}}));
  EXPECT_EQ(panel(layer), nullptr);
  advance(5.f);
  EXPECT_EQ(playsSent().size(), 1u);
}

TEST_F(LaiziChoiceTest, ATapJustBeforeTheTimeoutIsTheOnlyAnswer) {
  LaiziGameLayer* layer = choosing();
  layer->onSelectCardType(twoReadings());
  advance(19.9f);
  readingItems(layer)[1]->activate();
  advance(1.f);
  EXPECT_EQ(playsSent(), (std::vector<std::vector<int>>{{7, 20}}));
}

TEST_F(LaiziChoiceTest, ASecondChoiceReplacesThePanelWithAFreshLimit) {
  LaiziGameLayer* layer = choosing();
  layer->onSelectCardType(twoReadings());
  advance(15.f);
  layer->onSelectCardType(choice({{9, 9, 48, 20}}));
  EXPECT_EQ(countTag(layer, LaiziGameLayer::kTagTypeSelect), 1);
  EXPECT_EQ(readingItems(layer).size(), 1u);
  advance(6.f);  // 21 s after the first: its limit is gone with it
  EXPECT_TRUE(playsSent().empty());
  advance(14.5f);
  EXPECT_EQ(playsSent(), (std::vector<std::vector<int>>{{9, 48}}));
}

TEST_F(LaiziChoiceTest, ReadingsThatCannotBeReadAreNotOffered) {
  LaiziGameLayer* layer = choosing();
  // Odd, empty, an own card not in the hand (14 is not held), a counted id that is no card.
  layer->onSelectCardType(choice({{9, 9, 35}, {}, {9, 9, 35, 14}, {60, 20}}));
  EXPECT_EQ(panel(layer), nullptr);
  EXPECT_TRUE(logContains("onSelectCardType: no reading to choose from, dropped"));
  // A good reading after bad ones is the first offered.
  layer->onSelectCardType(choice({{9, 9, 35}, {9, 9, 35, 20}}));
  ASSERT_EQ(readingItems(layer).size(), 1u);
  readingItems(layer)[0]->activate();
  EXPECT_EQ(playsSent(), (std::vector<std::vector<int>>{{9, 35}}));
}

TEST_F(LaiziChoiceTest, TheOwnResultOfAReadingRemovesExactlyItsOwnCards) {
  LaiziGameLayer* layer = choosing();
  protocol::RDizhuChupai lead;
  lead.set_positionid(0);
  layer->onDizhuchupai(lead);
  // The 7 (20) counted as the 9 of suit 2 (22), a card the player holds and does not play.
  layer->onSelectCardType(choice({{9, 9, 22, 20}}));
  readingItems(layer)[0]->activate();
  ASSERT_EQ(playsSent(), (std::vector<std::vector<int>>{{9, 22}}));
  EXPECT_GE(layer->getHand().findCard(20), 0);  // nothing leaves before the server says so
  layer->onCardActionResult(play(0, {9, 22}, 12, 15, true));
  EXPECT_LT(layer->getHand().findCard(9), 0);
  EXPECT_LT(layer->getHand().findCard(20), 0);
  EXPECT_GE(layer->getHand().findCard(22), 0);  // the natural 9 of suit 2 stays
  EXPECT_EQ(layer->getHand().getCardCount(), 15);
  for (int slot = 0; slot < 20; ++slot) {
    if (const CardSprite* card = ownCard(layer, slot)) {
      EXPECT_TRUE(card->getCard() != 9 && card->getCard() != 20) << card->getCard();
    }
  }
  CardShowSprite* own = row(layer, kPosSelf);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->getCards(), (std::vector<int>{9, 22}));
  EXPECT_EQ(own->getMarked(), (std::vector<bool>{false, true}));
  // A later plain play is read from the result's ids again.
  layer->onCardActionResult(play(1, {}, 0, 17));
  layer->onCardActionResult(play(2, {}, 0, 17));
  layer->onCardActionResult(play(0, {22}, 13, 14, true));
  EXPECT_LT(layer->getHand().findCard(22), 0);
}

TEST_F(LaiziChoiceTest, AReadingTheServerPlaysForThePlayerEndsTheChoice) {
  LaiziGameLayer* layer = choosing();
  protocol::RDizhuChupai lead;
  lead.set_positionid(0);
  layer->onDizhuchupai(lead);
  layer->onSelectCardType(choice({{9, 9, 22, 20}, {7, 9, 20, 20}}));
  // No tap: the server's own limit passes first and it plays the first reading.
  layer->onCardActionResult(play(0, {9, 22}, 12, 15, true));
  EXPECT_EQ(panel(layer), nullptr);
  EXPECT_LT(layer->getHand().findCard(20), 0);
  EXPECT_GE(layer->getHand().findCard(22), 0);
  advance(21.f);
  EXPECT_TRUE(playsSent().empty()) << "the choice's limit sends nothing afterwards";
}

// --- reconnection ---------------------------------------------------------------------------

TEST_F(LaiziGameLayerTest, AReconnectionDuringTheCallingKnowsNoWildcard) {
  LaiziGameLayer* layer = addLaiziLayer();
  RReconnectResult result = reconnect(RReconnectResult::TABLENOROB, handWithTwoSevens());
  result.set_waitactionpositionid(0);
  layer->onReconnectResult(result);
  EXPECT_EQ(layer->getLaizi(), LaiziGameLayer::kNoWildcard);
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagLaizi), nullptr);
  // The kings are not wildcards: the hand stands by point, jokers first.
  EXPECT_EQ(shownOrder(layer), (std::vector<int>{54, 53, id(2, 1), id(2, 2), id(1, 1), 13, 12, 11,
                                                 10, 9, 8, id(7, 1), id(7, 2), 6, 5, 4, 3}));
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagRobYes), nullptr);  // seat 0 is asked
  // The players' names and coins were not emptied.
  EXPECT_FALSE(layer->getPlayerNode()->getChildren().empty());
}

TEST_F(LaiziGameLayerTest, AReconnectionAfterTheRevealRestoresTheWildcardAndItsRows) {
  LaiziGameLayer* layer = addLaiziLayer();
  RReconnectResult result = reconnect(RReconnectResult::TABLEROBBED, handWithTwoSevens());
  result.set_dzpositionid(1);
  for (int card : {id(1, 2), id(1, 3), id(1, 4)}) result.mutable_dipai()->add_card(card);
  result.set_dipaibet(1);
  result.set_laizi(kSeven);
  result.set_waitactionpositionid(0);
  result.mutable_lastcardaction()->set_positionid(2);  // the left seat played a 7 and a 9
  result.mutable_lastcardaction()->mutable_cards()->add_card(id(7, 3));
  result.mutable_lastcardaction()->mutable_cards()->add_card(id(9, 3));
  layer->onReconnectResult(result);
  EXPECT_EQ(layer->getLaizi(), kSeven);
  EXPECT_NE(layer->getChildByTag(BaseGameLayer::kTagLaizi), nullptr);
  EXPECT_EQ(shownOrder(layer).front(), id(7, 1));
  EXPECT_TRUE(ownCard(layer, layer->getHand().findCard(id(7, 2)))->isLaiziShow());
  CardShowSprite* left = row(layer, kPosShangjia);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->getMarked(), (std::vector<bool>{true, false}));  // the 7 drawn as a 9
  EXPECT_TRUE(logContains("Shangjia cardleavecount 17"));
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagPass), nullptr);  // the own turn to beat it
}

}  // namespace
