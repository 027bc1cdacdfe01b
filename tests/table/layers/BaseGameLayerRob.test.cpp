// Calling, robbing and doubling. The layers here sit at seat 0 with the male "right" player at
// seat 1 and the female "left" player at seat 2 (the fixture's seating). Positions for the
// 1024 x 768 visible area: own marker (512, 280), left marker (300, 364), right (724, 364).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameUtils.h"
#include "engine/label/Label.h"
#include "table/BetSprite.h"
#include "table/ClockSprite.h"
#include "table/SmallCardSprite.h"
#include "tests/table/layers/TableFixture.h"

namespace {

using protocol::RMessageWrapper;

// The helpers build the server's messages and foresee the random voice numbers, so that each test
// can drive the layer through its message handlers and compare exact results.
class RobTest : public table_test::TableTest {
 protected:
  static engine::Node* marker(const BaseGameLayer* layer, int tag) {
    return layer->getChildByTag(tag);
  }

  // No landlord seat is filled in, since the failed round has none. Table 17 is the one the
  // fixture's seating hands out.
  static protocol::RRobEndResult nobodyCalled() {
    protocol::RRobEndResult result;
    result.set_tableid(17);
    result.set_robendtype(protocol::RRobEndResult_RRobEndType_ROB_FAIL);
    return result;
  }

  // Fills in only the seat and the answer; the table id stays unset.
  static protocol::RDoubleResult doubled(int seat, bool yes) {
    protocol::RDoubleResult result;
    result.set_positionid(seat);
    result.set_doubled(yes);
    return result;
  }

  /// The two numbers getRandomInt(1, 3) gives next, without using them up.
  static std::vector<int> nextRobNumbers() {
    // The seed is put back after the two draws, so the layer's own draws repeat the same numbers.
    // The braces guarantee that the first draw lands in the first element. The forecast holds only
    // as long as nothing else draws in between.
    const uint32_t seed = GameUtils::getSeed();
    std::vector<int> numbers{GameUtils::getRandomInt(1, 3), GameUtils::getRandomInt(1, 3)};
    GameUtils::setSeed(seed);
    return numbers;
  }
};

// --- asking ---------------------------------------------------------------------------------

TEST_F(RobTest, TheOwnSeatIsAskedWithItsClockAndTwoButtons) {
  // The hand is fully dealt and seat 0 is asked first, so the own question is already on the
  // table.
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  auto* clock = dynamic_cast<ClockSprite*>(layer->getChildByTag(BaseGameLayer::kTagClock));
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->getStartSeconds(), 30);
  EXPECT_EQ(clock->getLocalZOrder(), 5);
  engine::Node* no = menuChild(layer, BaseGameLayer::kTagRobNo);
  engine::Node* yes = menuChild(layer, BaseGameLayer::kTagRobYes);
  ASSERT_NE(no, nullptr);
  ASSERT_NE(yes, nullptr);
  EXPECT_EQ(no->getPosition(), engine::Vec2(672.f, 280.f));
  EXPECT_EQ(yes->getPosition(), engine::Vec2(352.f, 280.f));
  // The two buttons differ in their user data, null for no and anything else for yes.
  EXPECT_EQ(no->getUserData(), nullptr);
  EXPECT_NE(yes->getUserData(), nullptr);
  // The word on a button is a child sprite at no fixed index, so all children are searched and a
  // single match is enough.
  bool noWord = false;
  bool yesWord = false;
  for (engine::Node* child : no->getChildren()) noWord |= shows(child, "bujiao.png");
  for (engine::Node* child : yes->getChildren()) yesWord |= shows(child, "jiaodizhu.png");
  EXPECT_TRUE(noWord);
  EXPECT_TRUE(yesWord);

  // After a call the same buttons rob.
  layer->onRobResult(rob(2, true, false));
  layer->doRobAction(0);
  // Both flags are still true from the first search and would hide a missing word if they were not
  // reset.
  noWord = yesWord = false;
  for (engine::Node* child : menuChild(layer, BaseGameLayer::kTagRobNo)->getChildren())
    noWord |= shows(child, "buqiang.png");
  for (engine::Node* child : menuChild(layer, BaseGameLayer::kTagRobYes)->getChildren()) {
    yesWord |= shows(child, "qiangdizhu.png");
  }
  EXPECT_TRUE(noWord);
  EXPECT_TRUE(yesWord);
}

