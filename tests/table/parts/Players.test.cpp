// The players' displays: opponents joining and leaving (each seat on its own), the deal hiding
// them, the popup of a tapped opponent, the idle animations by the clock, and the chat the table
// server relays. The fixture seats the own player at seat 1, a woman "左家" at seat 0 (left, a
// user id above 32 bits) and a man "右家" at seat 2 (right). Positions are worked for the
// 1024 x 768 visible area: the left anchor (60, 324), the right one (964, 324).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/label/Label.h"
#include "engine/label/LabelAtlas.h"
#include "engine/menu/Menu.h"
#include "platform/gif/CacheGif.h"
#include "table/AvatarAnimate.h"
#include "table/AvatarItem.h"
#include "table/PlayerLayer.h"
#include "table/TablePlayersView.h"
#include "tests/table/parts/PartsFixture.h"

namespace {

using parts_test::kLeftUserId;
using parts_test::kRightUserId;
using table_workloads::kOwnUserId;

// Feeds the table layer joins, leaves, deal steps and chat, then reads back child nodes, played
// sounds and log lines. Messages name seats or user ids, while the display is found by tag: with
// the own player at seat 1, seat 0 maps to the Shangjia tags and seat 2 to the Xiajia ones. The
// parts hang under different parents, which the helpers hide: avatars in the avatar menu, names,
// coins and ready signs in the player node, bubbles on the layer itself and emoticons in the node
// from getExpNode(). Sounds are compared from a count taken beforehand, and timed effects are run
// with advance().
class PlayersTest : public parts_test::PartsTest {
 protected:
  // Gives null when the seat has no avatar, since a dynamic_cast of a null pointer is null; the
  // tests use that to see that a seat is empty.
  static AvatarItem* item(const BaseGameLayer* layer, int tag) {
    return dynamic_cast<AvatarItem*>(layer->getAvatarMenu()->getChildByTag(tag));
  }
  static engine::Node* player(const BaseGameLayer* layer, int tag) {
    return layer->getPlayerNode()->getChildByTag(tag);
  }
  static std::string atlasText(const engine::Node* node) {
    const auto* atlas = dynamic_cast<const engine::LabelAtlas*>(node);
    return atlas != nullptr ? atlas->getString() : "<none>";
  }
  static void leave(BaseGameLayer* layer, int seat) {
    protocol::RPlayerLeave left;
    left.set_positionid(seat);
    layer->onPlayerLeave(left);
  }
  static engine::Sprite* bubble(const BaseGameLayer* layer, int tag) {
    return dynamic_cast<engine::Sprite*>(layer->getChildByTag(tag));
  }
  static std::string bubbleText(const engine::Node* bubble) {
    const auto labels = childrenOf<engine::Label>(bubble);
    return labels.empty() ? "<none>" : labels.front()->getString();
  }
};

TEST_F(PlayersTest, TheOwnPlayerHasAFigureANameAndAHiddenReadySign) {
  BaseGameLayer* layer = addLayer();
  auto* name = dynamic_cast<engine::Label*>(layer->getChildByTag(BaseGameLayer::kTagSelfName));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getString(), DataManager::sharedDataManager()->getDisplayName());
  EXPECT_EQ(name->getPosition(), engine::Vec2(10.f, 8.f));
  EXPECT_EQ(name->getAnchorPoint(), engine::Vec2::ZERO);
  engine::Node* ready = layer->getChildByTag(BaseGameLayer::kTagSelfReady);
  ASSERT_NE(ready, nullptr);
  EXPECT_TRUE(shows(ready, "hand.png"));
  EXPECT_EQ(ready->getPosition(), engine::Vec2(512.f, 104.f));
  EXPECT_FALSE(ready->isVisible());
  EXPECT_TRUE(shows(layer->getChildByTag(BaseGameLayer::kTagSelf), "boy.png"));

  // The sign exists from the start and is only switched: visible before the start, then hidden
  // together with the name once bidding is about to begin.
  layer->updateSelfBeforeStart();
  EXPECT_TRUE(ready->isVisible());
  layer->updateSelfBeforeRob();
  EXPECT_FALSE(ready->isVisible());
  EXPECT_FALSE(name->isVisible());
}

