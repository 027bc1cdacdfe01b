/*
 * Entering the stage builds the hall in a fixed order: buildMenu places the buttons and records
 * the classic button's x, and changeTab then sizes the notice panel from that number. changeTab
 * drops the old panel, stores the tab and calls the tab's builder, which reads the notices afresh
 * from DataManager. Announcements are laid out as labels at once, while the trade tab's table asks
 * this object for its rows. Two notifications lead back into changeTab until onExit ends them.
 * Button taps look up the lobby scene and ask it for another screen.
 */
#include "lobby/HallLayer.h"

#include "MasterMessage.pb.h"
#include "core/DataManager.h"
#include "core/GameConfig.h"
#include "core/MainScene.h"
#include "core/NetworkManager.h"
#include "core/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/extension/ScrollView.h"
#include "engine/label/Label.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Sprite.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/ToolbarBottomLayer.h"
#include "lobby/UserDailyGift.h"

namespace {

namespace ext = engine::extension;

constexpr float kPanelX = 12.f;
constexpr int kPanelWidthInset = 189;  // panel width base - shown panel width
constexpr int kViewWidthInset = 179;   // panel width base - notice view width
constexpr float kNoticeFontSize = 30.f;
constexpr float kTextInset = 30.f;  // panel width - a notice's wrapping width
constexpr float kNoticeSpacing = 20.f;
constexpr float kTradeTextFontSize = 23.f;
constexpr float kTradeSourceFontSize = 26.f;
constexpr float kTradeSourceY = 60.f;
// A reused row finds its two labels by these tags, so the two must differ.
constexpr int kTradeTextTag = 1;
constexpr int kTradeSourceTag = 2;
constexpr float kGiftY = -30.f;
constexpr const char* kBaiduMarker = "_baidu";

// Height 0 lets the label grow with its wrapped lines, so its content size gives the real text
// height once it is created. The bottom-left anchor makes a label's y its lower edge, which the
// stacking in buildAnnouncements counts on.
engine::Label* noticeLabel(const std::string& text, const char* font, float size, float width) {
  engine::Label* label =
      engine::Label::createWithTTF(text, font, size, engine::Size(width, 0.f),
                                   engine::TextHAlignment::LEFT, engine::TextVAlignment::BOTTOM);
  label->setColor(lobby::kWhite);
  label->setAnchorPoint(engine::Vec2::ZERO);
  return label;
}

// Keeps a size from going below zero when the margin is larger than the space: with a width base
// of 150 the view width would be 150 - 179 = -29, and becomes 0.
float nonNegative(float value) {
  return value > 0.f ? value : 0.f;
}

}  // namespace

HallLayer* HallLayer::create() {
  auto* layer = new HallLayer();
  return engine::autoreleaseIfInitialised(layer, layer->init());
}

bool HallLayer::init() {
  if (!BaseHallLayer::init()) return false;
  setLocalZOrder(kScreenZOrder);
  setTag(kTag);
  return true;
}

void HallLayer::onEnter() {
  BaseHallLayer::onEnter();
  // Must come before changeTab, which takes the panel's width from the button position stored
  // here.
  buildMenu();
  changeTab(kTabAnnouncements);
  engine::NotificationCenter* notices = engine::NotificationCenter::getInstance();
  // New notices redraw whichever tab is open, so a player reading trade messages stays there. Both
  // callbacks capture this object and are valid only until onExit removes them.
  notices->addObserver(
      this, [this](engine::Ref*) { changeTab(m_iCurrentTab); }, kNoticeUpdate);
  notices->addObserver(
      this, [this](engine::Ref*) { changeTab(kTabTrade); }, kShowTradeTab);
  if (DataManager::sharedDataManager()->getPlayerinfo()->gain > 0) openDailyGift();

  auto* envelope = new protocol::MMessageWrapper();
  envelope->set_messagetype(protocol::MMessageWrapper_MMessageType_MMessageRequest);
  // The request lives inside the envelope, so its fields are filled in before the envelope is
  // handed to sendMaster.
  protocol::MMessageRequest* request = envelope->mutable_messagerequest();
  request->set_lastid(DataManager::sharedDataManager()->getMaxMessageId());
  request->set_type(1);
  NetworkManager::sharedNetworkManager()->sendMaster(envelope);
}