TEST_F(RobTest, AnAnswerIsSentAndTheAskGoes) {
  // Yes and no take the same path and differ only in the flag that is sent, so one body checks
  // both on a fresh layer each.
  for (const bool answer : {true, false}) {
    SCOPED_TRACE(answer);
    BaseGameLayer* layer = dealtLayer(0, seventeenCards());
    // Messages and effects from the deal are already on record, so their counts are noted before
    // the answer is given.
    const std::size_t sentBefore = sentRoom().size();
    const std::size_t effectsBefore = playedEffects().size();
    layer->robCallback(
        menuChild(layer, answer ? BaseGameLayer::kTagRobYes : BaseGameLayer::kTagRobNo));
    EXPECT_EQ(effectsSince(effectsBefore), std::vector<std::string>{"SpecOk.mp3"});
    const auto sent = sentRoom();
    ASSERT_EQ(sent.size(), sentBefore + 1);
    ASSERT_EQ(sent.back().messagetype(), RMessageWrapper::RRobRequest);
    EXPECT_EQ(sent.back().robrequest().rob(), answer);
    EXPECT_EQ(sent.back().robrequest().positionid(), 0);
    EXPECT_EQ(sent.back().robrequest().tableid(), 17);
    // The buttons and the clock have gone although no result has come back from the server, so the
    // same question cannot be answered twice.
    EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagRobNo), nullptr);
    EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagRobYes), nullptr);
    EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagClock), nullptr);
  }
}

TEST_F(RobTest, AnotherSeatIsAskedWithAClockBesideItAndItsMarkerGoes) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  layer->onRobResult(rob(0, false, false));  // seat 1 (right) is asked next
  ASSERT_NE(marker(layer, BaseGameLayer::kTagMarkerSelf), nullptr);
  auto* clock = dynamic_cast<ClockSprite*>(layer->getChildByTag(BaseGameLayer::kTagClock));
  ASSERT_NE(clock, nullptr);
  // The clock stands 60 further out and 40 higher than the seat's marker: 724 + 60 = 784 and 364 +
  // 40 = 404. On the left the same offsets give 300 - 60 = 240.
  EXPECT_EQ(clock->getPosition(), engine::Vec2(784.f, 404.f));
  EXPECT_EQ(clock->getLocalZOrder(), 840);
  // A lookup by tag returns just one node, so a leftover clock could go unnoticed. Counting the
  // tag shows that the old clock was taken away when the new one came.
  EXPECT_EQ(countTag(layer, BaseGameLayer::kTagClock), 1);
  layer->onRobResult(rob(1, false, false));  // seat 2 (left)
  clock = dynamic_cast<ClockSprite*>(layer->getChildByTag(BaseGameLayer::kTagClock));
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->getPosition(), engine::Vec2(240.f, 404.f));
  EXPECT_EQ(countTag(layer, BaseGameLayer::kTagClock), 1);
}

// --- answers --------------------------------------------------------------------------------

