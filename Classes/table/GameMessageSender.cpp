/*
 * Shows a panel with two tabs, phrases and animated pictures, and sends the player's choice to the
 * room as one number. The first onEnter builds the background, the tab switch and the list; the
 * panel is the list's data source and delegate, and m_bTab decides what its callbacks return. A
 * touch first leaves its world position in m_oLastWorld, from which tableCellTouched tells the
 * left picture from the right. A sent message or a touch outside the background then closes the
 * panel after a short delay.
 */
#include "table/GameMessageSender.h"

#include <cstdio>

#include "RoomMessage.pb.h"
#include "core/DataManager.h"
#include "core/GameConfig.h"
#include "core/NetworkManager.h"
#include "core/VisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/extension/TableViewCell.h"
#include "engine/label/Label.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "platform/gif/CacheGif.h"
#include "table/TableArt.h"

using engine::extension::TableView;
using engine::extension::TableViewCell;

namespace {

constexpr int kBackgroundZ = 1;
// The x of the switch while the phrases are open, near the caption at 410; the emoticon value puts
// it near the caption at 150.
constexpr float kPhraseTabButtonX = 435.f;
constexpr float kEmoticonTabButtonX = 145.f;
const engine::Color3B kPhraseColour{86, 25, 0};

// The parent keeps the picture alive; the returned pointer serves callers that go on to measure,
// tag or scale it.
engine::Sprite* addPicture(engine::Node* parent, const char* frame, const engine::Vec2& anchor,
                           const engine::Vec2& position, int z = 0) {
  engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame);
  picture->setAnchorPoint(anchor);
  picture->setPosition(position);
  parent->addChild(picture, z);
  return picture;
}

}  // namespace

GameMessageSender* GameMessageSender::create() {
  GameMessageSender* panel = table_art::adopt(new GameMessageSender());
  panel->setLocalZOrder(kZOrder);
  panel->setTag(kTag);
  return panel;
}

GameMessageSender::~GameMessageSender() {
  // The list keeps raw pointers to its source and delegate: it must not call a gone panel.
  if (m_pTableView != nullptr) {
    m_pTableView->setDataSource(nullptr);
    m_pTableView->setDelegate(nullptr);
  }
}

int GameMessageSender::contentIndexOf(bool emoticonTab, long row, bool right) {
  if (!emoticonTab) return static_cast<int>(row) + 1;
  return -static_cast<int>(2 * row + (right ? 2 : 1));
}

void GameMessageSender::onEnter() {
  engine::Layer::onEnter();
  // The content is built once and kept across exits. It must exist before the listener is
  // registered, because the touch callback uses m_pBackground.
  if (!m_bBuilt) {
    m_bBuilt = true;
    build();
  }
  if (m_pListener != nullptr) return;
  m_pListener = engine::EventListenerTouchOneByOne::create();
  m_pListener->setSwallowTouches(true);
  m_pListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
    m_oLastWorld = touch->getLocation();
    m_oLastPoint = m_pBackground->convertToNodeSpace(m_oLastWorld);
    // The bounding box is in the space of the background's parent, which is this panel, so the
    // touch is converted to panel space and not to the background's own.
    if (!m_pBackground->getBoundingBox().containsPoint(convertToNodeSpace(m_oLastWorld)))
      closeLater();
    return true;
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      m_pListener, this);
}

void GameMessageSender::onExit() {
  if (m_pListener != nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_pListener);
    // Cleared so that the next onEnter registers a fresh listener; the callback holds a raw
    // pointer to this panel.
    m_pListener = nullptr;
  }
  engine::Layer::onExit();
}

