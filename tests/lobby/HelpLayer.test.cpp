// The help screen: its back button, panel and five page buttons placed from the visible area and
// the table margin, the rules page's text in a scroll view started at its top, the empty pages,
// a page button replacing the screen without a slide, and back to the screen that first opened
// help, or to the hall when that is no screen the lobby can return to.
#include "lobby/HelpLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/extension/ScrollView.h"
#include "tests/lobby/LobbyScreenFixture.h"

namespace {

namespace ext = engine::extension;
using lobby_test::LobbyScreenTest;

class HelpTest : public LobbyScreenTest {
 protected:
  HelpLayer* help() const { return dynamic_cast<HelpLayer*>(lobby_->getCurrentLayer()); }
  /// A help screen on `page` opened from the screen tagged `callerId`, made current.
  HelpLayer* showHelp(int callerId, int page) {
    HelpLayer* layer = HelpLayer::create(callerId, page);
    lobby_->addChild(layer);
    lobby_->setCurrentLayer(layer);
    return layer;
  }
  static std::vector<engine::MenuItemSprite*> pageButtons(HelpLayer& layer) {
    std::vector<engine::MenuItemSprite*> buttons;
    for (int k = 1; k <= 5; ++k)
      buttons.push_back(button(&layer, "help" + std::to_string(k) + ".png"));
    return buttons;
  }
};

// The margin is visible width x 31 / 1024: 31 at 1024, 39.68 at 1310.72.
TEST_F(HelpTest, TheScreenIsLaidOutFromTheVisibleAreaAndTheMargin) {
  struct Case {
    float frameHeight, width, margin;
  };
  for (const Case& c : {Case{768.f, 1024.f, 31.f}, Case{600.f, 1310.72f, 39.68f}}) {
    SCOPED_TRACE(c.width);
    setFrameSize(1024.f, c.frameHeight);
    VisibleRect::resetCache();
    startLobby(125);
    open(104);
    HelpLayer* layer = openAs<HelpLayer>(112);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTag(), 112);
    EXPECT_EQ(layer->getCallerId(), 104);
    EXPECT_EQ(layer->getPage(), 0);
    engine::Node* background = showing(layer, "table_bk.png");
    EXPECT_FLOAT_EQ(background->getScaleX(), c.width / 700.f);
    EXPECT_FLOAT_EQ(background->getScaleY(), 768.f / 500.f);
    engine::MenuItemSprite* back = button(layer, "btn_t_back.png");
    EXPECT_FLOAT_EQ(back->getPositionX(), c.margin + 45.f);
    EXPECT_FLOAT_EQ(back->getPositionY(), 768.f - 66.f);
    engine::Node* panel = showing(layer, "tab_bk.png");
    EXPECT_FLOAT_EQ(panel->getScaleX() * 600.f, c.width - 2.f * c.margin - 278.f);
    EXPECT_EQ(panel->getPosition(), engine::Vec2(c.width / 2.f + 140.f, 384.f));
    const std::vector<engine::MenuItemSprite*> pages = pageButtons(*layer);
    for (int k = 1; k <= 5; ++k) {
      SCOPED_TRACE(k);
      ASSERT_NE(pages[k - 1], nullptr);
      EXPECT_FLOAT_EQ(pages[k - 1]->getPositionX(), c.margin + 124.f);
      EXPECT_FLOAT_EQ(pages[k - 1]->getPositionY(), 768.f - 85.f * static_cast<float>(k) - 75.f);
      EXPECT_EQ(pages[k - 1]->isEnabled(), k != 1);
    }
    engine::Node* highlight = showing(layer, "help_button_bk.png");
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->getPosition(),
              engine::Vec2(pages[0]->getPositionX() + 20.f, pages[0]->getPositionY()));
  }
}