TEST_F(RobTest, ACallAndTwoRobsMultiplyByFourAndStartTheRobbingMusicOnce) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  // The numbers have to be read before the first answer, because each rob draws from the same
  // generator. The first belongs to seat 1 and the second to seat 2.
  const std::vector<int> robs = nextRobNumbers();
  const std::size_t effectsBefore = playedEffects().size();
  const std::size_t musicBefore = playedMusic().size();

  layer->onRobResult(rob(0, true, false));
  EXPECT_TRUE(layer->isJiaodizhu());
  // The first yes is a call and leaves the bet at 15. Each yes after it is a rob and doubles: 15,
  // 30, 60.
  EXPECT_EQ(layer->getBet(), 15);
  EXPECT_TRUE(shows(marker(layer, BaseGameLayer::kTagMarkerSelf), "a_jiaodizhu.png"));
  EXPECT_EQ(marker(layer, BaseGameLayer::kTagMarkerSelf)->getPosition(),
            engine::Vec2(512.f, 280.f));
  EXPECT_EQ(marker(layer, BaseGameLayer::kTagMarkerSelf)->getLocalZOrder(), 840);

  layer->onRobResult(rob(1, true, false));
  EXPECT_EQ(layer->getBet(), 30);
  EXPECT_TRUE(shows(marker(layer, BaseGameLayer::kTagMarkerXiajia), "a_qiangdizhu.png"));
  EXPECT_EQ(marker(layer, BaseGameLayer::kTagMarkerXiajia)->getPosition(),
            engine::Vec2(724.f, 364.f));
  // The third argument marks the last answer of the round, so the layer must not go on to ask seat
  // 0 again.
  layer->onRobResult(rob(2, true, true));
  EXPECT_EQ(layer->getBet(), 60);
  EXPECT_TRUE(shows(marker(layer, BaseGameLayer::kTagMarkerShangjia), "a_qiangdizhu.png"));
  EXPECT_EQ(marker(layer, BaseGameLayer::kTagMarkerShangjia)->getPosition(),
            engine::Vec2(300.f, 364.f));
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagClock),
            nullptr);  // the last answer asks nobody

  // The call has a single voice without a number, while each rob uses one of the forecast numbers.
  // Seats 0 and 1 speak with the male voice, seat 2 with the female one.
  EXPECT_EQ(effectsSince(effectsBefore),
            (std::vector<std::string>{"Man_Order.mp3", "Man_Rob" + std::to_string(robs[0]) + ".mp3",
                                      "Woman_Rob" + std::to_string(robs[1]) + ".mp3"}));
  // Only the music started since the first answer is kept. Two robs must leave one entry, as the
  // second finds the robbing music already running.
  const std::vector<std::string> music(playedMusic().begin() + static_cast<long>(musicBefore),
                                       playedMusic().end());
  EXPECT_EQ(music, std::vector<std::string>{"MusicEx_Exciting.mp3"});
  // The robbing piece plays once instead of looping; the normal music takes over from it later.
  EXPECT_FALSE(engine::SimpleAudioEngine::getInstance()->isBackgroundMusicLooping());
  const auto pops = childrenOf<BetSprite>(layer);
  // One multiplier animation per rob and none for the call.
  ASSERT_EQ(pops.size(), 2u);
  EXPECT_EQ(pops[0]->getMultiplier(), 2);
  EXPECT_EQ(pops[0]->getLocalZOrder(), 4);
}

// Time is counted from the first rob. The second one at 30 s must not start it again, so 1.6 s
// later, at 31.6 s, the 31.5 s are over. A restart would have moved the end to 61.5 s.
TEST_F(RobTest, TheRobbingMusicGivesWayToTheNormalMusicAfterItsTime) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  layer->onRobResult(rob(0, true, false));
  layer->onRobResult(rob(1, true, false));
  EXPECT_TRUE(layer->isExciting());
  advance(30.f);
  layer->onRobResult(rob(2, true, false));  // within the 31.5 s: no restart
  // The forecast is made after the last rob, which draws a voice number itself, and before the
  // time step in which the layer picks one of the two normal pieces.
  const uint32_t seed = GameUtils::getSeed();
  const int pick = GameUtils::getRandomInt(1, 2);
  GameUtils::setSeed(seed);
  advance(1.6f);
  EXPECT_FALSE(layer->isExciting());
  const std::vector<std::string> music = playedMusic();
  // The last two entries are read from the end, so the list must hold at least two.
  ASSERT_GE(music.size(), 2u);
  EXPECT_EQ(music[music.size() - 2], "MusicEx_Exciting.mp3");
  EXPECT_EQ(music.back(), pick == 1 ? "MusicEx_Normal.mp3" : "MusicEx_Normal2.mp3");
  EXPECT_TRUE(engine::SimpleAudioEngine::getInstance()->isBackgroundMusicLooping());
}