// The names must match those registered in onEnter; an observer left behind would call into a hall
// that is off the stage or gone, and entering again would add a second one.
void HallLayer::onExit() {
  engine::NotificationCenter* notices = engine::NotificationCenter::getInstance();
  notices->removeObserver(this, kNoticeUpdate);
  notices->removeObserver(this, kShowTradeTab);
  BaseHallLayer::onExit();
}

// The scene is expected to be the direct parent, one level up. The result can be null, so the taps
// test it before use.
MainScene* HallLayer::lobbyScene() const {
  return lobby::lobbySceneAbove(this, 1);
}

void HallLayer::buildMenu() {
  // The hall can enter the stage more than once; without this a second set of buttons would lie
  // over the first.
  if (m_pMenu != nullptr) m_pMenu->removeFromParent();
  const engine::Vec2 centre = VisibleRect::center();
  engine::MenuItemSprite* classic =
      lobby::createImageItem("btn_jingdian.png", "btn_jingdian_hover.png",
                             [this](engine::Ref* sender) { onClassic(sender); });
  classic->setPosition(engine::Vec2(centre.x + 60.f, centre.y + 50.f));
  engine::MenuItemSprite* laizi = lobby::createImageItem(
      "btn_laizi.png", "btn_laizi_hover.png", [this](engine::Ref* sender) { onLaizi(sender); });
  laizi->setPosition(engine::Vec2(centre.x + 360.f, centre.y + 50.f));
  engine::MenuItemSprite* activities = lobby::createImageItem(
      "huodong.png", "huodong.png", [this](engine::Ref* sender) { onActivities(sender); });
  activities->setPosition(engine::Vec2(centre.x + 200.f, centre.y - 150.f));
  // The cast drops the fraction: with the centre at x 640.5 the button stands at 700.5 and the
  // base is 700.
  m_iPanelWidthBase = static_cast<int>(classic->getPosition().x);

  m_pMenu = engine::Menu::create();
  m_pMenu->setPosition(engine::Vec2::ZERO);
  m_pMenu->addChild(classic);
  m_pMenu->addChild(laizi);
  m_pMenu->addChild(activities);
  addChild(m_pMenu, kMenuZOrder);
}

void HallLayer::openDailyGift() {
  // The popup is looked for among the children rather than remembered in a member, so nothing has
  // to be reset when it closes.
  for (engine::Node* child : getChildren()) {
    if (dynamic_cast<UserDailyGift*>(child) != nullptr) return;  // one popup at a time
  }
  UserDailyGift* gift = UserDailyGift::create(getBottomToolbar());
  gift->setPositionY(kGiftY);
  addChild(gift);
}

void HallLayer::onClassic(engine::Ref*) {
  lobby::playEffect(lobby::kSoundOk);
  if (MainScene* scene = lobbyScene()) scene->enterLayer(MainScene::kScreenClassicRooms);
}

void HallLayer::onLaizi(engine::Ref*) {
  lobby::playEffect(lobby::kSoundOk);
  if (MainScene* scene = lobbyScene()) scene->enterLayer(MainScene::kScreenLaiziRooms);
}

void HallLayer::onActivities(engine::Ref*) {
  if (MainScene* scene = lobbyScene())
    scene->setCurrentLayer(scene->enterLayer(MainScene::kScreenActivities));
}

// --- the notice panel ---------------------------------------------------------------------------

std::vector<SNotice> HallLayer::currentNotices() const {
  // The tab number is passed directly as the notice type. The caller gets its own vector, so
  // references into it hold for as long as that vector lives.
  return DataManager::sharedDataManager()->getNotices(m_iCurrentTab);
}