TEST_F(HelpTest, TheRulesStandInAScrollViewStartedAtTheirTop) {
  HelpLayer* layer = showHelp(104, 0);
  step();
  const std::vector<ext::ScrollView*> views = childrenOf<ext::ScrollView>(layer);
  ASSERT_EQ(views.size(), 1u);
  ext::ScrollView* view = views[0];
  EXPECT_EQ(view->getLocalZOrder(), 12);
  // The panel's shown width at 1024: 1024 - 62 - 278 = 684; the text is 664 wide.
  EXPECT_EQ(view->getViewSize(), engine::Size(664.f, 380.f));
  EXPECT_EQ(view->getPosition(), engine::Vec2(652.f - 332.f, 384.f - 190.f));
  auto* text = dynamic_cast<engine::Label*>(view->getContainer());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), HelpLayer::rulesText());
  EXPECT_EQ(text->getDimensions(), engine::Size(664.f, 0.f));
  EXPECT_EQ(text->getColor(), (engine::Color3B{135, 63, 15}));
  EXPECT_EQ(text->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
  EXPECT_EQ(text->getVerticalAlignment(), engine::TextVAlignment::TOP);
  EXPECT_GT(text->getContentSize().height, 380.f);
  EXPECT_FLOAT_EQ(view->getContentOffset().y, 380.f - text->getContentSize().height);
  EXPECT_TRUE(view->isBounceable());
}

TEST_F(HelpTest, TheRulesTextHoldsItsHeadingsInOrderAndEndsEveryLine) {
  const std::string text = HelpLayer::rulesText();
  std::size_t at = 0;
  for (const char* part : {"游戏特色\r\n", "【支持癞子玩法和其他玩法】\r\n", "【挑战赛模式】\r\n",
                           "QQ游戏大厅", "【真实场景化游戏界面】\r\n", "【支持游戏换肤】\r\n",
                           "“绿野仙踪”、“田园踏青”、“恬静书院”、“斗神擂台”",
                           "【贴近真实打牌体验】\r\n", "【丰富趣味的游戏动画】\r\n",
                           "飞机，炸弹，地主农民也有丰富的表情动作，为斗地主增添更多欢乐元素。\r\n",
                           "\r\n\r\n【发牌】\r\n",
                           "一副牌54张，一人17张，留3张做底牌，在确定地主之前玩家不能看底牌。\r\n",
                           "【叫牌】\r\n", "叫地主", "不叫", "【抢地主】\r\n", "1.", "抢地主"}) {
    const std::size_t found = text.find(part, at);
    ASSERT_NE(found, std::string::npos) << part;
    at = found + 1;
  }
  EXPECT_EQ(text.compare(0, 2, "  "), 0);  // the introduction is indented
  // The last line, then eight empty lines.
  std::string ending = "。\r\n";
  for (int i = 0; i < 8; ++i) ending += "\r\n";
  ASSERT_GT(text.size(), ending.size());
  EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
  EXPECT_NE(text.substr(0, text.size() - ending.size()).back(), '\n');
}

TEST_F(HelpTest, TheOtherPagesShowTheEmptyPanelWithTheirButtonDisabled) {
  for (int page = 1; page <= 4; ++page) {
    SCOPED_TRACE(page);
    HelpLayer* layer = showHelp(104, page);
    step();
    EXPECT_TRUE(childrenOf<ext::ScrollView>(layer).empty());
    const std::vector<engine::MenuItemSprite*> pages = pageButtons(*layer);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(pages[k]->isEnabled(), k != page) << k;
    layer->removeFromParent();
  }
}

TEST_F(HelpTest, APageButtonReplacesTheScreenAtOnceKeepingTheCaller) {
  open(107);
  open(112);
  ASSERT_EQ(help()->getCallerId(), 107);
  tapOn(pageButtons(*help())[2]);
  HelpLayer* now = help();
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->getPage(), 2);
  EXPECT_EQ(now->getCallerId(), 107);
  EXPECT_FALSE(lobby_->isSliding());
  EXPECT_EQ(childrenOf<HelpLayer>(lobby_).size(), 1u);
  tapOn(button(now, "btn_t_back.png"));
  endSlides();
  EXPECT_EQ(currentTag(), 107);
  EXPECT_EQ(effectFiles().back(), "SpecCancelOrReturn.mp3");
}

// The ruling on callers that are no screen to go back to: the hall instead.
TEST_F(HelpTest, BackFromACallerTheLobbyCannotReturnToGoesToTheHall) {
  for (const int caller : {124, 115, 0}) {
    SCOPED_TRACE(caller);
    startLobby(125);
    HelpLayer* layer = showHelp(caller, 0);
    step();
    layer->onBack(nullptr);
    endSlides();
    EXPECT_EQ(currentTag(), 104);
  }
}

}  // namespace