void GameMessageSender::build() {
  const engine::Vec2 c = VisibleRect::center();
  m_pBackground = engine::Sprite::createWithSpriteFrameName("table_bk.png");
  m_pBackground->setPosition(engine::Vec2(c.x, c.y + 30.f));
  addChild(m_pBackground, kBackgroundZ);

  engine::Sprite* inner =
      addPicture(m_pBackground, "msg_bg2.png", engine::Vec2::ZERO, engine::Vec2(18.f, 18.f));
  m_pTab = addPicture(inner, "msg_table_s.png", engine::Vec2(0.5f, 0.f),
                      engine::Vec2(inner->getContentSize().width * 0.5f, 5.f));
  m_pTab->setTag(kTagTab);
  const engine::Size tab = m_pTab->getContentSize();

  m_pTabButton =
      engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName("msgtable.png"),
                                     engine::Sprite::createWithSpriteFrameName("msgtable.png"),
                                     [this](engine::Ref* sender) { onTab(sender); });
  m_pTabButton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  m_pTabButton->setPosition(engine::Vec2(kPhraseTabButtonX, tab.height - 20.f));
  engine::Menu* menu = engine::Menu::create();
  menu->setPosition(engine::Vec2::ZERO);
  menu->addChild(m_pTabButton);
  inner->addChild(menu);
  addPicture(inner, "changyongyu.png", engine::Vec2(0.5f, 0.5f),
             engine::Vec2(150.f, tab.height - 25.f));
  addPicture(inner, "biaoqing.png", engine::Vec2(0.5f, 0.5f),
             engine::Vec2(410.f, tab.height - 25.f));

  m_iWidth = static_cast<int>(tab.width);
  // The 60 points taken off leave the list clear of the captions and the switch: with a tab
  // picture 400 high the list ends at 340, the captions lie at 375 and the switch at 380.
  m_iHeight = static_cast<int>(tab.height - 60.f);
  m_vPhrases = DataManager::sharedDataManager()->getPhrases();
  // Created without a source; reloadList fills it once the source, the fill order and the place
  // are set.
  m_pTableView = TableView::create(
      nullptr, engine::Size(static_cast<float>(m_iWidth), static_cast<float>(m_iHeight)));
  m_pTableView->setDataSource(this);
  m_pTableView->setDelegate(this);
  m_pTableView->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
  m_pTableView->setAnchorPoint(engine::Vec2::ZERO);
  m_pTableView->setPosition(engine::Vec2::ZERO);
  inner->addChild(m_pTableView, kListZ);
  reloadList();
}

void GameMessageSender::reloadList() {
  // The reload comes first, since the offset below depends on the height of the rows now in the
  // list.
  m_pTableView->reloadData();
  // Rows fill from the top: the list opens on its first row.
  m_pTableView->setContentOffset(m_pTableView->minContainerOffset());
}

void GameMessageSender::onTab(engine::Ref*) {
  m_bTab = !m_bTab;
  m_pTab->setFlippedX(m_bTab);
  // The switch always lies over the other tab's caption.
  m_pTabButton->setPosition(engine::Vec2(m_bTab ? kEmoticonTabButtonX : kPhraseTabButtonX,
                                         m_pTab->getContentSize().height - 20.f));
  // The phrases are fetched again on the way back to their tab, before the reload, so that the row
  // count and the row texts come from the same list.
  if (!m_bTab) m_vPhrases = DataManager::sharedDataManager()->getPhrases();
  reloadList();
}

// --- the list -------------------------------------------------------------------------------

long GameMessageSender::numberOfCellsInTableView(TableView*) {
  return m_bTab ? kEmoticonRows : static_cast<long>(m_vPhrases.size());
}

engine::Size GameMessageSender::tableCellSizeForIndex(TableView*, long) {
  const float width = static_cast<float>(m_iWidth);
  // A picture row is half as high as the list is wide, which gives each of its two pictures a
  // square field.
  return m_bTab ? engine::Size(width, static_cast<float>(m_iWidth / 2))
                : engine::Size(width, kPhraseRowHeight);
}

TableViewCell* GameMessageSender::tableCellAtIndex(TableView* table, long idx) {
  TableViewCell* cell = table->dequeueCell();
  if (cell == nullptr) cell = TableViewCell::create();
  // A reused cell may still hold a row of the other tab, so it is emptied before it is filled.
  cell->removeAllChildren();
  // The tag carries the row number to tableCellTouched and must be set anew on each reuse.
  cell->setTag(static_cast<int>(idx));
  if (m_bTab) {
    fillEmoticonCell(*cell, idx);
  } else {
    fillPhraseCell(*cell, idx);
  }
  return cell;
}

