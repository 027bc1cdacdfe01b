/*
 * Each help page is a separate layer: init fixes the caller and the page, the first onEnter lays
 * out the buttons and the panel, and buildPage fills in the chosen page. Tapping a page button
 * creates a new layer with the same caller id and removes the old one. So pages do not pile up,
 * and back leads out of help from whichever page is open.
 */
#include "lobby/HelpLayer.h"

#include <cstdint>
#include <string>

#include "core/DataManager.h"
#include "core/MainScene.h"
#include "core/VisibleRect.h"
#include "engine/extension/ScrollView.h"
#include "engine/label/Label.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Sprite.h"
#include "lobby/LobbyWidgets.h"

namespace {

constexpr float kRulesFontSize = 32.f;
constexpr float kTextInset = 20.f;  // the panel's shown width - the text's width
constexpr float kPanelShift = 140.f;
constexpr float kPanelWidthInset = 278.f;
constexpr float kPageButtonX = 124.f;
constexpr float kPageButtonStep = 85.f;
constexpr float kPageButtonY = 75.f;
constexpr float kHighlightShift = 20.f;

// Each line ends with "\r\n"; the empty lines at the end leave room below the text when it is
// scrolled to its end.
constexpr const char* kRules[] = {
    "  "
    "斗地主是一种最早流行于湖北的三人纸牌游戏，两个农民联手对抗一个地主。“金穗纸牌会”在传统规则之上"
    "加入了“游戏豆”积分，以及抢地主、明牌、癞子等新玩法。",
    "游戏特色",
    "【支持癞子玩法和其他玩法】",
    "国内首款支持癞子玩法的手机斗地主，另有任务、抢地主、明牌和加倍等多种玩法。",
    "【挑战赛模式】",
    "“QQ游戏大厅”里深受欢迎的挑战赛，在手机上一样精彩。",
    "【真实场景化游戏界面】",
    "游戏界面仿照真实的牌桌，让你身临其境。",
    "【支持游戏换肤】",
    "多款游戏背景随心更换：“绿野仙踪”、“田园踏青”、“恬静书院”、“斗神擂台”。",
    "【贴近真实打牌体验】",
    "打出的牌留在桌面上，直到本局结束。",
    "【丰富趣味的游戏动画】",
    "飞机，炸弹，地主农民也有丰富的表情动作，为斗地主增添更多欢乐元素。",
    "",
    "【发牌】",
    "一副牌54张，一人17张，留3张做底牌，在确定地主之前玩家不能看底牌。",
    "【叫牌】",
    ("叫牌按出牌顺序轮流进行，每人可以选择“叫地主”或“不叫”，有人叫地主即结束叫牌；如果无人叫地主，"
     "则重新发牌，重新叫牌，直到有人叫地主为止。"),
    "【抢地主】",
    "1.有玩家叫地主后，每位玩家按出牌顺序各有一次“抢地主”的机会。",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};

}  // namespace

// An entry without text still adds a line break, which is how the blank lines arise. Neighbouring
// literals in kRules with no comma between them are one entry and so share a single line end.
std::string HelpLayer::rulesText() {
  std::string text;
  for (const char* line : kRules) text += std::string(line) + "\r\n";
  return text;
}

HelpLayer* HelpLayer::create(int callerId, int page) {
  auto* layer = new HelpLayer();
  return engine::autoreleaseIfInitialised(layer, layer->init(callerId, page));
}

bool HelpLayer::init(int callerId, int page) {
  if (!engine::Layer::init()) return false;
  setLocalZOrder(2);
  setTag(kTag);
  m_iCallerId = callerId;
  // A page of -1 or 5 becomes 0, so the rest of the class can rely on 0 to 4.
  m_iPage = page >= 0 && page < kPageCount ? page : kPageRules;
  return true;
}

