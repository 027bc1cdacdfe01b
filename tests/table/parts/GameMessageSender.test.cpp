// The quick-chat panel. With the visible centre (512, 384): the 700 x 500 background at
// (512, 414) has its origin at (162, 164); the inner frame at (18, 18) in it puts the list's
// origin at (180, 182); the 600 x 440 tab makes the list 600 x 380, so it spans x 180..780 and
// y 182..562, rows filling it from the top. A phrase row is 60 high; an emoticon row 600 x 300.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/extension/TableViewCell.h"
#include "engine/label/Label.h"
#include "engine/menu/MenuItem.h"
#include "platform/gif/CacheGif.h"
#include "table/GameMessageSender.h"
#include "tests/table/parts/PartsFixture.h"

namespace {

using table_workloads::kOwnUserId;

class GameMessageSenderTest : public parts_test::PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    SPlayerinfo* own = DataManager::sharedDataManager()->getPlayerinfo();
    own->sex = 1;
    own->nickname = "小红";
  }

  GameMessageSender* openPanel() {
    GameMessageSender* panel = GameMessageSender::create();
    scene_->addChild(panel);
    return panel;
  }

  [[nodiscard]] std::vector<int> sentIndexes() const {
    std::vector<int> indexes;
    for (const auto& e : sentOfKind(protocol::RMessageWrapper::RGameMessage))
      indexes.push_back(e.gamemessage().contentidx());
    return indexes;
  }

  static constexpr float kListTop = 562.f;
  static constexpr float kListLeft = 180.f;
};

TEST_F(GameMessageSenderTest, ThePanelIsBuiltAroundTheVisibleCentre) {
  GameMessageSender* panel = openPanel();
  EXPECT_EQ(panel->getTag(), 116);
  EXPECT_EQ(panel->getLocalZOrder(), 999);
  EXPECT_EQ(panel->getBackground()->getPosition(), engine::Vec2(512.f, 414.f));
  EXPECT_EQ(panel->getListWidth(), 600);
  EXPECT_EQ(panel->getListHeight(), 380);
  EXPECT_EQ(
      panel->getTableView()->getParent()->convertToWorldSpace(panel->getTableView()->getPosition()),
      engine::Vec2(kListLeft, 182.f));
  EXPECT_EQ(panel->getTabButton()->getPosition(), engine::Vec2(435.f, 420.f));
  EXPECT_FALSE(panel->isEmoticonTab());
  EXPECT_EQ(panel->getTableView()->getNumberOfCells(), 12);
}

TEST_F(GameMessageSenderTest, TheThirdPhraseSendsThreeWithTheOwnGenderAndNameAndThePanelGoes) {
  GameMessageSender* panel = openPanel();
  engine::extension::TableViewCell* row = panel->getTableView()->cellAtIndex(2);
  ASSERT_NE(row, nullptr);
  auto* label =
      dynamic_cast<engine::Label*>(row->getChildByTag(GameMessageSender::kTagPhraseLabel));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), DataManager::sharedDataManager()->getPhrases()[2]);
  EXPECT_EQ(label->getPosition(), engine::Vec2(30.f, 30.f));
  EXPECT_EQ(row->getTag(), 2);

  tap(engine::Vec2(400.f, kListTop - 150.f));  // the middle of the third row
  const auto sent = sentOfKind(protocol::RMessageWrapper::RGameMessage);
  ASSERT_EQ(sent.size(), 1u);
  const protocol::RGameMessage& message = sent.front().gamemessage();
  EXPECT_EQ(message.contentidx(), 3);
  EXPECT_EQ(message.userid(), kOwnUserId);
  EXPECT_EQ(message.content(), "");
  EXPECT_EQ(message.gender(), 1);
  EXPECT_EQ(message.sender(), "小红");
  EXPECT_TRUE(logContains("content index 3"));
  EXPECT_TRUE(logContains("cell->getTag= 2"));

  tap(engine::Vec2(400.f, kListTop - 30.f));  // within the 0.1 s: nothing more is sent
  EXPECT_EQ(sentIndexes(), std::vector<int>{3});
  advance(0.15f);
  EXPECT_TRUE(childrenOf<GameMessageSender>(scene_).empty());
}

