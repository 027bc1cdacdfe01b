// The turn pieces of the base layer: voice names by server card-type code, the voice, marker
// and effect of a play, the other seats' backs with the last-cards alarm, the pass request and
// the own hand's boxes. Seat 0 is the own seat, seat 1 the male right player, seat 2 the female
// left player; backs are 70 x 100 and own cards 126 x 172 points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameUtils.h"
#include "table/BombLayer.h"
#include "table/PlaneLayer.h"
#include "table/SuperBombLayer.h"
#include "tests/table/layers/TableFixture.h"

namespace {

using protocol::RMessageWrapper;

// Drives a BaseGameLayer by calling its turn methods directly and checks what they leave behind:
// the effect names recorded, child nodes found by fixed tags, the multiplier, and the requests
// sent to the room. Except for the voice name table, the tests start from dealtLayer() with own
// seat 0, so both opponents begin with 17 backs. Effects and sent messages pile up during a test,
// so a test notes the size before the call and looks only at what came after. Counts change at
// once, but layouts, alarms and lowered cards take time, so their checks follow an advance().
class TurnTest : public table_test::TableTest {
 protected:
  // A missing node, or one that is not a LabelAtlas, gives an empty string, so a comparison with a
  // number fails with a readable difference instead of a crash.
  static std::string counterText(const BaseGameLayer* layer, int tag) {
    auto* counter = dynamic_cast<engine::LabelAtlas*>(layer->getChildByTag(tag));
    return counter != nullptr ? counter->getString() : "";
  }
  // Counts the container's direct children whatever they are, so it equals the number of cards
  // only as long as the container holds nothing but backs. The cast avoids comparing signed with
  // unsigned in the checks.
  static int backCount(const engine::Node* container) {
    return static_cast<int>(container->getChildrenCount());
  }
};

// --- voice names ----------------------------------------------------------------------------

TEST_F(TurnTest, EveryCodeHasItsVoiceName) {
  struct Case {
    int code;
    // Card ids run through the suits 13 at a time, so the rank is (id - 1) % 13 + 1: id 21 gives
    // 20 % 13 + 1 = 8. Ids 53 and 54 are the jokers and fall outside that rule.
    std::vector<int> cards;
    // The rank that acts as a wildcard, 0 for none. It is a rank and not an id: with 5, both ids 5
    // and 18 are wildcards.
    int laizi;
    const char* name;
  };
  // Sound numbers: the rank digit (ace 1, two 2, king 13), small joker 14, big joker 15.
  const Case cases[] = {
      {13, {40}, 0, "1.mp3"},        // ace of spades
      {13, {15}, 0, "2.mp3"},        // two of clubs
      {13, {13}, 0, "13.mp3"},       // king of diamonds
      {13, {53}, 0, "14.mp3"},       // small joker
      {13, {54}, 0, "15.mp3"},       // big joker
      {12, {8, 21}, 0, "dui8.mp3"},  // a pair of eights
      {12, {5, 8}, 5, "dui8.mp3"},   // the wildcard five stands for an eight
      {12, {5, 18}, 5, ""},          // two wildcards: no rank to say
      {10, {9, 22, 35}, 0, "tuple9.mp3"},
      {10, {5, 9, 22}, 5, "tuple9.mp3"},  // a wildcard five with two nines
      {10, {5, 18, 31}, 5, ""},           // three wildcard fives
      {1, {3, 16, 29, 4, 17, 30, 5, 6}, 0, "feiji.mp3"},
      {4, {3, 16, 29, 4, 17, 30}, 0, "feiji.mp3"},
      {2, {7, 20, 33, 46, 1, 14, 2, 15}, 0, "sidailiangdui.mp3"},
      {3, {7, 20, 33, 46, 1, 2}, 0, "sidaier.mp3"},
      {5, {3, 4, 5, 6, 7}, 0, "shunzi.mp3"},
      {6, {7, 20, 33, 46}, 0, "zhadan.mp3"},
      {7, {53, 54}, 0, "wangzha.mp3"},
      {8, {7, 20, 33, 1, 14}, 0, "sandaiyidui.mp3"},
      {9, {7, 20, 33, 1}, 0, "sandaiyi.mp3"},
      {11, {3, 16, 4, 17, 5, 18}, 0, "liandui.mp3"},
      {0, {7}, 0, ""},   // a pass is not a play
      {14, {7}, 0, ""},  // unknown codes have no voice
      {-1, {7}, 0, ""},
      {13, {}, 0, ""},   // no cards, no voice
      {13, {0}, 0, ""},  // no card either
  };
  // The name depends on the arguments alone, so one layer without a deal serves all the rows.
  BaseGameLayer* layer = addLayer();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.name);
    // The name comes back bare. The Man_ or Woman_ prefix of the seat is added only when
    // checkCardType plays it, as the tests below show.
    EXPECT_EQ(layer->caclCardTypeEffect(c.code, c.cards, c.laizi), c.name);
  }
}