TEST_F(RobTest, NobodyCallingClearsTheTableForTheNextDeal) {
  struct Case {
    bool openStart;
    int bet;
  };
  // The open-cards start runs the same round at 15 x 5 = 75, to show that clearing the table
  // leaves the start multiplier alone.
  for (const Case c : {Case{false, 15}, Case{true, 75}}) {
    SCOPED_TRACE(c.openStart);
    BaseGameLayer* layer = addLayer();
    if (c.openStart) layer->mingpaiCallback(nullptr);
    // The multiplier in the seating message has to match the start that was asked for, as the bet
    // is worked out from this echo.
    layer->onRoomEnter(seating(0, c.openStart ? 5 : 1));
    layer->onBeginGame(deal(seventeenCards()));
    // Four seconds are enough for the whole deal, so the calling starts with all cards and backs
    // in place.
    advance(4.f);
    const std::size_t effectsBefore = playedEffects().size();
    layer->onRobResult(rob(0, false, false));
    layer->onRobResult(rob(1, false, false));
    // The third no is marked as the last answer, so nobody is asked again and the round waits for
    // the end message.
    layer->onRobResult(rob(2, false, true));
    EXPECT_EQ(
        effectsSince(effectsBefore),
        (std::vector<std::string>{"Man_NoOrder.mp3", "Man_NoOrder.mp3", "Woman_NoOrder.mp3"}));
    EXPECT_TRUE(shows(marker(layer, BaseGameLayer::kTagMarkerShangjia), "a_bujiao.png"));

    layer->onRobEndResult(nobodyCalled());
    // Cards, backs, counters and markers all have to go, because the next deal lays new ones in
    // the same places under the same tags.
    EXPECT_EQ(layer->getCardNode()->getChildrenCount(), 0u);
    EXPECT_EQ(layer->getShangjiaNode()->getChildrenCount(), 0u);
    EXPECT_EQ(layer->getXiajiaNode()->getChildrenCount(), 0u);
    for (int tag : {BaseGameLayer::kTagCounterShangjia, BaseGameLayer::kTagCounterXiajia,
                    BaseGameLayer::kTagMarkerSelf, BaseGameLayer::kTagMarkerShangjia,
                    BaseGameLayer::kTagMarkerXiajia}) {
      EXPECT_EQ(layer->getChildByTag(tag), nullptr) << tag;
    }
    EXPECT_EQ(layer->getHand().getCardCount(), 0);
    EXPECT_FALSE(layer->isJiaodizhu());
    // The bet stays at 15 or 75, and the flag of the open-cards start survives along with it.
    EXPECT_EQ(layer->getBet(), c.bet);
    EXPECT_EQ(layer->isDubo(), c.openStart);

    // The next deal plays as the first.
    layer->onBeginGame(deal(seventeenCards()));
    advance(4.f);
    // The hand counts 17 and not 34, so the cards of the failed round are not carried over.
    EXPECT_EQ(layer->getHand().getCardCount(), 17);
    EXPECT_NE(menuChild(layer, BaseGameLayer::kTagRobYes), nullptr);
  }
}

// The same answer means something else once a call exists: voice and marker are those for not
// robbing, not those for not calling. A no never touches the bet.
TEST_F(RobTest, ANoAfterACallIsNoRob) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  layer->onRobResult(rob(0, true, false));
  // Noted after the call, so that the caller's own voice is left out of the comparison.
  const std::size_t effectsBefore = playedEffects().size();
  layer->onRobResult(rob(1, false, false));
  EXPECT_EQ(effectsSince(effectsBefore), std::vector<std::string>{"Man_NoRob.mp3"});
  EXPECT_TRUE(shows(marker(layer, BaseGameLayer::kTagMarkerXiajia), "a_buqiang.png"));
  EXPECT_EQ(layer->getBet(), 15);
}

// --- the landlord fixed ---------------------------------------------------------------------

TEST_F(RobTest, TheOwnLandlordDoublesAndEveryFigureShowsItsRoleUnderACloud) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  engine::Node* before = layer->getChildByTag(BaseGameLayer::kTagSelf);
  // The position is copied before the role change, so the later checks do not rely on the old
  // figure still existing.
  const engine::Vec2 selfAt = before->getPosition();
  // The bottom cards bring multiplier 1, so the step from 15 to 30 comes from the own landlord
  // role alone.
  layer->onRobEndResult(landlordFixed(0, {1, 2, 3}, 1));

  EXPECT_EQ(layer->getDizhuPosition(), 0);
  EXPECT_EQ(layer->getBet(), 30);
  engine::Node* self = layer->getChildByTag(BaseGameLayer::kTagSelf);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->getName(), "self 1 landlord 1");
  EXPECT_EQ(self->getPosition(), selfAt);
  EXPECT_EQ(self->getLocalZOrder(), 799);
  engine::Node* cloud = layer->getChildByName("cloud");
  ASSERT_NE(cloud, nullptr);
  EXPECT_EQ(cloud->getPosition(), selfAt);
  EXPECT_GT(cloud->getLocalZOrder(), self->getLocalZOrder());  // the cloud covers the figure

  // Left: seat 2, a woman farmer; right: seat 1, a man farmer, mirrored.
  engine::Node* left = layer->getAvatarMenu()->getChildByTag(BaseGameLayer::kTagAvatarShangjia);
  engine::Node* right = layer->getAvatarMenu()->getChildByTag(BaseGameLayer::kTagAvatarXiajia);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  // The role picture is the child with tag 1 on each neighbour's figure.
  auto* leftRole = dynamic_cast<engine::Sprite*>(left->getChildByTag(1));
  auto* rightRole = dynamic_cast<engine::Sprite*>(right->getChildByTag(1));
  ASSERT_NE(leftRole, nullptr);
  ASSERT_NE(rightRole, nullptr);
  EXPECT_TRUE(shows(leftRole, "f_nongming.png"));
  EXPECT_TRUE(shows(rightRole, "m_nongming.png"));
  EXPECT_FALSE(leftRole->isFlippedX());
  EXPECT_TRUE(rightRole->isFlippedX());
  EXPECT_EQ(leftRole->getPosition(), engine::Vec2(50.f, 50.f));
  EXPECT_EQ(leftRole->getLocalZOrder(), 2);
  EXPECT_NE(left->getChildByName("cloud"), nullptr);
}