void HallLayer::changeTab(int tab) {
  // Removing the panel takes the old tab's scroll view, or its table and button, along with it.
  // The pointer is cleared so that it cannot outlive the node.
  if (m_pNoticePanel != nullptr) {
    m_pNoticePanel->removeFromParent();
    m_pNoticePanel = nullptr;
  }
  // Stored before the builders run, because they and the table's callbacks choose their notices by
  // this member.
  m_iCurrentTab = tab;
  m_pNoticePanel = engine::Sprite::createWithSpriteFrameName(
      tab == kTabTrade ? "table_xinxijiaoliu_s.png" : "table_youxigonggao_s.png");
  m_pNoticePanel->setAnchorPoint(engine::Vec2(0.f, 0.5f));
  m_pNoticePanel->setPosition(engine::Vec2(kPanelX, VisibleRect::center().y));
  // A width base of 700 gives a shown width of 700 - 189 = 511. Only x is scaled, and the panel's
  // children are drawn with the same scale, so positions inside it are in unscaled units.
  m_pNoticePanel->setScaleX(lobby::scaleTo(static_cast<float>(m_iPanelWidthBase - kPanelWidthInset),
                                           m_pNoticePanel->getContentSize().width));
  addChild(m_pNoticePanel, kPanelZOrder);
  if (tab == kTabTrade) {
    buildTradeMessages();
  } else {
    buildAnnouncements();
  }
}

void HallLayer::buildAnnouncements() {
  const engine::Size panel = m_pNoticePanel->getContentSize();
  const float viewWidth = nonNegative(static_cast<float>(m_iPanelWidthBase - kViewWidthInset));
  const float viewHeight = nonNegative(static_cast<float>(static_cast<int>(panel.height - 100.f)));
  const std::vector<SNotice> notices = currentNotices();

  engine::Layer* container = engine::Layer::create();
  ext::ScrollView* view = ext::ScrollView::create(engine::Size(viewWidth, viewHeight), container);
  view->setAnchorPoint(engine::Vec2::ZERO);
  view->setPosition(engine::Vec2(0.f, 20.f));
  view->setContentOffset(engine::Vec2::ZERO);
  view->setTouchEnabled(true);
  view->setDirection(ext::ScrollView::Direction::VERTICAL);

  // Built from the last stored notice up, so the first one ends at the top.
  const std::size_t count = notices.size();
  // y is the lower edge of the next label and, after the loop, the height of the whole text.
  // Labels 40, 60 and 30 high, counted from the last notice, start at 0, 60 and 140 and end at
  // 170.
  float y = 0.f;
  for (std::size_t i = 0; i < count; ++i) {
    const SNotice& notice = notices[count - 1 - i];
    engine::log("%s %d", notice.content.c_str(), static_cast<int>(y));
    engine::Label* label = noticeLabel(notice.content, GameConfig::g_sFontChinese, kNoticeFontSize,
                                       nonNegative(panel.width - kTextInset));
    label->setPosition(engine::Vec2(10.f, y));
    label->setTag(kNoticeTagBase + static_cast<int>(i));
    container->addChild(label, 6);
    // No gap follows the topmost label, so the final y is the text's own height.
    const float spacing = i + 1 < count ? kNoticeSpacing : 0.f;
    y = static_cast<float>(static_cast<int>(y + label->getContentSize().height + spacing));
  }
  m_pNoticePanel->addChild(view);
  // Lines the top of the text up with the top of the view: in a view 400 high, a text of 170
  // starts at 230, and one of 900 at -500, its end hidden below. This has to wait for the loop,
  // which finds y. With no notices y stays 0.
  container->setPositionY(viewHeight - y);
  view->setContentSize(engine::Size(viewWidth, y));
}

