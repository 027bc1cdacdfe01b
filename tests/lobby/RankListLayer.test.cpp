// The rankings: what each kind's screen asks for, the tabs swapping the screen, the rows of an
// answer (the first entry at the top, the own row highlighted, the boy icon for any sex but 1,
// 64-bit scores) and the rulings: an answer of the kind replaces its rows, one of another kind
// is dropped.
#include "lobby/RankListLayer.h"

#include <gtest/gtest.h>

#include "tests/lobby/support/AccountScreenFixture.h"

namespace lobby_test {
namespace {

using W = protocol::MMessageWrapper;
using engine::extension::TableViewCell;

// One row of a test answer. The score is 64 bits wide because the own-row test sends 5000000000,
// and the gender stays a raw number because turning it into a picture is the screen's job.
struct SEntry {
  int64_t userId;
  const char* nickname;
  int64_t score;
  int gender;
  int rank;
};

// Wraps the entries in an answer envelope for deliver(). The kind travels in the result's userid
// field, as it does in the request, so a test chooses the tab an answer belongs to through this
// argument. Count and page stay 1 however many entries are given.
W ranking(int64_t kind, const std::vector<SEntry>& entries) {
  W envelope;
  envelope.set_messagetype(W::MScoreRankResult);
  protocol::MScoreRankResult* result = envelope.mutable_scorerankresult();
  result->set_userid(kind);
  result->set_count(1);
  result->set_page(1);
  result->set_pagesize(30);
  // The mutable accessor creates the record list even when the loop adds nothing, so ranking(0,
  // {}) carries an empty list, not an absent one.
  protocol::MScoreRankResult_MScoreRankRecord* list = result->mutable_scorerankrecord();
  for (const SEntry& e : entries) {
    protocol::MScoreRankResult_MScoreRankRecordEntity* entity = list->add_record();
    entity->set_userid(e.userId);
    entity->set_nickname(e.nickname);
    entity->set_score(e.score);
    entity->set_gender(e.gender);
    entity->set_rank(e.rank);
  }
  return envelope;
}

class RankingsTest : public AccountScreenTest {
 protected:
  RankListLayer* openRankings() { return open<RankListLayer>(MainScene::kScreenRankings); }
  // Copies the payload of the ranking requests sent so far; the tests read the last element as the
  // newest.
  std::vector<protocol::MScoreRank> requests() const {
    std::vector<protocol::MScoreRank> found;
    for (const W& envelope : sentOfType(W::MScoreRank)) found.push_back(envelope.scorerank());
    return found;
  }
  static std::string text(engine::Node* cell, int tag) {
    auto* label = dynamic_cast<engine::Label*>(cell->getChildByTag(tag));
    return label != nullptr ? label->getString() : "<none>";
  }
};

TEST_F(RankingsTest, EachKindAsksWithItsNumberInTheUserIdField) {
  RankListLayer* screen = openRankings();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->getTag(), 111);
  EXPECT_EQ(screen->getKind(), 0);
  ASSERT_EQ(requests().size(), 1u);
  EXPECT_EQ(requests()[0].userid(), 0) << "the kind, not the own user id";
  EXPECT_EQ(requests()[0].page(), 1);
  EXPECT_EQ(requests()[0].pagesize(), 30);

  // The tab swaps in another RankListLayer, so the new one has to be fetched through current();
  // `screen` is not used after this tap. One step later a single screen with tag 111 is left.
  tapNamed(screen, "tab2");
  auto* third = current<RankListLayer>();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->getKind(), 2);
  EXPECT_EQ(third->getCallerId(), MainScene::kScreenHall);
  EXPECT_EQ(requests().back().userid(), 2);
  step();
  EXPECT_EQ(screenTags(), std::vector<int>{111});
  // The tab of the shown kind is disabled and the others stay enabled, so the shown tab cannot be
  // tapped again.
  EXPECT_FALSE(dynamic_cast<engine::MenuItem*>(findNamed(third, "tab2"))->isEnabled());
  EXPECT_TRUE(dynamic_cast<engine::MenuItem*>(findNamed(third, "tab0"))->isEnabled());
}

TEST_F(RankingsTest, TheTableFillsThePanel) {
  RankListLayer* screen = openRankings();
  engine::extension::TableView* table = screen->getTable();
  const float margin = VisibleRect::getVisibleSize().width * 31.f / 1024.f;
  // The width is cut to a whole number. At a visible width of 1024 the margin is 31, which gives
  // 1024 - 62 - 10 = 952.
  EXPECT_FLOAT_EQ(table->getViewSize().width,
                  static_cast<float>(
                      static_cast<int>(VisibleRect::getVisibleSize().width - 2.f * margin - 10.f)));
  EXPECT_FLOAT_EQ(table->getViewSize().height, kTabStripHeight - 20.f);
  EXPECT_EQ(table->getPosition(), engine::Vec2(38.f, 40.f));
  EXPECT_EQ(table->getLocalZOrder(), 12);
  // 560 / 5 + 4.
  EXPECT_FLOAT_EQ(screen->tableCellSizeForIndex(table, 0).height, 116.f);
}

