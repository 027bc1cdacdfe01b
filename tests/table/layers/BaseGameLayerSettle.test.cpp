// The settlement: the cleared hand and the remaining cards, every seat's score, mood and coins,
// the day's records with their popups, the interstitial ad by provider, the return to the
// waiting table and the share buttons. The own seat is 0 (male), seat 1 the male right player
// with 8000 coins, seat 2 the female left player with 8000; the room's ticket is 100 and its
// cap per hand 1000.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Function.h"
#include "engine/label/Label.h"
#include "table/BalanceAnimLayer.h"
#include "table/CardShowSprite.h"
#include "table/model/TableRecords.h"
#include "tests/table/layers/TableFixture.h"

namespace {

using protocol::RCardEndResult_RScoreEnd_RCardWinType;

// Each win type joins a role with an outcome, so a test must choose the one that agrees with both
// `dzpos` and the sign of the score: the landlord's seat takes a DIZHU value, the other seats a
// NONGMIN one.
constexpr RCardEndResult_RScoreEnd_RCardWinType kDizhuWin =
    protocol::RCardEndResult_RScoreEnd_RCardWinType_DIZHU_WIN;
constexpr RCardEndResult_RScoreEnd_RCardWinType kDizhuLose =
    protocol::RCardEndResult_RScoreEnd_RCardWinType_DIZHU_LOSE;
constexpr RCardEndResult_RScoreEnd_RCardWinType kNongminWin =
    protocol::RCardEndResult_RScoreEnd_RCardWinType_NONGMIN_WIN;
constexpr RCardEndResult_RScoreEnd_RCardWinType kNongminLose =
    protocol::RCardEndResult_RScoreEnd_RCardWinType_NONGMIN_LOSE;

// One score row for `endResult`. Nothing checks that seat, score and win type agree with each
// other or with the landlord; the test that builds the row has to see to that.
struct Score {
  int seat;
  int score;
  RCardEndResult_RScoreEnd_RCardWinType wintype;
  // Empty leaves the field unset in the message, which differs from a total of 0: the coin test
  // expects a sent 0 to empty the purse.
  std::optional<int64_t> total;
};

// Builds a settlement with the table, spring, bomb and bet fields fixed, so tests differ only in
// landlord and rows. Rows keep the order given, which matters to code that picks one by index,
// such as `mutable_scoreend(1)` in the last test. Seats that are left out simply get no row.
protocol::RCardEndResult endResult(int landlord, const std::vector<Score>& scores) {
  protocol::RCardEndResult result;
  result.set_tableid(17);
  result.set_spring(false);
  result.set_bomb(0);
  result.set_bet(1);
  result.set_dzpos(landlord);
  for (const Score& s : scores) {
    auto* entry = result.add_scoreend();
    entry->set_positionid(s.seat);
    entry->set_score(s.score);
    entry->set_wintype(s.wintype);
    // Calling the setter even with 0 would mark the total as present, so it is skipped when the
    // test gave none.
    if (s.total) entry->set_totalscore(*s.total);
  }
  return result;
}

/// The own landlord won 300 from each farmer.
protocol::RCardEndResult ownLandlordWins() {
  return endResult(0, {{0, 600, kDizhuWin, std::nullopt},
                       {1, -300, kNongminLose, std::nullopt},
                       {2, -300, kNongminLose, std::nullopt}});
}

/// The own farmer lost to the landlord at seat 1.
protocol::RCardEndResult ownFarmerLoses(int score = -300) {
  // Only the own score follows the argument. The other two rows stay at 600 and -300, so the three
  // sum to zero only with the default; tests passing another value look at seat 0 alone.
  return endResult(1, {{0, score, kNongminLose, std::nullopt},
                       {1, 600, kDizhuWin, std::nullopt},
                       {2, -300, kNongminLose, std::nullopt}});
}

// Stands in for a registered function and keeps the arguments of each call, so a test can tell
// that a request went through the function factory and not over the host bridge.
class RecordingFunction : public fn::Function {
 public:
  explicit RecordingFunction(std::vector<std::string>* calls) : m_calls(calls) {}
  std::string invoke(std::string args) override {
    m_calls->push_back(args);
    return "";
  }