TEST_F(GameMessageSenderTest, BothHalvesOfAnEmoticonRowAreDecidedInTheListsOwnSpace) {
  writeEmoticons(20);
  struct Case {
    float x;  // world x of the tap on the first row
    int index;
  };
  // The list's middle is x 480. A tap 10 points left of it picks the left emoticon, though in
  // the background's space (origin 18 left of the list's) it would lie right of 300.
  for (const Case& c : {Case{200.f, -1}, Case{470.f, -1}, Case{490.f, -2}, Case{770.f, -2}}) {
    SCOPED_TRACE(c.x);
    const std::size_t before = sentIndexes().size();
    GameMessageSender* panel = openPanel();
    panel->onTab(panel->getTabButton());
    EXPECT_TRUE(panel->isEmoticonTab());
    tap(engine::Vec2(c.x, kListTop - 150.f));
    const std::vector<int> sent = sentIndexes();
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back(), c.index);
    advance(0.15f);
  }
}

TEST_F(GameMessageSenderTest, TheRightEmoticonOfTheLastRowSendsMinusTwenty) {
  writeEmoticons(20);
  GameMessageSender* panel = openPanel();
  panel->onTab(panel->getTabButton());
  ASSERT_EQ(panel->getTableView()->getNumberOfCells(), 10);
  // Opened on the first row; scrolled to the bottom.
  EXPECT_EQ(panel->getTableView()->getContentOffset(), panel->getTableView()->minContainerOffset());
  panel->getTableView()->setContentOffset(engine::Vec2::ZERO);
  tap(engine::Vec2(700.f, 300.f));
  EXPECT_EQ(sentIndexes(), std::vector<int>{-20});
}

TEST_F(GameMessageSenderTest, AnEmoticonRowShowsItsTwoPicturesAndAMissingOneEndsTheRow) {
  writeEmoticons(3);  // exp1..exp3: row 0 whole, row 1 only its left one, row 2 none
  GameMessageSender* panel = openPanel();
  panel->onTab(panel->getTabButton());
  const auto pictures = [&](long row) {
    engine::extension::TableViewCell* cell = panel->getTableView()->cellAtIndex(row);
    return cell != nullptr ? childrenOf<platform::CacheGif>(cell)
                           : std::vector<platform::CacheGif*>{};
  };
  const auto first = pictures(0);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]->getPosition(), engine::Vec2(150.f, 0.f));
  EXPECT_EQ(first[1]->getPosition(), engine::Vec2(450.f, 0.f));
  EXPECT_FLOAT_EQ(first[0]->getScaleX(), 240.f / 40.f);  // 2 x 600 / 5 wide
  EXPECT_EQ(first[0]->getLocalZOrder(), 1000);
  EXPECT_EQ(pictures(1).size(), 1u);
}

TEST_F(GameMessageSenderTest, SwitchingTabsTwiceListsTheTwelvePhrasesEachOnce) {
  GameMessageSender* panel = openPanel();
  panel->onTab(panel->getTabButton());
  EXPECT_EQ(panel->getTabButton()->getPosition(), engine::Vec2(145.f, 420.f));
  panel->onTab(panel->getTabButton());
  EXPECT_EQ(panel->getTabButton()->getPosition(), engine::Vec2(435.f, 420.f));
  EXPECT_FALSE(panel->isEmoticonTab());
  EXPECT_EQ(panel->getPhrases(), DataManager::sharedDataManager()->getPhrases());
  EXPECT_EQ(panel->getTableView()->getNumberOfCells(), 12);
}

TEST_F(GameMessageSenderTest, ATouchOutsideThePanelClosesItAndSendsNothing) {
  openPanel();
  tap(engine::Vec2(100.f, 100.f));
  advance(0.05f);
  EXPECT_EQ(childrenOf<GameMessageSender>(scene_).size(), 1u);
  advance(0.1f);
  EXPECT_TRUE(childrenOf<GameMessageSender>(scene_).empty());
  EXPECT_TRUE(sentIndexes().empty());
}

}  // namespace