TEST_F(RobTest, AnOpponentLandlordShowsOnItsFigure) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  layer->onRobEndResult(landlordFixed(2, {1, 2, 3}, 1));
  // Only the own landlord role doubles the bet shown here; with the landlord at seat 2 it stays at
  // 15.
  EXPECT_EQ(layer->getBet(), 15);
  // The last number in the name is the landlord flag, 0 now that the own seat is a farmer.
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagSelf)->getName(), "self 1 landlord 0");
  engine::Node* left = layer->getAvatarMenu()->getChildByTag(BaseGameLayer::kTagAvatarShangjia);
  EXPECT_TRUE(shows(left->getChildByTag(1), "f_dizhu.png"));
}

TEST_F(RobTest, TheBottomCardsShowAtTheTopLeftAtMostThree) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  // Five cards are sent and the first three are shown in the order sent. They stand 30 apart at x
  // = 45, 75 and 105, and each lies above the one before it.
  layer->onRobEndResult(landlordFixed(1, {7, 8, 9, 10, 11}, 1));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto* card =
        dynamic_cast<SmallCardSprite*>(layer->getChildByTag(BaseGameLayer::kTagBottomCard + i));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getCard(), 7 + i);
    EXPECT_EQ(card->getPosition(), engine::Vec2(45.f + 30.f * static_cast<float>(i), 638.f));
    EXPECT_EQ(card->getLocalZOrder(), 850 + i);
  }
  // Counting by type also catches a fourth card that might have been added under some other tag.
  EXPECT_EQ(childrenOf<SmallCardSprite>(layer).size(), 3u);
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagBottomBadge), nullptr);
}

TEST_F(RobTest, TheBottomMultiplierShowsItsRealValueAndMultiplies) {
  struct Case {
    int dipaibet;
    const char* badge;  // null: no badge
    int bet;
  };
  // The landlord sits at seat 1, so no own doubling mixes in and the bet is 15 times the bottom
  // multiplier. A value of 0 counts like 1: no badge, and the bet is not wiped out.
  for (const Case c : {Case{1, nullptr, 15}, Case{0, nullptr, 15}, Case{2, "2", 30},
                       Case{3, "3", 45}, Case{4, "4", 60}}) {
    SCOPED_TRACE(c.dipaibet);
    BaseGameLayer* layer = dealtLayer(0, seventeenCards());
    layer->onRobEndResult(landlordFixed(1, {1, 2, 3}, c.dipaibet));
    EXPECT_EQ(layer->getBet(), c.bet);
    engine::Node* badge = layer->getChildByTag(BaseGameLayer::kTagBottomBadge);
    if (c.badge == nullptr) {
      EXPECT_EQ(badge, nullptr);
      continue;
    }
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(shows(badge, "dipaibet.png"));
    EXPECT_EQ(badge->getPosition(), engine::Vec2(145.f, 683.f));
    // The third bottom card has order 852, so the badge lies just above all three.
    EXPECT_EQ(badge->getLocalZOrder(), 853);
    const auto labels = childrenOf<engine::Label>(badge);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getString(), c.badge);
    EXPECT_EQ(labels[0]->getPosition(), engine::Vec2(25.f, 27.f));
    EXPECT_FLOAT_EQ(labels[0]->getRotation(), -25.f);
    EXPECT_EQ(labels[0]->getColor(), (engine::Color3B{246, 31, 31}));
    EXPECT_EQ(labels[0]->getTTFConfig().fontSize, 28.f);
  }
}