TEST_F(RankingsTest, TheFirstEntryIsTheTopRowAndTheOwnRowIsMarked) {
  RankListLayer* screen = openRankings();
  std::vector<SEntry> entries;
  // Scores fall from 1000 to 971, ranks run from 1 to 30 and genders cycle through 0, 1, 2, so the
  // second entry is the first with gender 1.
  for (int i = 0; i < 30; ++i) {
    entries.push_back({2000 + i, "p", 1000 - i, i % 3, i + 1});
  }
  // The row counts as the own one because its id is kUserId. Entry 4 of 30 lands at table index 30
  // - 1 - 4 = 25.
  entries[4] = {kUserId, "阿七", 5000000000LL, 2, 5};  // past 32 bits
  deliver(ranking(0, entries));
  ASSERT_EQ(screen->getRows().size(), 30u);
  engine::extension::TableView* table = screen->getTable();
  ASSERT_EQ(table->getNumberOfCells(), 30);

  // Index 29 shows the first entry; index 25 the fifth (the own one).
  TableViewCell* top = screen->tableCellAtIndex(table, 29);
  EXPECT_EQ(text(top->getChildByTag(RankListLayer::kBadgeTag), RankListLayer::kRankTag), "1");
  EXPECT_TRUE(shows(top->getChildByTag(RankListLayer::kBadgeTag), "xuhao.png"));
  EXPECT_FALSE(top->getChildByTag(RankListLayer::kHighlightTag)->isVisible());
  EXPECT_TRUE(shows(top->getChildByTag(RankListLayer::kAvatarTag), "icon_boy.png"));
  EXPECT_EQ(top->getTag(), 29);

  TableViewCell* own = screen->tableCellAtIndex(table, 25);
  EXPECT_TRUE(shows(own->getChildByTag(RankListLayer::kBadgeTag), "xuhao_s.png"));
  EXPECT_TRUE(own->getChildByTag(RankListLayer::kHighlightTag)->isVisible());
  EXPECT_EQ(text(own, RankListLayer::kNicknameTag), "阿七");
  EXPECT_EQ(text(own, RankListLayer::kScoreTag), "5000000000");
  EXPECT_TRUE(shows(own->getChildByTag(RankListLayer::kAvatarTag), "icon_boy.png"))
      << "sex 2 is no girl";

  TableViewCell* girl = screen->tableCellAtIndex(table, 28);  // the second entry, gender 1
  EXPECT_TRUE(shows(girl->getChildByTag(RankListLayer::kAvatarTag), "icon_girl.png"));
  // The avatar is scaled to 116 x 4 / 5 = 92 points.
  EXPECT_FLOAT_EQ(girl->getChildByTag(RankListLayer::kAvatarTag)->getScaleX(), 92.f / 180.f);
}

TEST_F(RankingsTest, AnAnswerOfTheKindReplacesItsRowsAndAnotherKindIsDropped) {
  RankListLayer* screen = openRankings();
  deliver(ranking(0, {{1, "a", 10, 0, 1}, {2, "b", 9, 0, 2}}));
  EXPECT_EQ(screen->getRows().size(), 2u);
  // One row after two shows replacement: appending would leave three.
  deliver(ranking(0, {{3, "c", 8, 0, 1}}));
  ASSERT_EQ(screen->getRows().size(), 1u);
  EXPECT_EQ(screen->getRows()[0].nickname, "c");
  EXPECT_EQ(screen->getTable()->getNumberOfCells(), 1);
  // This answer has two rows while the screen holds one, so accepting it would change the count as
  // well as the nickname.
  deliver(ranking(1, {{4, "d", 7, 0, 1}, {5, "e", 6, 0, 2}}));  // a tab left before it came
  ASSERT_EQ(screen->getRows().size(), 1u);
  EXPECT_EQ(screen->getRows()[0].nickname, "c");
  EXPECT_TRUE(logContains("kind 1 reached the screen of kind 0"));
  // An answer without a record list empties the table.
  W empty = ranking(0, {});
  // Clearing removes the list that ranking() created, so the answer arrives with the field absent.
  empty.mutable_scorerankresult()->clear_scorerankrecord();
  deliver(empty);
  EXPECT_TRUE(screen->getRows().empty());
}

TEST_F(RankingsTest, BackReturnsToTheCaller) {
  RankListLayer* screen = openRankings();
  tapNamed(screen, "back");
  endSlides();
  EXPECT_EQ(currentTag(), MainScene::kScreenHall);
}

}  // namespace
}  // namespace lobby_test