 private:
  // Borrowed from the test, so the vector has to outlive every call made through this function.
  std::vector<std::string>* m_calls;
};

// Shared steps for settlement tests: bring a hand to the point where the landlord is known, then
// look up what `onEndGame` put on the layer or sent to the host.
class SettleTest : public table_test::TableTest {
 protected:
  /// A hand dealt at seat 0 with the landlord fixed at `landlord`.
  BaseGameLayer* handAt(int landlord) {
    // The deal comes before the landlord result, as in a played hand; `onEndGame` then has a
    // landlord, own cards and opponents' counters to clear away.
    BaseGameLayer* layer = dealtLayer(0, seventeenCards());
    layer->onRobEndResult(landlordFixed(landlord, {1, 2, 3}, 1));
    return layer;
  }

  // Finds a rising score by both its text and its z-order of 899, since a coin label is also a
  // LabelAtlas and could show the same digits. Null means no such text, which tests also use to
  // prove that it has gone.
  static engine::LabelAtlas* floatingText(const engine::Node* parent, const std::string& text) {
    for (auto* label : childrenOf<engine::LabelAtlas>(parent)) {
      if (label->getString() == text && label->getLocalZOrder() == 899) return label;
    }
    return nullptr;
  }

  [[nodiscard]] std::vector<std::string> hostLines(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : bridge_->getLines()) {
      // `rfind` with position 0 can match only at the start, so this is a prefix test that doesn't
      // search the rest of the line.
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
  }

  /// Plays one whole settlement of the own seat (landlord when `landlord`) and waits for the
  /// waiting table; returns what became pending.
  PendingRecord settleOnce(bool win) {
    // Each call plays on a new layer, so a run of wins or a best bet that carries over between
    // calls must come from the stored records and not from layer state.
    BaseGameLayer* layer = handAt(0);
    layer->onEndGame(win ? ownLandlordWins()
                         : endResult(0, {{0, -600, kDizhuLose, std::nullopt},
                                         {1, 300, kNongminWin, std::nullopt},
                                         {2, 300, kNongminWin, std::nullopt}}));
    // Copied out before the layer is removed, because the removal may destroy the layer that holds
    // it.
    const PendingRecord pending = layer->getPendingRecord();
    scene_->removeChild(layer, true);
    return pending;
  }
};

// --- the table after a hand -----------------------------------------------------------------

TEST_F(SettleTest, TheHandIsClearedAndTheOpponentsRemainingCardsAreShown) {
  BaseGameLayer* layer = handAt(1);
  protocol::RCardEndResult result = ownFarmerLoses();
  auto* leftover = result.add_leavecard();
  leftover->set_positionid(1);
  // The two opponents get hands of different size and content, so a mix-up of left and right would
  // show in the card comparison below.
  for (int id : {3, 16, 29}) leftover->add_cards(id);
  leftover = result.add_leavecard();
  leftover->set_positionid(2);
  for (int id : {5, 6}) leftover->add_cards(id);
  leftover = result.add_leavecard();
  leftover->set_positionid(0);  // the own seat's cards are not shown again
  leftover->add_cards(9);
  layer->onEndGame(result);

  EXPECT_FALSE(layer->isPlaying());
  // -1 stands for no landlord; 0 would be the own seat.
  EXPECT_EQ(layer->getDizhuPosition(), -1);
  EXPECT_EQ(layer->getCardNode()->getChildrenCount(), 0u);
  EXPECT_EQ(layer->getShangjiaNode()->getChildrenCount(), 0u);
  EXPECT_EQ(layer->getXiajiaNode()->getChildrenCount(), 0u);
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagCounterShangjia), nullptr);
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagCounterXiajia), nullptr);
  // Seen from own seat 0, seat 1 is the next player on the right (Xiajia) and seat 2 the previous
  // one on the left (Shangjia), so the cards 3, 16 and 29 sent for seat 1 have to appear here.
  auto* right =
      dynamic_cast<CardShowSprite*>(layer->getChildByTag(BaseGameLayer::kTagLeftoverXiajia));
  auto* left =
      dynamic_cast<CardShowSprite*>(layer->getChildByTag(BaseGameLayer::kTagLeftoverShangjia));
  ASSERT_NE(right, nullptr);
  ASSERT_NE(left, nullptr);
  EXPECT_TRUE(right->isLeftover());
  EXPECT_EQ(right->getSeat(), kPosXiajia);
  EXPECT_EQ(right->getCards(), (std::vector<int>{3, 16, 29}));
  EXPECT_EQ(left->getSeat(), kPosShangjia);
  EXPECT_EQ(left->getLocalZOrder(), 500);
  // Three leftover entries were sent but exactly two sprites exist, which proves that the entry
  // for seat 0 was passed over.
  EXPECT_EQ(childrenOf<CardShowSprite>(layer).size(), 2u);
}