// The badge and the left seat's row are both direct children found by tag, so the two tags must
// never meet. The passes bring the left seat to its turn, where its row is removed.
TEST_F(RobTest, RemovingTheLeftSeatsRowNeverTakesTheBadge) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  layer->onRobEndResult(landlordFixed(0, {1, 2, 3}, 2));
  ASSERT_NE(layer->getChildByTag(BaseGameLayer::kTagBottomBadge), nullptr);
  layer->onCardActionResult(play(1, {}, 0, 17));  // the right seat passes: the left seat's turn
  layer->onCardActionResult(play(2, {}, 0, 17));  // the left seat's row (446) goes with its turn
  EXPECT_NE(layer->getChildByTag(BaseGameLayer::kTagBottomBadge), nullptr);
  // The restart does take the badge away, so it cannot carry over into the next hand.
  layer->restart();
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagBottomBadge), nullptr);
}

// --- doubling -------------------------------------------------------------------------------

TEST_F(RobTest, CoinsUpToTheRoomsCapMayDoubleOneLessCannot) {
  struct Case {
    int64_t coins;
    bool offered;
  };
  // The limit itself still counts as enough; the second case is one coin below it, so the
  // comparison is pinned from both sides.
  for (const Case c :
       {Case{table_test::kMaxPerScore, true}, Case{table_test::kMaxPerScore - 1, false}}) {
    SCOPED_TRACE(c.coins);
    BaseGameLayer* layer = dealtLayer(0, seventeenCards());
    // The score sits in the shared data manager and is set before the landlord is fixed, since
    // that message triggers the check.
    DataManager::sharedDataManager()->getPlayerinfo()->score = c.coins;
    const std::size_t sentBefore = sentRoom().size();
    layer->onRobEndResult(landlordFixed(1, {1, 2, 3}, 1));
    const auto sent = sentRoom();
    engine::Node* no = menuChild(layer, BaseGameLayer::kTagNoDouble);
    engine::Node* yes = menuChild(layer, BaseGameLayer::kTagDouble);
    if (c.offered) {
      // While the choice is open nothing is sent; the answer waits for the player.
      EXPECT_EQ(sent.size(), sentBefore);
      ASSERT_NE(no, nullptr);
      ASSERT_NE(yes, nullptr);
      EXPECT_EQ(no->getPosition(), engine::Vec2(672.f, 280.f));
      EXPECT_EQ(yes->getPosition(), engine::Vec2(352.f, 280.f));
      auto* clock = dynamic_cast<ClockSprite*>(layer->getChildByTag(BaseGameLayer::kTagClock));
      ASSERT_NE(clock, nullptr);
      // The doubling question runs for 3 seconds, much shorter than the 30 for calling.
      EXPECT_EQ(clock->getStartSeconds(), 3);
      continue;
    }
    EXPECT_EQ(no, nullptr);
    EXPECT_EQ(yes, nullptr);
    // Below the limit the layer answers no on its own, without buttons and without any press.
    ASSERT_EQ(sent.size(), sentBefore + 1);
    ASSERT_EQ(sent.back().messagetype(), RMessageWrapper::RDouble);
    EXPECT_FALSE(sent.back().doublerequest().doubled());
    // The notice is found by its text, as other labels may hang on the layer too.
    engine::Label* text = nullptr;
    for (auto* label : childrenOf<engine::Label>(layer)) {
      if (label->getString() == "您的土豪金不足1000，无法加倍") text = label;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getPosition(), engine::Vec2(512.f, 480.f));
    EXPECT_EQ(text->getLocalZOrder(), 1880);
    EXPECT_EQ(text->getColor(), (engine::Color3B{135, 63, 15}));
    // After 2.6 s the notice has removed itself; every remaining label is checked, not just the
    // first.
    advance(2.6f);
    for (auto* label : childrenOf<engine::Label>(layer))
      EXPECT_NE(label->getString(), "您的土豪金不足1000，无法加倍");
  }
}