void HallLayer::buildTradeMessages() {
  const engine::Size panel = m_pNoticePanel->getContentSize();
  // The way back to the announcements. Their own panel has no matching button; the trade tab is
  // opened through changeTab, as the kShowTradeTab notification does.
  engine::MenuItemSprite* announcements =
      lobby::createImageItem("table_youxigonggao.png", "table_youxigonggao.png",
                             [this](engine::Ref*) { changeTab(kTabAnnouncements); });
  announcements->setAnchorPoint(engine::Vec2(0.f, 1.f));
  announcements->setPosition(engine::Vec2(1.f, panel.height));
  engine::Menu* menu = engine::Menu::create(announcements);
  menu->setPosition(engine::Vec2::ZERO);
  m_pNoticePanel->addChild(menu);

  // Leaves room for the button at the top and 30 points more: a panel of 500 with a button of 60
  // gives a table 410 high.
  const float height = nonNegative(static_cast<float>(
      static_cast<int>(panel.height - announcements->getContentSize().height - 30.f)));
  const float width = nonNegative(static_cast<float>(m_iPanelWidthBase - kViewWidthInset));
  ext::TableView* table = ext::TableView::create(this, engine::Size(width, height));
  table->setDirection(ext::ScrollView::Direction::VERTICAL);
  table->setPosition(engine::Vec2(5.f, 20.f));
  table->setAnchorPoint(engine::Vec2::ZERO);
  table->setDelegate(this);
  m_pNoticePanel->addChild(table, 12);
  // Called once direction and delegate are set; the table then asks this object for the row count,
  // sizes and cells, which need m_pNoticePanel and m_iCurrentTab to be current.
  table->reloadData();
}

// "web_baidu_2" becomes "[web]", while "_baidu" has its marker at position 0 and stays whole as
// "[_baidu]", so a cut never leaves the brackets empty. An empty source gives "[]".
std::string HallLayer::tradeSourceText(const std::string& source) {
  const std::size_t marker = source.find(kBaiduMarker);
  const bool cut = marker != std::string::npos && marker > 0;
  return "[" + (cut ? source.substr(0, marker) : source) + "]";
}

// All rows have one size, whatever the length of their text. The width is the panel's unscaled
// width less 30, or 0 while there is no panel.
engine::Size HallLayer::cellSizeForTable(ext::TableView*) {
  const float panelWidth = m_pNoticePanel != nullptr ? m_pNoticePanel->getContentSize().width : 0.f;
  return engine::Size(nonNegative(panelWidth - kTextInset), kTradeRowHeight);
}

long HallLayer::numberOfCellsInTableView(ext::TableView*) {
  return static_cast<long>(currentNotices().size());
}

ext::TableViewCell* HallLayer::tableCellAtIndex(ext::TableView* table, long idx) {
  const std::vector<SNotice> notices = currentNotices();
  const long count = static_cast<long>(notices.size());
  // The list is read again for each cell and may have changed since the table asked for the count,
  // so an index outside it yields no cell.
  if (idx < 0 || idx >= count) return nullptr;
  // Rows run from the last stored notice to the first: of five notices, row 0 shows index 4 and
  // row 4 shows index 0.
  const SNotice& notice = notices[static_cast<std::size_t>(count - 1 - idx)];
  const float width = cellSizeForTable(table).width;

  // A recycled cell already holds both labels, so they are created only for a new cell; the text
  // of both is set below in either case, or a recycled row would keep its former notice.
  ext::TableViewCell* cell = table->dequeueCell();
  if (cell == nullptr) {
    cell = ext::TableViewCell::create();
    engine::Label* text = noticeLabel("", kTradeFont, kTradeTextFontSize, width);
    cell->addChild(text, 0, kTradeTextTag);
    engine::Label* source =
        noticeLabel("", GameConfig::g_sFontChinese, kTradeSourceFontSize, width);
    source->setPosition(engine::Vec2(0.f, kTradeSourceY));
    cell->addChild(source, 0, kTradeSourceTag);
  }
  if (auto* text = dynamic_cast<engine::Label*>(cell->getChildByTag(kTradeTextTag)))
    text->setString(notice.content);
  if (auto* source = dynamic_cast<engine::Label*>(cell->getChildByTag(kTradeSourceTag)))
    source->setString(tradeSourceText(notice.source));
  return cell;
}

void HallLayer::tableCellTouched(ext::TableView*, ext::TableViewCell*) {}