TEST_F(PlayersTest, TheSeatBeforeIsShownLeftAndTheSeatAfterRightWithAMirroredAvatar) {
  BaseGameLayer* layer = seatedLayer();
  AvatarItem* left = item(layer, BaseGameLayer::kTagAvatarShangjia);
  AvatarItem* right = item(layer, BaseGameLayer::kTagAvatarXiajia);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  // The anchor + (-23 / +23, 0 x 0.5 + 100 x 0.5 - 35).
  EXPECT_EQ(left->getPosition(), engine::Vec2(37.f, 339.f));
  // Worked: 964 + 23 = 987 across and 324 + 50 - 35 = 339 up. The left avatar has the same height
  // at 60 - 23 = 37, and the positions below are offsets from these two points.
  EXPECT_EQ(right->getPosition(), engine::Vec2(987.f, 339.f));
  auto* leftPicture = dynamic_cast<engine::Sprite*>(left->getChildByTag(1));
  auto* rightPicture = dynamic_cast<engine::Sprite*>(right->getChildByTag(1));
  EXPECT_TRUE(shows(leftPicture, "girl.png"));
  EXPECT_FALSE(leftPicture->isFlippedX());
  EXPECT_TRUE(shows(rightPicture, "boy.png"));
  EXPECT_TRUE(rightPicture->isFlippedX());
  EXPECT_EQ(left->getPlayerinfo()->nickname, "左家");
  // Compares pointers, not contents: the item's user data has to be the very record the item
  // holds.
  EXPECT_EQ(left->getUserData(), left->getPlayerinfo());

  // Left: ready (x + 250, y + 40), coin icon (x + 120, y - 75), coins icon + (30, -25).
  EXPECT_EQ(player(layer, 422)->getPosition(), engine::Vec2(287.f, 379.f));
  // From the avatar at (37, 339): 37 + 120 = 157 and 339 - 75 = 264. The coin label then starts
  // from this icon, not from the avatar: 157 + 30 = 187 and 264 - 25 = 239.
  EXPECT_EQ(player(layer, BaseGameLayer::kTagCoinIconShangjia)->getPosition(),
            engine::Vec2(157.f, 264.f));
  EXPECT_EQ(player(layer, BaseGameLayer::kTagCoinLabelShangjia)->getPosition(),
            engine::Vec2(187.f, 239.f));
  EXPECT_EQ(atlasText(player(layer, BaseGameLayer::kTagCoinLabelShangjia)), "5000");
  // Right: ready (x - 250, y + 40), coin icon (x - 120, y - 75), coins icon - (4 x 28 + 30, 25).
  EXPECT_EQ(player(layer, 423)->getPosition(), engine::Vec2(737.f, 379.f));
  // The icon is at 987 - 120 = 867. The label goes left of it by 28 for each of the four digits of
  // 7000 plus 30, 142 in all, which gives 725.
  EXPECT_EQ(player(layer, BaseGameLayer::kTagCoinLabelXiajia)->getPosition(),
            engine::Vec2(867.f - 142.f, 239.f));
  auto* name = dynamic_cast<engine::Label*>(player(layer, BaseGameLayer::kTagNameXiajia));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getString(), "右家");
  // Half the measured width is taken off because the width of the text depends on the font, so no
  // fixed number would do.
  EXPECT_EQ(name->getPosition().x, 987.f - name->getContentSize().width * 0.5f - 100.f);
  EXPECT_EQ(name->getPosition().y, 309.f);
  // The seats keep the full ids.
  EXPECT_EQ(layer->getUserId(0), kLeftUserId);
  EXPECT_EQ(layer->getUserId(2), kRightUserId);
  // The left player joined with sex 1, which counts as not male.
  EXPECT_FALSE(layer->isMale(0));
}