TEST_F(SettleTest, TheOwnSeatGetsItsMoodBannerAndFloatingScore) {
  BaseGameLayer* layer = handAt(0);
  layer->onEndGame(ownLandlordWins());
  engine::Node* self = layer->getChildByTag(BaseGameLayer::kTagSelf);
  ASSERT_NE(self, nullptr);
  // In a mood name the first two numbers are 1 for a man and a landlord, 0 for a woman and a
  // farmer. The third is 1 for smiling and 2 for crying, the fourth the place: 4 own, 1 left, 2
  // right. The opponents' test below uses the other combinations.
  EXPECT_NE(self->getChildByName("mood 1 1 1 4"), nullptr);  // male landlord smiling, own seat
  const auto banners = childrenOf<BalanceAnimLayer>(layer);
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0]->getBalanceType(), kBalanceDizhuWin);
  EXPECT_EQ(banners[0]->getLocalZOrder(), 860);

  // 600 + the ticket of 100 floats as "+700" on the win sheet, rising from (200, 170).
  engine::LabelAtlas* text = floatingText(layer, "+700");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getCharMapFile(), "wintext.png");
  EXPECT_EQ(text->getItemWidth(), 44);
  // Cells are 44 wide, so the four characters of "+700" make the box below 4 x 44 = 176 wide.
  EXPECT_EQ(text->getItemHeight(), 60);
  EXPECT_EQ(text->getStartCharMap(), '+');
  EXPECT_EQ(text->getPosition(), engine::Vec2(200.f, 170.f));
  EXPECT_EQ(text->getBoundingBox(), engine::Rect(200.f, 170.f, 176.f, 60.f));  // 4 cells from there
  // The text exists at once but is still transparent; it becomes visible only as it rises.
  EXPECT_EQ(text->getOpacity(), 0);
  // The own text needs 1.9 s more than an opponent's, which has finished its climb of 30 after
  // 0.35 s. Both checks below therefore hold at 2.25 s.
  advance(1.9f + 0.35f);
  EXPECT_EQ(text->getPosition(), engine::Vec2(200.f, 200.f));
  EXPECT_EQ(text->getOpacity(), 255);
  // By 4.65 s the text has removed itself. It is looked up again because the old pointer may no
  // longer be valid.
  advance(2.4f);
  EXPECT_EQ(floatingText(layer, "+700"), nullptr);
}

TEST_F(SettleTest, AFloatingScoreOfNothingShowsZeroOnTheLossSheet) {
  BaseGameLayer* layer = handAt(1);
  layer->onEndGame(ownFarmerLoses(-100));  // -100 + 100
  // Zero carries no sign, unlike "+700" or "-400", and counts as a loss when the sheet is chosen.
  engine::LabelAtlas* text = floatingText(layer, "0");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getCharMapFile(), "losetext.png");
  // -500 + 100 gives -400. The second settlement on the same layer adds its own text, although the
  // hand has already ended.
  layer->onEndGame(ownFarmerLoses(-500));
  EXPECT_NE(floatingText(layer, "-400"), nullptr);
}