void HelpLayer::onEnter() {
  engine::Layer::onEnter();
  // Entering again keeps the existing nodes; building twice would double them.
  if (m_bBuilt) return;
  m_bBuilt = true;
  const engine::Size visible = VisibleRect::getVisibleSize();
  const engine::Vec2 centre = VisibleRect::center();
  const engine::Vec2 leftTop = VisibleRect::leftTop();
  const float margin = DataManager::getTableInner();

  engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("table_bk.png");
  // Width and height are scaled separately, so the picture fills the visible area even if its
  // proportions differ.
  background->setScale(lobby::scaleTo(visible.width, background->getContentSize().width),
                       lobby::scaleTo(visible.height, background->getContentSize().height));
  background->setPosition(centre);
  addChild(background, 1);

  engine::MenuItemSprite* back = lobby::createImageItem(
      "btn_t_back.png", "btn_t_back_hover.png", [this](engine::Ref* sender) { onBack(sender); });
  back->setPosition(
      engine::Vec2(leftTop.x + margin + back->getContentSize().width / 2.f, leftTop.y - 66.f));
  engine::Menu* menu = engine::Menu::create(back);
  menu->setPosition(engine::Vec2::ZERO);
  addChild(menu, 3);

  m_pContentPanel = engine::Sprite::createWithSpriteFrameName("tab_bk.png");
  // With a visible width of 1280 and a margin of 10 the panel is shown 1280 - 20 - 278 = 982 wide.
  // Its height is not scaled.
  m_pContentPanel->setScaleX(lobby::scaleTo(visible.width - 2.f * margin - kPanelWidthInset,
                                            m_pContentPanel->getContentSize().width));
  m_pContentPanel->setPosition(engine::Vec2(centre.x + kPanelShift, centre.y));
  addChild(m_pContentPanel, 2);

  // k counts from 1 for the picture names and the vertical steps, while the page is k - 1. The
  // first button stands 85 + 75 = 160 below the top, the fifth 425 + 75 = 500.
  for (int k = 1; k <= kPageCount; ++k) {
    const std::string frame = "help" + std::to_string(k) + ".png";
    engine::MenuItemSprite* button =
        lobby::createImageItem(frame, frame, [this](engine::Ref* sender) { onPage(sender); });
    // The page number itself is stored in the pointer, so there is no memory to own or free;
    // onPage converts it back the same way. Page 0 is therefore a null pointer, a valid value
    // here.
    button->setUserData(reinterpret_cast<void*>(static_cast<std::intptr_t>(k - 1)));
    button->setPosition(
        engine::Vec2(leftTop.x + margin + kPageButtonX,
                     leftTop.y - kPageButtonStep * static_cast<float>(k) - kPageButtonY));
    menu->addChild(button);
    if (k - 1 != m_iPage) continue;
    // The open page's button is switched off, so a tap cannot replace the page with itself. Its
    // highlight has z order 2, below the menu's 3.
    button->setEnabled(false);
    engine::Sprite* highlight = engine::Sprite::createWithSpriteFrameName("help_button_bk.png");
    highlight->setPosition(
        engine::Vec2(button->getPosition().x + kHighlightShift, button->getPosition().y));
    addChild(highlight, 2);
  }
  // Comes last because the rules are placed by the panel's size, scale and position.
  buildPage();
}

void HelpLayer::buildPage() {
  switch (m_iPage) {
    case 0:
      createHelpRules();
      break;
    case 1:
      createHelpMatch();
      break;
    case 2:
      createHelpCoin();
      break;
    case 3:
      createHelpAbout();
      break;
    // Stands for page 4, as init lets no other value through.
    default:
      createHelpFeedback();
      break;
  }
}

void HelpLayer::createHelpRules() {
  const engine::Size panel = m_pContentPanel->getContentSize();
  // The view is added to this layer and not to the panel, whose horizontal scale would stretch the
  // letters. The shown width therefore has to be worked out here: a panel 500 wide at scale 2
  // gives 1000, and a text width of 980.
  const float shownWidth = panel.width * m_pContentPanel->getScaleX();
  const float textWidth = shownWidth - kTextInset > 0.f ? shownWidth - kTextInset : 0.f;
  engine::Label* text = lobby::createLabel(
      rulesText(), kRulesFontSize, lobby::kTextBrown, engine::Size(textWidth, 0.f),
      engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
  text->setAnchorPoint(engine::Vec2::ZERO);
  text->setPosition(engine::Vec2::ZERO);
  const float viewHeight = panel.height - kTextInset > 0.f ? panel.height - kTextInset : 0.f;
  auto* view = engine::extension::ScrollView::create(engine::Size(textWidth, viewHeight), text);
  view->setDirection(engine::extension::ScrollView::Direction::VERTICAL);
  view->setBounceable(true);
  const engine::Vec2 at = m_pContentPanel->getPosition();
  // The panel's position is its centre, so half its size less 10 leads to the view's lower left
  // corner, with a border of 10 on each side.
  view->setPosition(
      engine::Vec2(at.x - (shownWidth / 2.f - 10.f), at.y - (panel.height / 2.f - 10.f)));
  // Opens the text at its beginning: in a view 580 high a text of 2000 gets the offset -1420,
  // which puts its top at the view's top. An offset of 0 would show the end first.
  view->setContentOffset(engine::Vec2(0.f, viewHeight - text->getContentSize().height));
  addChild(view, kContentZOrder);
}

void HelpLayer::onBack(engine::Ref*) {
  lobby::playEffect(lobby::kSoundBack);
  MainScene* scene = lobby::lobbySceneAbove(this, 1);
  if (scene == nullptr) return;
  // A caller the lobby cannot return to (a toolbar's own number, a tab) sends the player to the
  // hall rather than leaving help without a way out.
  scene->backLayer(MainScene::opensBackward(m_iCallerId) ? m_iCallerId : MainScene::kScreenHall);
}

void HelpLayer::onPage(engine::Ref* sender) {
  auto* button = dynamic_cast<engine::Node*>(sender);
  MainScene* scene = lobby::lobbySceneAbove(this, 1);
  // Without a button or a scene nothing changes, and no new layer has been created yet.
  if (button == nullptr || scene == nullptr) return;
  const int page = static_cast<int>(reinterpret_cast<std::intptr_t>(button->getUserData()));
  // Passing on the original caller, and not this screen's number, keeps back from leading to
  // another help page.
  HelpLayer* next = create(m_iCallerId, page);
  scene->addChild(next);
  scene->setCurrentLayer(next);
  removeFromParent();  // may free this screen: nothing below touches it
}