TEST_F(PlayersTest, OneOpponentLeavingTakesOnlyThatSeatAndEmptiesItsIdAndSex) {
  BaseGameLayer* layer = seatedLayer();
  leave(layer, 0);
  EXPECT_EQ(item(layer, BaseGameLayer::kTagAvatarShangjia), nullptr);
  for (int tag : {422, BaseGameLayer::kTagNameShangjia, BaseGameLayer::kTagCoinIconShangjia,
                  BaseGameLayer::kTagCoinLabelShangjia}) {
    EXPECT_EQ(player(layer, tag), nullptr) << tag;
  }
  // An id of 0 marks the empty seat. Its sex falls back to male, which shows a real reset here
  // because the player who left was a woman.
  EXPECT_EQ(layer->getUserId(0), 0);
  EXPECT_TRUE(layer->isMale(0));
  // The right opponent stays as it was.
  ASSERT_NE(item(layer, BaseGameLayer::kTagAvatarXiajia), nullptr);
  for (int tag : {423, BaseGameLayer::kTagNameXiajia, BaseGameLayer::kTagCoinIconXiajia,
                  BaseGameLayer::kTagCoinLabelXiajia}) {
    EXPECT_NE(player(layer, tag), nullptr) << tag;
  }
  EXPECT_EQ(layer->getUserId(2), kRightUserId);
  // A leave for the own seat empties nothing.
  leave(layer, 1);
  EXPECT_NE(item(layer, BaseGameLayer::kTagAvatarXiajia), nullptr);
}

TEST_F(PlayersTest, AJoinForAnOccupiedSeatReplacesThatSeatsItemOnly) {
  BaseGameLayer* layer = seatedLayer();
  // No leave comes first, so the join itself has to clear the old item, name and coins of seat 2.
  // The new player also differs in sex, id and coins, so stale data would show.
  layer->onPlayerEnter(joining(2, "新人", 1, -300, 77));
  // Counting by tag is needed here: getChildByTag returns a single node and would not reveal an
  // old one left beside the new.
  EXPECT_EQ(countTag(layer->getAvatarMenu(), BaseGameLayer::kTagAvatarXiajia), 1);
  EXPECT_EQ(countTag(layer->getPlayerNode(), BaseGameLayer::kTagCoinLabelXiajia), 1);
  EXPECT_EQ(countTag(layer->getPlayerNode(), BaseGameLayer::kTagNameXiajia), 1);
  EXPECT_EQ(item(layer, BaseGameLayer::kTagAvatarXiajia)->getPlayerinfo()->nickname, "新人");
  EXPECT_EQ(layer->getUserId(2), 77);
  // Coins below 0 show as 0: the digit sheet has no minus sign.
  EXPECT_EQ(atlasText(player(layer, BaseGameLayer::kTagCoinLabelXiajia)), "0");
  EXPECT_EQ(item(layer, BaseGameLayer::kTagAvatarShangjia)->getPlayerinfo()->nickname, "左家");
}

TEST_F(PlayersTest, TheDealTakesTheReadySignsAndHidesNamesAndCoinsUntilTheSettlement) {
  BaseGameLayer* layer = seatedLayer();
  // The argument is a seat, so only the left side changes. Its ready sign is removed for good,
  // while name and coins stay in the tree, hidden, and can be shown again.
  layer->updateOtherPlayerBeforeRob(0);
  EXPECT_EQ(player(layer, 422), nullptr);
  for (int tag : {BaseGameLayer::kTagNameShangjia, BaseGameLayer::kTagCoinIconShangjia,
                  BaseGameLayer::kTagCoinLabelShangjia}) {
    ASSERT_NE(player(layer, tag), nullptr);
    EXPECT_FALSE(player(layer, tag)->isVisible());
  }
  // The right player's name is still visible because its own seat has not been handled yet.
  EXPECT_TRUE(player(layer, BaseGameLayer::kTagNameXiajia)->isVisible());
  layer->updateOtherPlayerAfterEnd(0, 100);
  EXPECT_TRUE(player(layer, BaseGameLayer::kTagNameShangjia)->isVisible());
}

TEST_F(PlayersTest, TheRestartEmptiesBothOpponentSeats) {
  BaseGameLayer* layer = seatedLayer();
  // Unlike the deal, the restart removes the nodes altogether, so both parents end up with no
  // children.
  layer->restart();
  EXPECT_TRUE(layer->getAvatarMenu()->getChildren().empty());
  EXPECT_TRUE(layer->getPlayerNode()->getChildren().empty());
}