// Checks the own coins in player data, the log and the coin label. A server total replaces the sum
// outright; otherwise the score is limited by the cap, added, and the result held at zero.
TEST_F(SettleTest, TheOwnCoinsAfterAHand) {
  struct Case {
    const char* name;
    int64_t coins;
    int landlord;
    int score;
    std::optional<int64_t> total;
    int64_t after;
    // Has to match the logged text letter for letter, including its spelling.
    const char* line;
  };
  // The ticket's room caps a farmer at 1000, so -2000 becomes -1000 and 5000 drops to 4000. The
  // landlord plays against two farmers and is capped at 2000, so -2500 leaves 3000. A loss of 900
  // is within the cap and is logged in full, but 500 coins can only fall to 0.
  const Case cases[] = {
      {"a farmer's score added", 5000, 1, 300, std::nullopt, 5300,
       "user totoal score added value 300"},
      {"capped for a farmer", 5000, 1, -2000, std::nullopt, 4000,
       "user totoal score added value -1000"},
      {"the landlord's cap is twice", 5000, 0, -2500, std::nullopt, 3000,
       "user totoal score added value -2000"},
      {"never below zero", 500, 1, -900, std::nullopt, 0, "user totoal score added value -900"},
      {"the server's total stands", 5000, 1, -300, int64_t{12345}, 12345,
       "user totoal score 12345"},
      {"a total of zero is a total", 5000, 1, 300, int64_t{0}, 0, "user totoal score 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BaseGameLayer* layer = handAt(c.landlord);
    // Set after the hand is prepared, so the settlement starts from exactly this amount whatever
    // the deal did to it.
    DataManager::sharedDataManager()->getPlayerinfo()->score = c.coins;
    // Drops the lines of the deal and of earlier cases, so a match below can come only from this
    // settlement.
    clearLog();
    // Derives the win type from landlord and sign, which keeps each table row consistent without a
    // further column.
    const RCardEndResult_RScoreEnd_RCardWinType own =
        c.landlord == 0 ? (c.score > 0 ? kDizhuWin : kDizhuLose)
                        : (c.score > 0 ? kNongminWin : kNongminLose);
    // Only seat 0 has a row here: a settlement without the opponents' scores is still carried out.
    layer->onEndGame(endResult(c.landlord, {{0, c.score, own, c.total}}));
    EXPECT_EQ(DataManager::sharedDataManager()->getPlayerinfo()->score, c.after);
    EXPECT_TRUE(logContains(c.line));
    // The player data changes inside `onEndGame`, but the label is refreshed on the next frame.
    step();
    auto* coins =
        dynamic_cast<engine::LabelAtlas*>(layer->getChildByTag(BaseGameLayer::kTagCoinLabel));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getString(), std::to_string(c.after));
  }
}

