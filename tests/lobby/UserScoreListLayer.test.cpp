// The game-record tab: the request of each page, the paging buttons by the answer's page and
// count, the page label, each record read by its kind (place, result, amount and colour), at
// most pageSize rows, and a page without records.
#include "lobby/UserScoreListLayer.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/menu/MenuItem.h"
#include "tests/lobby/support/AccountScreenFixture.h"

namespace lobby_test {
namespace {

using Tab = UserScoreListLayer;
using W = protocol::MMessageWrapper;
using Entity = protocol::MHistoryResult_MHistoryRecordEntity;

// Drives the record tab through the lobby: each case opens it with a tap, feeds it server answers
// and reads the outcome from the node tree, the sent messages or the sound log. A single tab
// usually takes several answers in a row, so a later answer must undo what an earlier one left on
// the buttons, label and rows. Order matters, because an answer goes to the screen that is current
// when it is delivered. The tab therefore has to be open before page() is delivered, and the last
// case leaves it first on purpose.
const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kGreen{50, 190, 50};

// Takes as arguments the four fields the cases vary. The rest get fixed values, so a difference
// between two rows comes from the room, bet, score or wintype alone.
Entity record(int roomid, int bet, int64_t score, int wintype) {
  Entity entity;
  entity.set_roomid(roomid);
  entity.set_bet(bet);
  entity.set_score(score);
  entity.set_wintype(wintype);
  entity.set_date("2015-03-05");
  entity.set_time("01:02:03");
  entity.set_dubo(1);
  entity.set_jiabei(false);
  entity.set_dipaibet(1);
  entity.set_spring(false);
  entity.set_bombs(0);
  return entity;
}

// Wraps the records in an answer for the test user with a page size of 5. With withRecords false
// the record list is left unset, which differs from a list that is present but empty, since
// mutable_historyrecord() alone already marks the field as set.
W page(int pageNumber, int count, const std::vector<Entity>& records, bool withRecords = true) {
  W envelope;
  envelope.set_messagetype(W::MHistoryResult);
  protocol::MHistoryResult* result = envelope.mutable_historyresult();
  result->set_userid(kUserId);
  result->set_count(count);
  result->set_page(pageNumber);
  result->set_pagesize(5);
  if (withRecords) {
    protocol::MHistoryResult_MHistoryRecord* list = result->mutable_historyrecord();
    for (const Entity& e : records) *list->add_record() = e;
  }
  return envelope;
}

class GameRecordTest : public AccountScreenTest {
 protected:
  // Goes the way a player does: the user screen first, then its second tab. The slide has to end
  // before the tap, so that the tap meets a screen at rest.
  Tab* openRecord() {
    lobby_->enterLayer(MainScene::kScreenUserInfo);
    endSlides();
    tapNamed(lobby_->getCurrentLayer(), "tab2");
    return current<Tab>();
  }
  // The paging buttons are children of the menu node and not of the tab, so the lookup takes two
  // steps. The result is null when the child is not a menu item.
  engine::MenuItem* button(Tab* tab, int tag) const {
    return dynamic_cast<engine::MenuItem*>(
        tab->getChildByTag(Tab::kButtonsTag)->getChildByTag(tag));
  }
  engine::Node* rows(Tab* tab) const { return tab->getChildByTag(Tab::kRowsTag); }
  // Unpacks the history requests sent so far. The cases take back() as the newest one.
  std::vector<protocol::MHistory> requests() const {
    std::vector<protocol::MHistory> found;
    for (const W& envelope : sentOfType(W::MHistory)) found.push_back(envelope.history());
    return found;
  }
};

TEST_F(GameRecordTest, TheTabAsksForPageOneAndWaits) {
  Tab* tab = openRecord();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(requests().size(), 1u);
  EXPECT_EQ(requests()[0].userid(), kUserId);
  EXPECT_EQ(requests()[0].page(), 1);
  EXPECT_EQ(requests()[0].pagesize(), 5);
  EXPECT_NE(tab->getChildByTag(BaseInfoLayer::kLoadingTag), nullptr);
  engine::Node* menu = tab->getChildByTag(Tab::kButtonsTag);
  // The menu exists with its buttons already placed but stays hidden until an answer tells which
  // of them may be used.
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(button(tab, Tab::kPrevTag)->getPosition(),
            VisibleRect::leftBottom() + engine::Vec2(130.f, 82.f));
  EXPECT_EQ(button(tab, Tab::kNextTag)->getPosition(),
            VisibleRect::rightBottom() + engine::Vec2(-130.f, 82.f));
}

TEST_F(GameRecordTest, TheButtonsFollowThePageAndTheCount) {
  Tab* tab = openRecord();
  struct Case {
    int page, count;
    bool prev, next;
    const char* label;
  };
  // Previous is expected when the page is above 1 and the count is not 0, next when the page is
  // below the count. So page 2 of 3 has both, while page 2 of 0 has neither although its number is
  // above 1.
  const Case cases[] = {
      {1, 3, false, true, "第1页/共3页"},
      {2, 3, true, true, "第2页/共3页"},
      {3, 3, true, false, "第3页/共3页"},
      {1, 1, false, false, "第1页/共1页"},
      {1, 0, false, false, "第1页/共0页"},
      {2, 0, false, false, "第2页/共0页"},
      // Out of range from the server: the buttons never lead below page 1 or past the count.
      {5, 3, true, false, "第5页/共3页"},
      {0, 3, false, true, "第0页/共3页"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // One record is enough, but it is needed: an answer without records would leave the label of
    // the previous case in place.
    deliver(page(c.page, c.count, {record(1, 10, 100, 0)}));
    EXPECT_TRUE(tab->getChildByTag(Tab::kButtonsTag)->isVisible());
    EXPECT_EQ(button(tab, Tab::kPrevTag)->isEnabled(), c.prev);
    EXPECT_EQ(button(tab, Tab::kNextTag)->isEnabled(), c.next);
    auto* label = dynamic_cast<engine::Label*>(tab->getChildByTag(Tab::kPageLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), c.label);
    // The server's number is kept as it came, even 5 of 3 or 0 of 3.
    EXPECT_EQ(tab->getCurrentPage(), c.page);
  }
}

TEST_F(GameRecordTest, TheButtonsAskForTheNeighbourPagesAndThePageFollowsTheAnswer) {
  Tab* tab = openRecord();
  deliver(page(1, 3, {record(1, 10, 100, 0)}));
  EXPECT_EQ(tab->getChildByTag(BaseInfoLayer::kLoadingTag), nullptr);
  tapNode(button(tab, Tab::kNextTag));
  EXPECT_EQ(requests().back().page(), 2);
  EXPECT_EQ(tab->getCurrentPage(), 1) << "unchanged until the answer";
  EXPECT_NE(tab->getChildByTag(BaseInfoLayer::kLoadingTag), nullptr);
  // Previous counts from the answered page, 2 - 1 = 1. Without this answer the tab would still be
  // on page 1 with that button disabled.
  deliver(page(2, 3, {record(1, 10, 100, 0)}));
  tapNode(button(tab, Tab::kPrevTag));
  EXPECT_EQ(requests().back().page(), 1);
  EXPECT_EQ(effectFiles().back(), "SpecOk.mp3");
}

TEST_F(GameRecordTest, EachRecordReadsByItsKind) {
  Tab* tab = openRecord();
  struct Case {
    Entity entity;
    const char* place;
    const char* result;
    const char* amount;
    engine::Color3B colour;
  };
  // Room 0 with wintype 4 is no played game: its negative bet picks the texts, and -9 has no place
  // text. Wintypes 0 and 1 are wins, 2 and 3 losses. A score of 0 uses the wording of a gain but
  // the colour of a loss. LLONG_MIN has a magnitude one above LLONG_MAX, so a plain signed
  // negation could not hold it.
  const Case cases[] = {
      {record(0, -1, 500, 4), "每日登录奖励", "奖励", "获取土豪金500", kRed},
      {record(0, -7, 10000, 4), "支付购买", "获得", "获取土豪金10000", kRed},
      {record(0, -9, 10, 4), "", "奖励", "获取土豪金10", kRed},
      {record(6, 10, -1200, 2), "癞子打法初级场", "地主失败", "失去土豪金1200", kGreen},
      {record(6, 10, -1200, 3), "癞子打法初级场", "农民失败", "失去土豪金1200", kGreen},
      {record(1, 10, 300, 0), "普通打法新手场", "地主胜利", "获取土豪金300", kRed},
      {record(8, 10, 300, 1), "癞子打法高级场", "农民胜利", "获取土豪金300", kRed},
      {record(9, 10, 0, 7), "", "", "获取土豪金0", kGreen},
      // The magnitude is taken in 64 bits: nothing wraps.
      {record(4, 10, -5000000000LL, 2), "普通打法高级场", "地主失败", "失去土豪金5000000000",
       kGreen},
      {record(4, 10, LLONG_MIN, 2), "普通打法高级场", "地主失败", "失去土豪金9223372036854775808",
       kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    deliver(page(1, 1, {c.entity}));
    engine::Node* node = rows(tab);
    ASSERT_NE(node, nullptr);
    // An empty string in the table means the text is not checked, here and for the result below.
    if (c.place[0] != '\0') {
      EXPECT_NE(findText(node, c.place), nullptr);
    }
    engine::Label* amount = findText(node, c.amount);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getColor(), c.colour);
    if (c.result[0] != '\0') {
      engine::Label* result = findText(node, c.result);
      ASSERT_NE(result, nullptr);
      EXPECT_EQ(result->getColor(), c.colour);
    }
    // The coin picture has to agree with the colour, so the score of 0 expects the losing coin.
    const bool won = c.colour == kRed;
    bool pictured = false;
    for (engine::Node* child : node->getChildren())
      pictured = pictured || shows(child, won ? "coin.png" : "coin_lose.png");
    EXPECT_TRUE(pictured);
  }
}

TEST_F(GameRecordTest, RowsStandFromTheTopOfTheNodeOneEveryEightySixPoints) {
  Tab* tab = openRecord();
  // Two different rooms give two different place texts, by which each row can be found.
  deliver(page(1, 1, {record(1, 10, 1, 0), record(2, 10, 2, 0)}));
  engine::Node* node = rows(tab);
  EXPECT_EQ(node->getPosition(), VisibleRect::center() - engine::Vec2(0.f, 30.f));
  // The height is that of a full page, 5 x 86, although only two records came.
  EXPECT_FLOAT_EQ(node->getContentSize().height, 430.f);
  // Row i's base is (5 - i) x 86: 430 and 344; the place text sits 20 + 23 above it.
  EXPECT_FLOAT_EQ(findText(node, "普通打法新手场")->getPosition().y, 430.f + 43.f);
  EXPECT_FLOAT_EQ(findText(node, "普通打法初级场")->getPosition().y, 344.f + 43.f);
  EXPECT_FLOAT_EQ(findText(node, "普通打法新手场")->getPosition().x, 365.f);
}

TEST_F(GameRecordTest, APageShowsAtMostPageSizeRows) {
  Tab* tab = openRecord();
  std::vector<Entity> seven;
  // The score equals the record's number, so the amount text tells which records were drawn.
  for (int i = 1; i <= 7; ++i) seven.push_back(record(1, 10, i, 0));
  deliver(page(1, 2, seven));
  engine::Node* node = rows(tab);
  EXPECT_NE(findText(node, "获取土豪金5"), nullptr);
  EXPECT_EQ(findText(node, "获取土豪金6"), nullptr);
  EXPECT_EQ(findText(node, "获取土豪金7"), nullptr);
  int dividers = 0;
  for (engine::Node* child : node->getChildren())
    dividers += shows(child, "profileline.png") ? 1 : 0;
  // Each drawn row brings one divider, so seven records still give five.
  EXPECT_EQ(dividers, 5);
}

TEST_F(GameRecordTest, APageWithoutRecordsKeepsThePreviousPageAndSaysSo) {
  Tab* tab = openRecord();
  deliver(page(1, 3, {record(1, 10, 100, 0)}));
  deliver(page(2, 3, {}, false));
  auto* empty = dynamic_cast<engine::Label*>(tab->getChildByTag(Tab::kEmptyTextTag));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getString(), "该页没有任何牌局历史记录");
  EXPECT_EQ(empty->getPosition(), VisibleRect::center());
  EXPECT_NE(findText(rows(tab), "获取土豪金100"), nullptr) << "the old rows stay";
  // The label still names page 1, matching the rows that stayed, although the answer was for page
  // 2.
  EXPECT_EQ(dynamic_cast<engine::Label*>(tab->getChildByTag(Tab::kPageLabelTag))->getString(),
            "第1页/共3页");
  deliver(page(2, 3, {}, false));
  // The children are counted because a lookup by tag would return one text even if a second lay
  // beside it.
  int texts = 0;
  for (engine::Node* child : tab->getChildren())
    texts += child->getTag() == Tab::kEmptyTextTag ? 1 : 0;
  EXPECT_EQ(texts, 1) << "one text, however many empty answers";
  // An answer with records takes the notice away again.
  deliver(page(3, 3, {record(1, 10, 7, 0)}));
  EXPECT_EQ(tab->getChildByTag(Tab::kEmptyTextTag), nullptr);
}

TEST_F(GameRecordTest, AnAnswerForAnotherScreenIsDropped) {
  openRecord();
  // The tab is left while its first request is still unanswered.
  lobby_->backLayer(MainScene::kScreenHall);
  endSlides();
  deliver(page(1, 3, {record(1, 10, 100, 0)}));  // reaches the hall: nothing happens
  EXPECT_EQ(currentTag(), MainScene::kScreenHall);
}

}  // namespace
}  // namespace lobby_test