// --- voice, marker, effect ------------------------------------------------------------------

TEST_F(TurnTest, APlayThatLeadsSaysItsPatternAndShowsItsMarker) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  const std::size_t effectsBefore = playedEffects().size();
  // The arguments are seat, cards, type code, whether the play leads, and the wildcard rank. A
  // leading play names its pattern without a random draw, so the expected names can be fixed here
  // without a seed.
  layer->checkCardType(1, {3, 4, 5, 6, 7}, 5, true, 0);
  layer->checkCardType(2, {3, 16, 4, 17, 5, 18}, 11, true, 0);
  EXPECT_EQ(effectsSince(effectsBefore),
            (std::vector<std::string>{"Man_shunzi.mp3", "Woman_liandui.mp3"}));
  // With the own seat 0, Xiajia is the right player (seat 1) and Shangjia the left one (seat 2).
  engine::Node* right = layer->getChildByTag(BaseGameLayer::kTagMarkerXiajia);
  engine::Node* left = layer->getChildByTag(BaseGameLayer::kTagMarkerShangjia);
  ASSERT_NE(right, nullptr);
  ASSERT_NE(left, nullptr);
  EXPECT_TRUE(shows(right, "a_shunzi.png"));
  EXPECT_TRUE(shows(left, "a_liandui.png"));
  EXPECT_EQ(right->getPosition(), engine::Vec2(724.f, 364.f));
}

TEST_F(TurnTest, APassSaysOneOfFourRefusals) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  // The test draws the refusal itself to learn which one the layer will choose. This holds only
  // while the pass makes this same 1..4 draw as its first use of the generator.
  const uint32_t seed = GameUtils::getSeed();
  const int refusal = GameUtils::getRandomInt(1, 4);
  // Puts the generator back, so that the layer repeats the draw above instead of taking the next
  // number.
  GameUtils::setSeed(seed);
  const std::size_t effectsBefore = playedEffects().size();
  layer->checkCardType(0, {}, 0, false, 0);
  EXPECT_EQ(effectsSince(effectsBefore),
            std::vector<std::string>{"Man_buyao" + std::to_string(refusal) + ".mp3"});
  engine::Node* own = layer->getChildByTag(BaseGameLayer::kTagMarkerSelf);
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(shows(own, "a_buchu.png"));
  EXPECT_EQ(own->getPosition(), engine::Vec2(512.f, 280.f));
}

TEST_F(TurnTest, AFollowingPlaySometimesSaysBeatYouByTheSayDaniRate) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  int dani = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    GameUtils::setSeed(seed);
    // Mirrors the layer's draws in their order: first 1..100, then 1..3 only when the first is
    // below 10. A change to the order or number of draws in checkCardType has to be made here too.
    const int draw = GameUtils::getRandomInt(1, 100);
    const int which = draw < 10 ? GameUtils::getRandomInt(1, 3) : 0;
    GameUtils::setSeed(seed);
    const std::size_t effectsBefore = playedEffects().size();
    layer->checkCardType(1, {9}, 13, false, 0);
    const std::string expected =
        draw < 10 ? "Man_dani" + std::to_string(which) + ".mp3" : "Man_9.mp3";
    // Stops at the first seed that differs and prints it, so the case can be replayed alone.
    ASSERT_EQ(effectsSince(effectsBefore), std::vector<std::string>{expected}) << seed;
    dani += draw < 10 ? 1 : 0;
  }
  // Draws 1 to 9 out of 100 count, so about 27 of the 300 seeds should hit. The expected names
  // come from the same generator, so the loop alone would also pass if a draw never fell below 10;
  // these wide bounds rule that out.
  EXPECT_GT(dani, 0);
  EXPECT_LT(dani, 60);
}