TEST_F(SettleTest, AnOpponentsScoreShowsOnItsDisplay) {
  BaseGameLayer* layer = handAt(1);
  engine::Node* leftCoins =
      layer->getPlayerNode()->getChildByTag(BaseGameLayer::kTagCoinLabelShangjia);
  ASSERT_NE(leftCoins, nullptr);
  EXPECT_FALSE(leftCoins->isVisible());  // hidden since the deal
  // The -9000 goes beyond both the 8000 coins of seat 2 and the farmer's cap. The label's 0 below,
  // where a capped loss would leave 7000, shows that the cap is not applied to an opponent.
  layer->onEndGame(endResult(1, {{0, -300, kNongminLose, std::nullopt},
                                 {1, 600, kDizhuWin, std::nullopt},
                                 {2, -9000, kNongminLose, std::nullopt}}));
  engine::Node* leftItem = layer->getAvatarMenu()->getChildByTag(BaseGameLayer::kTagAvatarShangjia);
  engine::Node* rightItem = layer->getAvatarMenu()->getChildByTag(BaseGameLayer::kTagAvatarXiajia);
  EXPECT_NE(leftItem->getChildByName("mood 0 0 2 1"), nullptr);   // woman farmer crying, left
  EXPECT_NE(rightItem->getChildByName("mood 1 1 1 2"), nullptr);  // man landlord smiling, right
  // The settlement makes these nodes visible again so that names and coins can be read beside the
  // moods.
  for (int tag : {BaseGameLayer::kTagNameShangjia, BaseGameLayer::kTagCoinIconShangjia,
                  BaseGameLayer::kTagCoinLabelShangjia, BaseGameLayer::kTagNameXiajia}) {
    EXPECT_TRUE(layer->getPlayerNode()->getChildByTag(tag)->isVisible()) << tag;
  }
  // The floating text of 600 + 100 rises from the right coin label (750, 420) + (0, 70).
  engine::LabelAtlas* text = floatingText(layer, "+700");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getPosition(), engine::Vec2(750.f, 490.f));
  // Unlike the own text, this one starts without a wait and has climbed its 30 after 0.35 s.
  advance(0.35f);
  EXPECT_EQ(text->getPosition(), engine::Vec2(750.f, 520.f));

  // The coin labels take the scores on the next frame: 8000 + 600, and 8000 - 9000 held at 0.
  auto* right = dynamic_cast<engine::LabelAtlas*>(
      layer->getPlayerNode()->getChildByTag(BaseGameLayer::kTagCoinLabelXiajia));
  auto* left = dynamic_cast<engine::LabelAtlas*>(leftCoins);
  EXPECT_EQ(right->getString(), "8600");
  EXPECT_EQ(left->getString(), "0");
  // Calling it again must not add 600 a second time; the label would then read 9200.
  layer->updatePlayerScore();  // applied once only
  EXPECT_EQ(right->getString(), "8600");
}

// --- records --------------------------------------------------------------------------------

TEST_F(SettleTest, WinsInARowShowTheirRunAtThreeAndFromFiveTheBestBetOtherwise) {
  // Each hand is won as the own landlord with 15 x 2 = 30 on show.
  const PendingRecord first = settleOnce(true);
  EXPECT_EQ(first.type, kRecordBestBet);  // 30 beats the empty best of the day
  EXPECT_EQ(first.value, 30);
  // The best bet must be exceeded, not merely equalled, and a run of two is too short to be
  // announced.
  EXPECT_FALSE(settleOnce(true).isPending());  // 30 does not beat 30
  // From here the run takes the place of the best bet as the one record that is pending.
  const PendingRecord third = settleOnce(true);
  EXPECT_EQ(third.type, kRecordWinRun);
  EXPECT_EQ(third.value, 3);
  EXPECT_FALSE(settleOnce(true).isPending());  // the fourth shows nothing
  const PendingRecord fifth = settleOnce(true);
  EXPECT_EQ(fifth.type, kRecordWinRun);
  EXPECT_EQ(fifth.value, 5);

  // One key each, dated today.
  std::tm today{};
  const std::time_t now = std::time(nullptr);
  // Local time, because the record dates follow the calendar day of the device.
  localtime_r(&now, &today);
  const RecordDates dates = TableRecords::getRecordDates(today);
  engine::UserDefault* store = engine::UserDefault::getInstance();
  // The stored run is 5, so the fourth win was counted although nothing was shown for it.
  EXPECT_EQ(TableRecords::readRecord(store->getStringForKey(TableRecords::kRunKey), dates.day), 5);
  EXPECT_EQ(TableRecords::readRecord(store->getStringForKey(TableRecords::kBestKey), dates.week),
            30);

  // A loss announces nothing and puts the stored run back to 0, so the next run starts from the
  // beginning.
  EXPECT_FALSE(settleOnce(false).isPending());
  EXPECT_EQ(TableRecords::readRecord(store->getStringForKey(TableRecords::kRunKey), dates.day), 0);
}

