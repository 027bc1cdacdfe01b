// The inbox and its message page: which messages are listed and in what order, the stripes, a
// tap opening a page (none for type 1), the page's content and its back button, and the page
// taking the touches so the rows beneath are not tapped through it.
#include "lobby/MessageListLayer.h"

#include <gtest/gtest.h>

#include "lobby/MessageViewLayer.h"
#include "tests/lobby/support/AccountScreenFixture.h"

namespace lobby_test {
namespace {

class InboxTest : public AccountScreenTest {
 protected:
  void addMessage(int64_t id, int status, const std::string& title, int type = 0) {
    DataManager::sharedDataManager()->addMessage(id, status, title, title + " content", type, 9,
                                                 "sys", 0, "", "2015-03-05 10:00");
  }
  MessageListLayer* openInbox() { return open<MessageListLayer>(MainScene::kScreenMessages); }
  /// Taps the cell at table index `idx` where it is drawn.
  void tapCell(MessageListLayer* inbox, long idx) {
    engine::extension::TableViewCell* cell = inbox->getTable()->cellAtIndex(idx);
    ASSERT_NE(cell, nullptr) << idx;
    tapNode(cell);
  }
  static MessageViewLayer* page(MessageListLayer* inbox) {
    for (engine::Node* child : inbox->getChildren()) {
      if (auto* view = dynamic_cast<MessageViewLayer*>(child)) return view;
    }
    return nullptr;
  }
};

TEST_F(InboxTest, WithoutListedMessagesTheTableIsEmptyAndSaysSo) {
  addMessage(1, 2, "hidden");
  MessageListLayer* inbox = openInbox();
  ASSERT_NE(inbox, nullptr);
  EXPECT_EQ(inbox->getTag(), 111);
  EXPECT_TRUE(inbox->getItems().empty()) << "status 2 is stored, not listed";
  EXPECT_EQ(inbox->getTable()->getNumberOfCells(), 0);
  engine::Node* none = findNamed(inbox, MessageListLayer::kNoMessagesName);
  ASSERT_TRUE(shows(none, "nomsg.png"));
  EXPECT_EQ(none->getPosition(), VisibleRect::center());
}

TEST_F(InboxTest, TheFirstMessageIsTheTopRowWithStripesOnEvenIndexes) {
  addMessage(1, 0, "m0");
  addMessage(2, 1, "m1");
  addMessage(3, 2, "hidden");
  addMessage(4, 0, "m2");
  MessageListLayer* inbox = openInbox();
  ASSERT_EQ(inbox->getItems().size(), 3u);
  EXPECT_EQ(findNamed(inbox, MessageListLayer::kNoMessagesName), nullptr);
  engine::extension::TableView* table = inbox->getTable();
  EXPECT_EQ(table->getPosition(), engine::Vec2(40.f, 50.f));
  const char* titles[] = {"m2", "m1", "m0"};  // index 0 is the bottom row
  for (long idx = 0; idx < 3; ++idx) {
    engine::extension::TableViewCell* cell = table->cellAtIndex(idx);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(
        dynamic_cast<engine::Label*>(cell->getChildByTag(MessageListLayer::kTitleTag))->getString(),
        titles[idx]);
    EXPECT_EQ(dynamic_cast<engine::Label*>(cell->getChildByTag(MessageListLayer::kContentTag))
                  ->getString(),
              std::string(titles[idx]) + " content");
    EXPECT_EQ(cell->getChildByTag(MessageListLayer::kStripeTag)->isVisible(), idx % 2 == 0);
    EXPECT_EQ(cell->getTag(), idx);
  }
  // The cell height is 560 / 4 + 4; the top row sits above the others.
  EXPECT_FLOAT_EQ(inbox->tableCellSizeForIndex(table, 0).height, 144.f);
  EXPECT_GT(table->cellAtIndex(2)->getPosition().y, table->cellAtIndex(0)->getPosition().y);
}

TEST_F(InboxTest, ATapOpensThePageOverTheInboxAndBackReturnsToIt) {
  addMessage(1, 0, "m0");
  addMessage(2, 0, "notice", 1);
  MessageListLayer* inbox = openInbox();
  tapCell(inbox, 0);  // the bottom row: the type-1 message
  EXPECT_EQ(page(inbox), nullptr) << "a type-1 message opens nothing";
  tapCell(inbox, 1);
  MessageViewLayer* view = page(inbox);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getLocalZOrder(), 100);
  ASSERT_TRUE(view->getMessage().has_value());
  EXPECT_EQ(view->getMessage()->title, "m0");
  EXPECT_NE(findText(view, "m0"), nullptr);
  EXPECT_NE(findText(view, "2015-03-05 10:00"), nullptr);
  EXPECT_NE(findText(view, "m0 content"), nullptr);

  // The rows beneath cannot be tapped through the page.
  tapCell(inbox, 1);
  int pages = 0;
  for (engine::Node* child : inbox->getChildren())
    pages += dynamic_cast<MessageViewLayer*>(child) ? 1 : 0;
  EXPECT_EQ(pages, 1);

  tapNamed(view, "back");
  EXPECT_EQ(page(inbox), nullptr);
  EXPECT_EQ(current<MessageListLayer>(), inbox) << "back to the inbox, not the hall";
  EXPECT_EQ(effectFiles().back(), "SpecCancelOrReturn.mp3");
}

TEST_F(InboxTest, APageWithoutAMessageSaysSo) {
  MessageViewLayer* view = MessageViewLayer::create(0);
  scene_->addChild(view);
  engine::Label* empty = findText(view, "暂无内容");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getPosition(), VisibleRect::center());
}

TEST_F(InboxTest, MessagesThatCameWhileShownWaitForTheNextOpening) {
  addMessage(1, 0, "m0");
  MessageListLayer* inbox = openInbox();
  addMessage(2, 0, "m1");
  EXPECT_EQ(inbox->getItems().size(), 1u);
  tapNamed(inbox, "back");
  endSlides();
  EXPECT_EQ(openInbox()->getItems().size(), 2u);
}

}  // namespace
}  // namespace lobby_test