TEST_F(TurnTest, AnEmptyVoiceNamePlaysNothing) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  const std::size_t effectsBefore = playedEffects().size();
  layer->checkCardType(1, {7}, 14, true, 0);  // an unknown code that leads
  // Ids 5 and 18 are both fives and the wildcard is five, so this known code has no rank to say
  // either.
  layer->checkCardType(2, {5, 18}, 12, true, 5);
  // A bare "Man_" or "Woman_" would show up here if the prefix were joined to an empty name and
  // played.
  EXPECT_EQ(effectsSince(effectsBefore), std::vector<std::string>{});
}

TEST_F(TurnTest, TheOwnVoiceFollowsTheOwnSex) {
  // With 1 the own seat speaks as Woman_. The pass test above leaves the value alone and gets Man_
  // for the same seat.
  DataManager::sharedDataManager()->getPlayerinfo()->sex = 1;
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  const std::size_t effectsBefore = playedEffects().size();
  layer->checkCardType(0, {9}, 13, true, 0);
  EXPECT_EQ(effectsSince(effectsBefore), std::vector<std::string>{"Woman_9.mp3"});
}

TEST_F(TurnTest, BombsAndRocketsDoubleTheMultiplierAndPlanesFly) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  // The multiplier starts at 15, so the bomb makes it 30 and the rocket 60. The rocket is a
  // following play, which shows that doubling does not depend on leading.
  layer->checkCardType(1, {7, 20, 33, 46}, 6, true, 0);
  EXPECT_EQ(layer->getBet(), 30);
  layer->checkCardType(0, {53, 54}, 7, false, 0);
  EXPECT_EQ(layer->getBet(), 60);
  // Codes 4 and 1 are the plane without and with wings. Both fly, but neither touches the
  // multiplier.
  layer->checkCardType(2, {3, 16, 29, 4, 17, 30}, 4, true, 0);
  layer->checkCardType(2, {3, 16, 29, 4, 17, 30, 5, 6}, 1, true, 0);
  EXPECT_EQ(layer->getBet(), 60);
  // No time has passed since the plays, so the effect layers are all still children and can be
  // counted.
  ASSERT_EQ(childrenOf<BombLayer>(layer).size(), 1u);
  ASSERT_EQ(childrenOf<SuperBombLayer>(layer).size(), 1u);
  ASSERT_EQ(childrenOf<PlaneLayer>(layer).size(), 2u);
  EXPECT_EQ(childrenOf<BombLayer>(layer)[0]->getLocalZOrder(), 870);
  auto* bet = dynamic_cast<engine::LabelAtlas*>(layer->getChildByTag(BaseGameLayer::kTagBetLabel));
  EXPECT_EQ(bet->getString(), "60");
}

// --- the other seats' backs -----------------------------------------------------------------

TEST_F(TurnTest, TheLandlordOpponentTakesThreeMoreBacks) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  // The second argument is a change and not a total: 17 + 3 = 20.
  layer->sortOtherCard(2, 3);
  EXPECT_EQ(counterText(layer, BaseGameLayer::kTagCounterShangjia), "20");
  EXPECT_EQ(backCount(layer->getShangjiaNode()), 20);
  // The count is right at once, but the backs reach their new places only after a short move.
  advance(0.2f);
  // Offset (16 - 20) / 2 = -2, spacing 4.25: back i at x = 172 + 7 (11 - i),
  // y = 768 - (50 + 350 + (i - 2) x 4.25).
  for (int i : {0, 17, 19}) {
    SCOPED_TRACE(i);
    engine::Node* back = layer->getShangjiaNode()->getChildByTag(700 + i);
    ASSERT_NE(back, nullptr);
    // For back 17 this gives x = 172 - 42 = 130 and y = 768 - (400 + 63.75) = 304.25.
    EXPECT_FLOAT_EQ(back->getPositionX(), 172.f + 7.f * (11.f - static_cast<float>(i)));
    EXPECT_FLOAT_EQ(back->getPositionY(), 768.f - (400.f + (static_cast<float>(i) - 2.f) * 4.25f));
    // The order rises with the index, so a later back covers the earlier ones.
    EXPECT_EQ(back->getLocalZOrder(), 700 + i);
  }
  // The other opponent keeps its 17; the change belongs to one seat.
  EXPECT_EQ(backCount(layer->getXiajiaNode()), 17);
}