TEST_F(SettleTest, APendingRecordPopsUpAtTheRestartAndContinueBringsTheStartButtons) {
  BaseGameLayer* layer = handAt(0);
  layer->onEndGame(ownLandlordWins());
  ASSERT_EQ(layer->getPendingRecord().type, kRecordBestBet);
  // The own figure is back after 3.4 s and the restart follows a second later; the extra 0.05 s
  // makes sure that the step has passed.
  advance(3.4f + 1.f + 0.05f);
  engine::Node* popup = layer->getChildByTag(BaseGameLayer::kTagRecordPopup);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(shows(popup, "zuigaobei.png"));
  EXPECT_EQ(popup->getPosition(), engine::Vec2(512.f, 484.f));
  EXPECT_EQ(popup->getLocalZOrder(), 1000);
  // The popup's number carries tag 126, both here and in the popup for a winning run.
  auto* number = dynamic_cast<engine::Label*>(popup->getChildByTag(126));
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->getString(), "30");
  EXPECT_EQ(number->getBMFontFilePath(), "winnumber.fnt");
  EXPECT_EQ(number->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
  EXPECT_EQ(number->getPosition(),
            engine::Vec2(30.f, -30.f));  // (w / 2, h - 70) of a 60 x 40 popup
  EXPECT_EQ(deviceRecord().vibrations.size(), 1u);
  // A popup holds back the start buttons that the restart would otherwise show; they wait for
  // `onContinueGame`.
  EXPECT_FALSE(menuChild(layer, BaseGameLayer::kTagStart)->isVisible());

  // The sender isn't needed, so null will do.
  layer->onContinueGame(nullptr);
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagRecordPopup), nullptr);
  EXPECT_TRUE(menuChild(layer, BaseGameLayer::kTagStart)->isVisible());
}

// The share buttons depend on what the host answers for each app: tag 3 belongs to qq, tags 1 and
// 2 to weixin. The button for going on is there in every case.
TEST_F(SettleTest, ThePopupOffersTheShareButtonsOfTheInstalledApps) {
  struct Case {
    const char* qq;
    const char* weixin;
    std::vector<int> shareTags;
  };
  for (const Case& c :
       {Case{"true", "false", {3}}, Case{"false", "true", {1, 2}}, Case{"", "", {}}}) {
    SCOPED_TRACE(std::string(c.qq) + "/" + c.weixin);
    // The answers must be in place before the popup is built, since its menu is put together from
    // them.
    bridge_->setAnswer("qq", c.qq);
    bridge_->setAnswer("weixin", c.weixin);
    BaseGameLayer* layer = addLayer();
    // Called directly, because the popup can be tested without playing three winning hands.
    layer->showWins(3);
    engine::Node* popup = layer->getChildByTag(BaseGameLayer::kTagRecordPopup);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(shows(popup, "liansheng.png"));
    EXPECT_EQ(popup->getChildByTag(126)->getPosition(),
              engine::Vec2(10.f, -20.f));  // (w / 2 - 20, h - 60)
    const auto menus = childrenOf<engine::Menu>(popup);
    ASSERT_EQ(menus.size(), 1u);
    std::vector<int> tags;
    engine::Node* next = nullptr;
    for (engine::Node* item : menus[0]->getChildren()) {
      // The button for going on is the one item without a tag, which tells it from the share
      // buttons.
      if (item->getTag() == engine::Node::INVALID_TAG) {
        next = item;
      } else {
        tags.push_back(item->getTag());
      }
    }
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getPosition(), engine::Vec2(30.f, -80.f));
    // Compares order as well as content, so the weixin buttons must be added as 1, then 2.
    EXPECT_EQ(tags, c.shareTags);
  }
}