void GameMessageSender::fillPhraseCell(TableViewCell& cell, long row) {
  if (row < 0 || static_cast<std::size_t>(row) >= m_vPhrases.size()) return;
  engine::Label* label = engine::Label::createWithTTF(m_vPhrases[static_cast<std::size_t>(row)],
                                                      GameConfig::g_sFontChinese, kPhraseFontSize);
  label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
  label->setPosition(engine::Vec2(30.f, 30.f));
  label->setColor(kPhraseColour);
  cell.addChild(label, 0, kTagPhraseLabel);
  engine::Sprite* line = addPicture(&cell, "line.png", engine::Vec2::ZERO, engine::Vec2(0.f, 4.f));
  const float lineWidth = line->getContentSize().width;
  // Stretches the separator to the full list width; the test avoids a division by zero for a
  // picture without width.
  if (lineWidth > 0.f) line->setScaleX(static_cast<float>(m_iWidth) / lineWidth);
}

void GameMessageSender::fillEmoticonCell(TableViewCell& cell, long row) {
  const int quarter = m_iWidth / 4;
  const int half = m_iWidth / 2;
  // Each picture is drawn two fifths of the list width in size, centred in its half. At a width of
  // 500 the side is 200, the centres lie at 125 and 375, and the row is 250 high.
  const float side = static_cast<float>(2 * m_iWidth / 5);
  for (int p = 0; p < 2; ++p) {
    char file[32];
    std::snprintf(file, sizeof file, "exp%d.gif", static_cast<int>(2 * row + 1 + p));
    platform::CacheGif* gif = platform::CacheGif::create(file);
    if (!gif->hasFrames()) break;  // a picture that cannot be loaded ends the row
    gif->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    gif->setPosition(engine::Vec2(static_cast<float>(half * p + quarter), 0.f));
    const engine::Size size = gif->getContentSize();
    if (size.width > 0.f && size.height > 0.f) {
      // The two axes are scaled separately, so a picture that is not square is stretched to fill
      // the square.
      gif->setScaleX(side / size.width);
      gif->setScaleY(side / size.height);
    }
    cell.addChild(gif, kEmoticonZ);
  }
}

void GameMessageSender::tableCellTouched(TableView* table, TableViewCell* cell) {
  // After a send the panel stays up until the delay has passed; the flag keeps a further tap in
  // that time from sending a second message.
  if (m_bSent || cell == nullptr) return;
  const int row = cell->getTag();
  engine::log("lastPoint x%f y%f cell->getTag= %d", static_cast<double>(m_oLastPoint.x),
              static_cast<double>(m_oLastPoint.y), row);
  // Left or right is decided where the list itself lies, so the frame around it does not shift
  // the middle.
  const bool right = table->convertToNodeSpace(m_oLastWorld).x >= table->getViewSize().width * 0.5f;
  send(contentIndexOf(m_bTab, row, right));
}

// Takes the index as contentIndexOf made it, positive for a phrase and negative for a picture, and
// puts it with the player's own id, gender and nickname. Sending also locks the list and starts
// the close.
void GameMessageSender::send(int contentIdx) {
  SPlayerinfo* own = DataManager::sharedDataManager()->getPlayerinfo();
  auto* envelope = new protocol::RMessageWrapper();
  envelope->set_messagetype(protocol::RMessageWrapper_RMessageType_RGameMessage);
  protocol::RGameMessage* message = envelope->mutable_gamemessage();
  message->set_userid(own->userid);
  message->set_content("");
  message->set_contentidx(contentIdx);
  message->set_gender(own->sex);
  message->set_sender(own->nickname);
  NetworkManager::sharedNetworkManager()->sendRoom(envelope);
  engine::log("content index %d", contentIdx);
  m_bSent = true;
  m_pTableView->setTouchEnabled(false);
  closeLater();
}

void GameMessageSender::closeLater() {
  // The running close is found by its action tag, so repeated calls neither restart the delay nor
  // queue a second removal.
  if (getActionByTag(kTag) != nullptr) return;
  // The removal runs from the action and not inside the touch callback that asked for it, so the
  // panel and its list still exist while that callback finishes.
  engine::Action* close = engine::Sequence::create(engine::DelayTime::create(kCloseDelaySeconds),
                                                   engine::RemoveSelf::create(true), nullptr);
  close->setTag(kTag);
  runAction(close);
}