TEST_F(PlayersTest, ATapOnAnOpponentShowsThatOpponentsRecord) {
  BaseGameLayer* layer = seatedLayer();
  AvatarItem* left = item(layer, BaseGameLayer::kTagAvatarShangjia);
  // Runs the item's callback directly, so the test does not depend on where the avatar stands.
  left->activate();
  const auto popups = childrenOf<PlayerLayer>(layer);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups.front()->getLocalZOrder(), 940);
  std::vector<std::string> texts;
  // Labels are collected in child order, and the indexes below rely on that order. The size is
  // asserted first so that no index runs past the end.
  for (auto* label : childrenOf<engine::Label>(popups.front())) texts.push_back(label->getString());
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0], "昵\u3000称：左家");
  EXPECT_EQ(texts[1], "土豪金：5000");
  // The counts come from joining(), which gives each player 3 wins, 1 run and 8 games: 3 / 8 =
  // 37.5 % and 1 / 8 = 12.5 %, printed with two decimals and a full-width percent sign.
  EXPECT_EQ(texts[3], "胜\u3000率：37.50％");  // 3 of 8
  EXPECT_EQ(texts[4], "逃跑率：12.50％");      // 1 of 8
  EXPECT_EQ(effectFiles().back(), "SpecOk.mp3");
}

// --- idle animations ------------------------------------------------------------------------