TEST_F(SettleTest, AShareSendsTheScreenshotToItsApp) {
  bridge_->setAnswer("weixin", "true");
  BaseGameLayer* layer = addLayer();
  layer->showWins(3);
  engine::Node* popup = layer->getChildByTag(BaseGameLayer::kTagRecordPopup);
  // The tag of the pressed button selects the target; 2 is the one that ends in `sendSession`.
  engine::Node* session = childrenOf<engine::Menu>(popup)[0]->getChildByTag(2);
  ASSERT_NE(session, nullptr);
  layer->shareSnapshot(session);
  // The host line is looked for a frame later, once the screenshot has been handled.
  step();
  const auto shares = hostLines("callLocalString weixin sendSession");
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0],
            "callLocalString weixin sendSession image 云雀纸牌小馆 我在玩斗地主你也来玩吧 " +
                writablePath() + "screenShot.png");
  layer->shareSnapshot(nullptr);  // no button: nothing
  step();
  // The shorter prefix matches any kind of weixin send, so a count of 1 means that the null call
  // sent nothing at all.
  EXPECT_EQ(hostLines("callLocalString weixin send").size(), 1u);
}

// --- the ad and the restart -----------------------------------------------------------------

TEST_F(SettleTest, TheInterstitialAdFollowsTheProvider) {
  struct Case {
    int provider;
    // Says whether a function named "ad" is registered. With provider 7 that function is
    // preferred, and "admobgdtad" is used only in its absence.
    bool preferredRegistered;
    const char* command;  // null: no ad
  };
  // Provider 4 is the one that shows no ad. Values without a case of their own, here 0 and 99, end
  // up at "gdtad" like provider 2.
  const Case cases[] = {
      {1, false, "allad"},      {2, false, "gdtad"},   {3, false, "admob"},
      {4, false, nullptr},      {5, false, "baiduad"}, {6, false, "baidugdtad"},
      {7, false, "admobgdtad"}, {7, true, "ad"},       {8, false, "admobbaiduad"},
      {0, false, "gdtad"},      {99, false, "gdtad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.provider);
    std::vector<std::string> preferred;
    // The factory outlives a pass while the `preferred` vector doesn't, so a function from the
    // previous pass has to go before another hand is settled.
    fn::FunctionFactory::getInstance()->clear();
    if (c.preferredRegistered)
      fn::FunctionFactory::getInstance()->addFunction("ad", new RecordingFunction(&preferred));
    DataManager::sharedDataManager()->getPlayerinfo()->adProvider = c.provider;
    BaseGameLayer* layer = handAt(1);
    // Host lines pile up over the whole test; remembering the count lets the comparison cover just
    // what this settlement sends.
    const std::size_t linesBefore = bridge_->getLines().size();
    clearLog();
    layer->onEndGame(ownFarmerLoses());
    const auto lines = bridge_->getLines();
    const std::vector<std::string> sent(lines.begin() + static_cast<long>(linesBefore),
                                        lines.end());
    if (c.command == nullptr) {
      // Comparing with an empty vector, not just checking a size, prints any unexpected line on
      // failure.
      EXPECT_EQ(sent, std::vector<std::string>{});
      EXPECT_TRUE(logContains("no ad user  adProvider 4"));
    } else if (c.preferredRegistered) {
      // Both halves matter: the registered function gets the request once, and the host doesn't
      // get it as well.
      EXPECT_EQ(sent, std::vector<std::string>{});
      EXPECT_EQ(preferred, std::vector<std::string>{"show interstitial"});
    } else {
      EXPECT_EQ(sent, std::vector<std::string>{std::string("callLocalString ") + c.command +
                                               " show interstitial"});
    }
  }
}

TEST_F(SettleTest, TheOwnFigureComesBackAndTheTableWaitsForTheNextHand) {
  BaseGameLayer* layer = handAt(1);
  // Puts a played row at the right seat, so there is something for the restart to take away.
  layer->onCardActionResult(play(1, {3, 4, 5, 6, 7}, 5, 12, true));
  ASSERT_NE(layer->getChildByTag(BaseGameLayer::kTagRowBase + kPosXiajia), nullptr);
  // Kept as a copy, since the node itself may be replaced during the settlement; the returning
  // figure must stand on the same spot.
  const engine::Vec2 selfAt = layer->getChildByTag(BaseGameLayer::kTagSelf)->getPosition();
  // Forgets the calls made by the deal, so those found at the end belong to the settlement and
  // restart.
  table_test::partCalls().clear();
  layer->onEndGame(ownFarmerLoses());
  // First of two stages: the own figure has returned, but the table isn't reset and the start
  // buttons are still hidden.
  advance(3.45f);
  engine::Node* self = layer->getChildByTag(BaseGameLayer::kTagSelf);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->getName(), "self 1");
  EXPECT_EQ(self->getPosition(), selfAt);
  EXPECT_EQ(self->getLocalZOrder(), 798);
  engine::Node* cloud = nullptr;
  for (engine::Node* child : layer->getChildren()) {
    // The z-order picks out the cloud drawn just above the figure, 799 over 798, from any other
    // node called "cloud".
    if (child->getName() == "cloud" && child->getLocalZOrder() == 799) cloud = child;
  }
  ASSERT_NE(cloud, nullptr);
  EXPECT_TRUE(layer->getChildByTag(BaseGameLayer::kTagSelfName)->isVisible());
  EXPECT_FALSE(menuChild(layer, BaseGameLayer::kTagStart)->isVisible());

  // Second stage, one second later: played cards, bottom card and landlord marker go, and the
  // table is ready for a new hand.
  advance(1.f);
  EXPECT_EQ(layer->getChildByTag(BaseGameLayer::kTagRowBase + kPosXiajia), nullptr);
  for (int tag : {BaseGameLayer::kTagBottomCard, BaseGameLayer::kTagMarkerXiajia}) {
    EXPECT_EQ(layer->getChildByTag(tag), nullptr) << tag;
  }
  // Back to the base of 15, the same figure that gives the 30 in the record tests.
  EXPECT_EQ(layer->getBet(), 15);
  EXPECT_NE(layer->getChildByTag(BaseGameLayer::kTagTicket), nullptr);
  EXPECT_TRUE(menuChild(layer, BaseGameLayer::kTagStart)->isVisible());
  EXPECT_TRUE(menuChild(layer, BaseGameLayer::kTagMingpaiStart)->isVisible());
  // The opponents leave the table: their avatar items are gone, and the calls below name seats 1
  // and 2.
  EXPECT_EQ(layer->getAvatarMenu()->getChildrenCount(), 0u);
  const auto& calls = table_test::partCalls();
  // Only the presence of the calls is checked, not their order or number.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "bar doPlayerWait"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "deleteOtherPlayer 1"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "deleteOtherPlayer 2"), calls.end());
}