TEST_F(RobTest, TheOwnDoubleCountsOthersOnlyShowTheirMarker) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  layer->onRobEndResult(landlordFixed(1, {1, 2, 3}, 1));
  // Pressing the button only sends the wish and takes the question away. The bet is still 15
  // further down and rises when the server's result for the own seat arrives.
  layer->doubleCallback(menuChild(layer, BaseGameLayer::kTagDouble));
  const auto sent = sentRoom();
  ASSERT_EQ(sent.back().messagetype(), RMessageWrapper::RDouble);
  EXPECT_TRUE(sent.back().doublerequest().doubled());
  EXPECT_EQ(sent.back().doublerequest().tableid(), 17);
  EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagDouble), nullptr);
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagClock), nullptr);

  const std::size_t effectsBefore = playedEffects().size();
  // Seat 2 doubles, yet the bet shown is the own one, so only the marker and the voice change.
  layer->onDoubleResult(doubled(2, true));
  EXPECT_EQ(layer->getBet(), 15);
  EXPECT_TRUE(shows(marker(layer, BaseGameLayer::kTagMarkerShangjia), "a_double.png"));
  layer->onDoubleResult(doubled(1, false));
  EXPECT_TRUE(shows(marker(layer, BaseGameLayer::kTagMarkerXiajia), "a_nodouble.png"));
  // The own yes doubles the bet from 15 to 30, the only one of the three results that does.
  layer->onDoubleResult(doubled(0, true));
  EXPECT_EQ(layer->getBet(), 30);
  EXPECT_TRUE(shows(marker(layer, BaseGameLayer::kTagMarkerSelf), "a_double.png"));
  EXPECT_EQ(effectsSince(effectsBefore),
            (std::vector<std::string>{"Woman_jiabei.mp3", "Man_bujiabei.mp3", "Man_jiabei.mp3"}));
}

TEST_F(RobTest, TheLandlordLeadsOnceTheDoublingIsOver) {
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  layer->onRobEndResult(landlordFixed(0, {1, 2, 3}, 1));
  // The right seat's answer puts up a marker first, so there is something for the lead message to
  // clear.
  layer->onDoubleResult(doubled(1, true));
  protocol::RDizhuChupai lead;
  lead.set_positionid(0);
  // The own question was never answered; the lead message closes it all the same, removing both
  // buttons.
  layer->onDizhuchupai(lead);
  EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagDouble), nullptr);
  EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagNoDouble), nullptr);
  EXPECT_EQ(marker(layer, BaseGameLayer::kTagMarkerXiajia), nullptr);
  // A free lead: only the play button.
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagChu), nullptr);
  // With no play on the table there is nothing to pass on or to beat, so neither the pass nor the
  // hint button appears.
  EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagPass), nullptr);
  EXPECT_EQ(menuChild(layer, BaseGameLayer::kTagTishi), nullptr);
}

// --- bad seats ------------------------------------------------------------------------------

TEST_F(RobTest, AMessageWithASeatOutsideZeroToTwoIsDropped) {
  // The layer is waiting for the own answer, and four handlers in turn get a seat just above, far
  // above or below the range. Each has to drop its message before changing anything.
  BaseGameLayer* layer = dealtLayer(0, seventeenCards());
  clearLog();
  const std::size_t effectsBefore = playedEffects().size();
  layer->onRobResult(rob(3, true, false));
  // Taken over, this message would have put up the bottom cards and raised the bet to 15 x 3 = 45;
  // neither may happen.
  layer->onRobEndResult(landlordFixed(-1, {1, 2, 3}, 3));
  layer->onDoubleResult(doubled(9, true));
  protocol::RDizhuChupai lead;
  lead.set_positionid(4);
  layer->onDizhuchupai(lead);
  EXPECT_TRUE(logContains("onRobResult: seat 3 outside 0..2, dropped"));
  EXPECT_TRUE(logContains("onRobEndResult: seat -1 outside 0..2, dropped"));
  EXPECT_TRUE(logContains("onDoubleResult: seat 9 outside 0..2, dropped"));
  EXPECT_TRUE(logContains("onDizhuchupai: seat 4 outside 0..2, dropped"));
  EXPECT_EQ(effectsSince(effectsBefore), std::vector<std::string>{});
  EXPECT_EQ(layer->getBet(), 15);
  // The value -1 stands for a landlord not yet fixed.
  EXPECT_EQ(layer->getDizhuPosition(), -1);
  EXPECT_FALSE(layer->isJiaodizhu());
  EXPECT_NE(menuChild(layer, BaseGameLayer::kTagRobYes), nullptr);  // still the own ask
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagBottomCard), nullptr);
}

}  // namespace