TEST_F(PlayersTest, IdleMoodsRunOnlyOnSecondsDivisibleByFourOnceTheLandlordIsKnown) {
  NormalGameLayer* layer = seatedLayer();
  // A second view of the same layer, ticked by hand.
  const std::unique_ptr<TablePlayers> players = getTableParts().createPlayers(*layer);
  auto* view = dynamic_cast<TablePlayersView*>(players.get());
  ASSERT_NE(view, nullptr);
  // Sums the animations on all three figures. Which figure a tick picks is not fixed, so only the
  // total can be foreseen.
  const auto moods = [&] {
    std::size_t count =
        childrenOf<AvatarAnimate>(layer->getChildByTag(BaseGameLayer::kTagSelf)).size();
    for (int tag : {BaseGameLayer::kTagAvatarShangjia, BaseGameLayer::kTagAvatarXiajia})
      count += childrenOf<AvatarAnimate>(item(layer, tag)).size();
    return count;
  };
  // 1'700'000'000 is 4 x 425'000'000, so the time condition is met and the missing landlord is the
  // one thing holding the mood back.
  setClock(1'700'000'000);  // divisible by 4, but no landlord yet
  view->onUpdateSystemTimer(1.f);
  EXPECT_EQ(moods(), 0u);

  // Fixes seat 2 as the landlord. From here the clock alone decides: ...001 leaves a remainder of
  // 1 and adds nothing, ...004 leaves 0.
  layer->onRobEndResult(landlordFixed(2, {1, 2, 3}, 1));
  setClock(1'700'000'001);
  view->onUpdateSystemTimer(1.f);
  EXPECT_EQ(moods(), 0u);
  setClock(1'700'000'004);
  // The clock stands still, so each of the 12 calls meets the condition and adds one mood. No time
  // is advanced in between, so none of them plays to its end and the total is 12.
  for (int i = 0; i < 12; ++i) view->onUpdateSystemTimer(1.f);  // each tick picks one figure
  EXPECT_EQ(moods(), 12u);
  // Either side may have got no mood at all, so the checks apply to those that are there.
  for (int tag : {BaseGameLayer::kTagAvatarShangjia, BaseGameLayer::kTagAvatarXiajia}) {
    for (AvatarAnimate* mood : childrenOf<AvatarAnimate>(item(layer, tag))) {
      EXPECT_EQ(mood->getMood(), kAvatarNormal);
      EXPECT_EQ(mood->getLocalZOrder(), 5);
      // The right seat (2) is the landlord and a man; the left one a woman farmer.
      EXPECT_EQ(mood->isLandlord(), tag == BaseGameLayer::kTagAvatarXiajia);
      EXPECT_EQ(mood->isMale(), tag == BaseGameLayer::kTagAvatarXiajia);
    }
  }
}

TEST_F(PlayersTest, TheLayersOwnTickRunsEverySecond) {
  NormalGameLayer* layer = seatedLayer();
  layer->onRobEndResult(landlordFixed(0, {1, 2, 3}, 1));
  setClock(1'700'000'004);
  // Long enough for the tick at 1 s and too short for one at 2 s, hence exactly one mood below.
  advance(1.05f);
  std::size_t count =
      childrenOf<AvatarAnimate>(layer->getChildByTag(BaseGameLayer::kTagSelf)).size();
  for (int tag : {BaseGameLayer::kTagAvatarShangjia, BaseGameLayer::kTagAvatarXiajia})
    count += childrenOf<AvatarAnimate>(item(layer, tag)).size();
  EXPECT_EQ(count, 1u);
}

// --- chat -----------------------------------------------------------------------------------

TEST_F(PlayersTest, APhrasesVoiceDependsOnTheSendersGender) {
  BaseGameLayer* layer = seatedLayer();
  // Seating the players may already have played sounds, so only those after this count are
  // compared.
  const std::size_t before = playedEffects().size();
  layer->onGameMessage(chat(kLeftUserId, 3, 1));
  layer->onGameMessage(chat(kRightUserId, 3, 0));
  layer->onGameMessage(chat(kRightUserId, 3, 2));
  // The file number is a base plus the phrase number less one: gender 1 takes 2000, so 2000 + 3 -
  // 1 = 2002, while 0 and 2 both take 1000 and give 1002.
  EXPECT_EQ(effectsSince(before), (std::vector<std::string>{"2002.mp3", "1002.mp3", "1002.mp3"}));
  EXPECT_TRUE(logContains("chat: phrase 3 from seat 0"));
  EXPECT_TRUE(logContains("chat: phrase 3 from seat 2"));
}

TEST_F(PlayersTest, EachSeatsBubbleStandsBesideItsFigureAndGoesAfterThreeSeconds) {
  BaseGameLayer* layer = seatedLayer();
  const std::vector<std::string>& phrases = DataManager::sharedDataManager()->getPhrases();
  // Asserted because phrases[11] is read below. Phrase numbers in messages start at 1, so number
  // 12 is the last entry.
  ASSERT_EQ(phrases.size(), 12u);
  layer->onGameMessage(chat(kOwnUserId, 1, 0));
  layer->onGameMessage(chat(kLeftUserId, 2, 1));
  layer->onGameMessage(chat(kRightUserId, 12, 0));

  engine::Sprite* own = bubble(layer, TablePlayersView::kTagBubbleSelf);
  engine::Sprite* left = bubble(layer, TablePlayersView::kTagBubbleShangjia);
  engine::Sprite* right = bubble(layer, TablePlayersView::kTagBubbleXiajia);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_TRUE(shows(own, "msg_tipbg.png"));
  // The own figure's point (45, 90) plus (30, 130). The left bubble uses the same offset from its
  // avatar at (37, 339).
  EXPECT_EQ(own->getPosition(), engine::Vec2(45.f + 30.f, 90.f + 130.f));
  EXPECT_TRUE(shows(left, "msg_tipbg.png"));
  EXPECT_EQ(left->getPosition(), engine::Vec2(37.f + 30.f, 339.f + 130.f));
  EXPECT_TRUE(shows(right, "msg_tipbg_right.png"));
  // The bubble is anchored at its left edge and is 300 wide, so starting at 987 - 350 = 637 it
  // ends at 937, 50 short of the avatar's x, and opens towards the table.
  EXPECT_EQ(right->getPosition(), engine::Vec2(987.f - 350.f, 339.f + 50.f));
  for (engine::Sprite* b : {own, left, right}) {
    EXPECT_EQ(b->getAnchorPoint(), engine::Vec2(0.f, 0.5f));
    EXPECT_EQ(b->getLocalZOrder(), 1000);
  }
  EXPECT_EQ(bubbleText(own), phrases[0]);
  EXPECT_EQ(bubbleText(left), phrases[1]);
  EXPECT_EQ(bubbleText(right), phrases[11]);
  auto* label = childrenOf<engine::Label>(own).front();
  // Anchored by its top left corner in a bubble 100 high, the text starts 10 points from the left
  // edge and 10 below the top.
  EXPECT_EQ(label->getPosition(), engine::Vec2(10.f, 90.f));
  EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.f, 1.f));

  // The two steps bracket the 3 s: at 2.9 s the bubble is still there, at 3.1 s all three are
  // gone.
  advance(2.9f);
  EXPECT_NE(bubble(layer, TablePlayersView::kTagBubbleShangjia), nullptr);
  advance(0.2f);
  for (int tag : {455, 456, 457}) EXPECT_EQ(bubble(layer, tag), nullptr) << tag;
}

TEST_F(PlayersTest, ANewOwnPhraseReplacesOnlyTheOwnBubble) {
  BaseGameLayer* layer = seatedLayer();
  layer->onGameMessage(chat(kLeftUserId, 2, 1));
  layer->onGameMessage(chat(kOwnUserId, 1, 0));
  // The pause sets the two ends apart: the left bubble is due at 3 s, the new own one at 4 s. The
  // old own bubble's timer must not take the new one away.
  advance(1.f);
  layer->onGameMessage(chat(kOwnUserId, 4, 0));
  EXPECT_EQ(countTag(layer, TablePlayersView::kTagBubbleSelf), 1);
  EXPECT_EQ(bubbleText(bubble(layer, TablePlayersView::kTagBubbleSelf)),
            DataManager::sharedDataManager()->getPhrases()[3]);
  EXPECT_NE(bubble(layer, TablePlayersView::kTagBubbleShangjia), nullptr);
  advance(2.1f);  // the left bubble's 3 s are over; the new own one has 0.9 s left
  EXPECT_EQ(bubble(layer, TablePlayersView::kTagBubbleShangjia), nullptr);
  EXPECT_NE(bubble(layer, TablePlayersView::kTagBubbleSelf), nullptr);
}

TEST_F(PlayersTest, APhraseBeyondTheListPlaysItsVoiceWithAnEmptyBubble) {
  BaseGameLayer* layer = seatedLayer();
  const std::size_t before = playedEffects().size();
  // The list has 12 phrases, so 13 has no text, yet its voice is still worked out as 1000 + 13 - 1
  // = 1012.
  layer->onGameMessage(chat(kRightUserId, 13, 0));
  EXPECT_EQ(effectsSince(before), std::vector<std::string>{"1012.mp3"});
  EXPECT_EQ(bubbleText(bubble(layer, TablePlayersView::kTagBubbleXiajia)), "");
  // A number at the limit of the type plays its (missing) voice without overflowing.
  layer->onGameMessage(chat(kRightUserId, 2147483647, 1));
  // 2000 + 2147483647 - 1 = 2147485646, which is more than a 32-bit int holds, so the sum has to
  // be made in a wider type. The right player is a man, so the base of 2000 shows that the
  // message's gender decides, not the seat's.
  EXPECT_EQ(effectsSince(before).back(), "2147485646.mp3");
}

TEST_F(PlayersTest, AMessageFromNoSeatedPlayerIsDropped) {
  BaseGameLayer* layer = seatedLayer();
  const std::size_t before = playedEffects().size();
  // The low 32 bits of the left player's id alone are not that player.
  for (int64_t stranger : {int64_t{7}, int64_t{999}, int64_t{0}}) {
    layer->onGameMessage(chat(stranger, 2, 0));
    // Each stranger sends both a phrase and an emoticon, because the sender has to be turned away
    // on both paths: no sound, no bubble and no picture.
    layer->onGameMessage(chat(stranger, -2, 0));
  }
  EXPECT_TRUE(effectsSince(before).empty());
  for (int tag : {455, 456, 457}) EXPECT_EQ(bubble(layer, tag), nullptr);
  EXPECT_TRUE(layer->getExpNode()->getChildren().empty());
  EXPECT_TRUE(logContains("onGameMessage: sender 7 is not at the table, dropped"));
  // Once the left player has left, its id is no one's.
  leave(layer, 0);
  // This same id was accepted while the player sat at seat 0. The seat's id is now 0, so the
  // lookup finds no one.
  layer->onGameMessage(chat(kLeftUserId, 2, 0));
  EXPECT_EQ(bubble(layer, 456), nullptr);
}

TEST_F(PlayersTest, AnEmoticonStandsOnTheTableCentreFiveSecondsFadesAndASecondReplacesIt) {
  writeEmoticons(20);
  BaseGameLayer* layer = seatedLayer();
  const std::size_t before = playedEffects().size();
  // A negative index means an emoticon, its number being the index with the sign turned: -1 shows
  // exp1.gif and -20 shows exp20.gif.
  layer->onGameMessage(chat(kLeftUserId, -1, 1));
  EXPECT_EQ(effectsSince(before), std::vector<std::string>{"exp.mp3"});
  auto gifs = childrenOf<platform::CacheGif>(layer->getExpNode());
  ASSERT_EQ(gifs.size(), 1u);
  // Only the last 8 characters, the length of "exp1.gif", are compared, since the name may carry a
  // path in front.
  EXPECT_EQ(gifs.front()->getFileName().substr(gifs.front()->getFileName().size() - 8), "exp1.gif");
  // Half the centre's 512 x 200 content.
  EXPECT_EQ(gifs.front()->getPosition(), engine::Vec2(256.f, 100.f));
  EXPECT_EQ(gifs.front()->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
  EXPECT_EQ(gifs.front()->getLocalZOrder(), 1000);

  // Comes from another player and still replaces the first: emoticons share one place on the
  // table, unlike bubbles, which have one per seat.
  layer->onGameMessage(chat(kOwnUserId, -20, 0));
  gifs = childrenOf<platform::CacheGif>(layer->getExpNode());
  ASSERT_EQ(gifs.size(), 1u);
  EXPECT_NE(gifs.front()->getFileName().find("exp20.gif"), std::string::npos);
  // Times run from the second emoticon: full opacity at 4.9 s, partly faded at 5.5 s and removed
  // by 6.1 s. The last check looks at the parent because the pointer in gifs is no longer valid by
  // then.
  advance(4.9f);
  EXPECT_EQ(gifs.front()->getOpacity(), 255);
  advance(0.6f);
  EXPECT_LT(gifs.front()->getOpacity(), 255);
  advance(0.6f);
  EXPECT_TRUE(layer->getExpNode()->getChildren().empty());
}

TEST_F(PlayersTest, AnEmoticonOutsideTheTwentyOrMissingShowsNothing) {
  // With only exp1 and exp2 written, -21 tests a number out of range and -5 one that is in range
  // but has no file.
  writeEmoticons(2);
  BaseGameLayer* layer = seatedLayer();
  layer->onGameMessage(chat(kLeftUserId, -1, 1));
  // The range is checked before the old picture is cleared, so a dropped number leaves the first
  // emoticon standing.
  layer->onGameMessage(chat(kLeftUserId, -21, 1));
  EXPECT_TRUE(logContains("onGameMessage: emoticon 21 outside 1..20, dropped"));
  EXPECT_EQ(childrenOf<platform::CacheGif>(layer->getExpNode()).size(), 1u);  // the first stays
  // The lowest 32-bit int, written as a subtraction because 2147483648 is not an int literal. Its
  // positive value does not fit an int either, so the log shows the right number only if the sign
  // is turned in a wider type.
  layer->onGameMessage(chat(kLeftUserId, -2147483647 - 1, 1));
  EXPECT_TRUE(logContains("onGameMessage: emoticon 2147483648 outside 1..20, dropped"));
  layer->onGameMessage(chat(kLeftUserId, -5, 1));  // no such file: the old one goes, none comes
  EXPECT_TRUE(layer->getExpNode()->getChildren().empty());
  layer->onGameMessage(chat(kLeftUserId, 0, 1));  // nothing at all
}

}  // namespace