TEST_F(TurnTest, TheAlarmSoundsAtTwoAndOneCardsNotAtZero) {
  struct Case {
    int seat;
    int delta;
    std::vector<std::string> sounds;
  };
  const Case cases[] = {
      {2, -14, {"Special_alert.mp3", "Woman_baojing1.mp3"}},  // to 3 first, then to 1 below
      {1, -15, {"Special_alert.mp3", "Man_baojing2.mp3"}},
  };
  {
    BaseGameLayer* layer = dealtLayer(0, seventeenCards());
    layer->sortOtherCard(cases[0].seat, cases[0].delta);  // 17 -> 3: no alarm
    // Gives an alarm time to sound before the mark below, so that a late one could not be taken
    // for the alarm of the next change.
    advance(1.f);
    const std::size_t effectsBefore = playedEffects().size();
    layer->sortOtherCard(2, -2);  // 3 -> 1
    // The alarm is delayed: still silent after 0.7 s, heard by 0.9 s.
    advance(0.7f);
    EXPECT_EQ(effectsSince(effectsBefore), std::vector<std::string>{});
    advance(0.2f);
    // The alert comes first, then the voice, whose prefix follows the seat's sex and whose digit
    // is the number of cards left.
    EXPECT_EQ(effectsSince(effectsBefore), cases[0].sounds);
    EXPECT_EQ(backCount(layer->getShangjiaNode()), 1);
    EXPECT_EQ(counterText(layer, BaseGameLayer::kTagCounterShangjia), "1");

    // A fresh mark, because the alarm at one card is already in the list.
    const std::size_t beforeZero = playedEffects().size();
    layer->sortOtherCard(2, -1);  // 1 -> 0
    advance(1.f);
    EXPECT_EQ(effectsSince(beforeZero), std::vector<std::string>{});
    EXPECT_EQ(backCount(layer->getShangjiaNode()), 0);
  }
  {
    BaseGameLayer* layer = dealtLayer(0, seventeenCards());
    const std::size_t effectsBefore = playedEffects().size();
    // One jump of 15 sounds the alarm just as small steps do; what counts is the number of cards
    // reached.
    layer->sortOtherCard(cases[1].seat, cases[1].delta);  // 17 -> 2
    advance(0.9f);
    EXPECT_EQ(effectsSince(effectsBefore), cases[1].sounds);
    EXPECT_EQ(backCount(layer->getXiajiaNode()), 2);
    // Backs go from the highest index down, so the two that stay are 600 and 601.
    EXPECT_NE(layer->getXiajiaNode()->getChildByTag(601), nullptr);
    EXPECT_EQ(layer->getXiajiaNode()->getChildByTag(602), nullptr);
  }
}

TEST_F(TurnTest, CountsStayWithinAHandWhateverTheChange) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  // 17 + 50 would be 67; the count stops at 20, a landlord's full hand. The drop of 1000 below
  // stops at 0 in the same way.
  layer->sortOtherCard(1, 50);
  EXPECT_EQ(counterText(layer, BaseGameLayer::kTagCounterXiajia), "20");
  EXPECT_EQ(backCount(layer->getXiajiaNode()), 20);
  layer->sortOtherCard(1, -1000);
  EXPECT_EQ(counterText(layer, BaseGameLayer::kTagCounterXiajia), "0");
  EXPECT_EQ(backCount(layer->getXiajiaNode()), 0);
  layer->sortOtherCard(1, 0);  // no backs left: nothing to lay out
  advance(0.2f);
  EXPECT_EQ(backCount(layer->getXiajiaNode()), 0);
  // The own seat has no backs and no counter.
  layer->sortOtherCard(0, -3);
  // A change for seat 0 must not land on an opponent: the left counter is still the 17 of the
  // deal.
  EXPECT_EQ(counterText(layer, BaseGameLayer::kTagCounterShangjia), "17");
}