TEST_F(SettleTest, ASettlementWithASeatOutsideZeroToTwoIsDropped) {
  BaseGameLayer* layer = handAt(1);
  // Each function spoils one field: the landlord, a score row or a leftover row, with seats both
  // above 2 and below 0. Captureless lambdas convert to plain function pointers, so they fit in
  // one vector.
  for (auto spoil : std::vector<void (*)(protocol::RCardEndResult&)>{
           [](protocol::RCardEndResult& r) { r.set_dzpos(3); },
           [](protocol::RCardEndResult& r) { r.mutable_scoreend(1)->set_positionid(-2); },
           [](protocol::RCardEndResult& r) { r.add_leavecard()->set_positionid(5); }}) {
    // Built afresh each time, so that every pass has exactly one bad seat.
    protocol::RCardEndResult result = ownFarmerLoses();
    spoil(result);
    clearLog();
    layer->onEndGame(result);
    EXPECT_TRUE(logContains("onEndGame: a seat outside 0..2, dropped"));
    // A dropped settlement must change nothing: the hand goes on with its 17 cards and the coins
    // stay at 5000. The seats therefore have to be checked before anything is cleared or booked,
    // and this is also why one layer can serve all three passes.
    EXPECT_TRUE(layer->isPlaying());
    EXPECT_EQ(layer->getCardNode()->getChildrenCount(), 17u);
    EXPECT_EQ(DataManager::sharedDataManager()->getPlayerinfo()->score, 5000);
  }
}

}  // namespace