TEST_F(TurnTest, ALayoutWithoutChangeTakesItsSpacingFromABackOfTheSeat) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  // A change of 0 lays the backs out again. The right seat mirrors the left one, so x is measured
  // from the right edge of the 1024 points.
  layer->sortOtherCard(1, 0);
  advance(0.2f);
  // Offset (16 - 17) / 2 = -0.5: back 0 at x = 1024 - (172 + 7 x 9.5), y = 768 - (400 - 2.125).
  engine::Node* back = layer->getXiajiaNode()->getChildByTag(600);
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ(back->getPositionX(), 1024.f - 238.5f);
  EXPECT_FLOAT_EQ(back->getPositionY(), 768.f - 397.875f);
}

// --- the own hand ---------------------------------------------------------------------------

TEST_F(TurnTest, APassCarriesNoCardsAndLowersThePulledOnes) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  // Gives the own seat the turn first, so that the pass below answers a running turn.
  layer->doCardAction(0, false);
  // The numbers are slots in the hand and not card ids.
  ownCard(layer, 3)->setPulled(true, false);
  ownCard(layer, 5)->setPulled(true, false);
  const std::size_t sentBefore = sentRoom().size();
  layer->passCallback(nullptr);
  EXPECT_TRUE(logContains("passCallback"));
  const auto sent = sentRoom();
  ASSERT_EQ(sent.size(), sentBefore + 1);
  ASSERT_EQ(sent.back().messagetype(), RMessageWrapper::RCardRequest);
  const protocol::RCardRequest& request = sent.back().cardrequest();
  EXPECT_EQ(request.cardrequesttype(), protocol::RCardRequest_RCardRequestType_CARD_PASS);
  // Presence is checked and not just emptiness: the two raised cards must not travel with a pass.
  EXPECT_FALSE(request.has_cardchu());
  EXPECT_EQ(request.positionid(), 0);
  EXPECT_EQ(request.tableid(), 17);
  for (int tag : {BaseGameLayer::kTagChu, BaseGameLayer::kTagPass, BaseGameLayer::kTagTishi}) {
    EXPECT_EQ(menuChild(layer, tag), nullptr);
  }
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagClock), nullptr);
  // The raised cards glide down, so their height is read only after the move. 131 is the resting
  // height of the row.
  advance(0.1f);
  EXPECT_FALSE(ownCard(layer, 3)->isPulled());
  EXPECT_FLOAT_EQ(ownCard(layer, 3)->getPositionY(), 131.f);
  EXPECT_FLOAT_EQ(ownCard(layer, 5)->getPositionY(), 131.f);
}

TEST_F(TurnTest, TheOwnCardBoxesFollowTheSlots) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  const std::vector<engine::Rect> boxes = layer->getCardVect();
  ASSERT_EQ(boxes.size(), 17u);
  // Card i at (183 + 48 i, 131): its 126 x 172 box starts 63 left and 86 below.
  EXPECT_EQ(boxes[0], engine::Rect(120.f, 45.f, 126.f, 172.f));
  // 120 + 768 = 888, so the last box ends at 1014 and the row of 17 still fits the 1024 points.
  EXPECT_EQ(boxes[16], engine::Rect(120.f + 48.f * 16.f, 45.f, 126.f, 172.f));
  // Takes a slot. Slot 17 lies within the 20 slots but is empty, while -1 and 20 lie outside; all
  // three must answer false without reading past the hand.
  EXPECT_TRUE(layer->existCard(16));
  EXPECT_FALSE(layer->existCard(17));
  EXPECT_FALSE(layer->existCard(-1));
  EXPECT_FALSE(layer->existCard(20));
}

TEST_F(TurnTest, TheEndOfACardsMoveSetsItDownAndSelectable) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  CardSprite* card = ownCard(layer, 2);
  // Puts the card in the state of one on the move, locked and raised, so that the call below has
  // both to undo.
  card->setCanSelect(false);
  card->setPulled(true, false);
  layer->onCardMoveDone(card);
  EXPECT_TRUE(card->getCanSelect());
  EXPECT_FALSE(card->isPulled());
  // Read without advancing time: the card is set down at once and not by another move.
  EXPECT_FLOAT_EQ(card->getPositionY(), 131.f);
  // The callback receives a plain node, so its type has to be checked. The backs' container is no
  // CardSprite and ends in a log line.
  layer->onCardMoveDone(layer->getShangjiaNode());
  EXPECT_TRUE(logContains("can't find CardSprite"));
}

}  // namespace
