// The inbox.
#include "lobby/MessageListLayer.h"

#include "core/DataManager.h"
#include "core/MainScene.h"
#include "core/VisibleRect.h"
#include "engine/label/Label.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Sprite.h"
#include "lobby/LobbyFrame.h"
#include "lobby/MessageViewLayer.h"

namespace {

using engine::extension::TableView;
using engine::extension::TableViewCell;

// Lists the messages held by DataManager, with the last one in the vector on the top row. Entering
// the stage copies the list, rebuilds the children and hands this layer to the table as data
// source and delegate. The table then asks back for row count, row size and cells. Filling a cell
// and handling a tap must use the same reversed index, and the cell's tag carries the row number
// from one to the other.
const engine::Color3B kTitleColour{100, 59, 45};
const engine::Color3B kContentColour{192, 160, 134};
constexpr uint8_t kStripeOpacity = 20;

}  // namespace

MessageListLayer* MessageListLayer::create(int callerId) {
  auto* screen = new MessageListLayer();
  return engine::autoreleaseIfInitialised(screen, screen->initWithCaller(callerId));
}

bool MessageListLayer::initWithCaller(int callerId) {
  if (!engine::Layer::init()) return false;
  m_iCallerId = callerId;
  setLocalZOrder(kZOrder);
  setTag(kTag);
  return true;
}

void MessageListLayer::onEnter() {
  engine::Layer::onEnter();
  // A second entry rebuilds everything, so the old table goes with the other children and its
  // pointer is reset at once.
  removeAllChildrenWithCleanup(true);
  m_pTable = nullptr;
  // Filled before addPanelTable receives this layer as data source, so a row count asked for from
  // then on is the current one. Messages that arrive later show up only at the next entry.
  m_vItems = DataManager::sharedDataManager()->getMessages();
  engine::Sprite* background = lobbyframe::addBackground(this, 1);
  engine::Sprite* strip = lobbyframe::addTabStrip(this, background, 3);
  engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("youxixinxi.png");
  title->setPosition(VisibleRect::top() - engine::Vec2(0.f, 68.f));
  addChild(title, 2);
  lobbyframe::addBackMenu(this, m_iCallerId);
  // m_iCellWidth and m_iTableHeight get their values from this call alone, and the row size and
  // cell layout derive from them. A table height of 600 gives rows of 600 / 4 + 4 = 154 points.
  m_pTable = lobbyframe::addPanelTable(this, strip, this, this, engine::Vec2(40.f, 50.f),
                                       m_iCellWidth, m_iTableHeight);

  if (m_vItems.empty()) {
    engine::Sprite* none = engine::Sprite::createWithSpriteFrameName("nomsg.png");
    none->setName(kNoMessagesName);
    none->setPosition(VisibleRect::center());
    addChild(none, 3);
  }
}

engine::Size MessageListLayer::tableCellSizeForIndex(TableView*, long) {
  return engine::Size(static_cast<float>(m_iCellWidth), static_cast<float>(cellHeight()));
}

long MessageListLayer::numberOfCellsInTableView(TableView*) {
  return static_cast<long>(m_vItems.size());
}

TableViewCell* MessageListLayer::tableCellAtIndex(TableView* table, long idx) {
  const int width = m_iCellWidth;
  const int height = cellHeight();
  TableViewCell* cell = table->dequeueCell();
  // Fixed parts are built once per cell. A recycled cell skips this block and only has its texts,
  // stripe and tag renewed below.
  if (cell == nullptr) {
    cell = TableViewCell::create();
    engine::Sprite* stripe = engine::Sprite::createWithSpriteFrameName("hilitecolor.png");
    stripe->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    lobbyframe::scaleTo(stripe, static_cast<float>(width), static_cast<float>(height));
    stripe->setPosition(engine::Vec2(static_cast<float>(width / 2), 0.f));
    stripe->setOpacity(kStripeOpacity);
    cell->addChild(stripe, 0, kStripeTag);
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("chuji.png");
    icon->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    icon->setPosition(engine::Vec2(10.f, static_cast<float>(height / 2)));
    const float side = static_cast<float>(height * 4 / 5);
    lobbyframe::scaleTo(icon, side, side);
    cell->addChild(icon);
    // With width 1000 and height 154 the title starts at x 164 and is 836 wide, so it ends at the
    // right edge. The content box is 20 points narrower.
    engine::Label* title = lobbyframe::createBoxLabel(
        "", 32.f, engine::Size(static_cast<float>(width - height - 10), 60.f), kTitleColour);
    title->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    title->setPosition(
        engine::Vec2(static_cast<float>(height + 10), static_cast<float>(height - 30)));
    cell->addChild(title, 0, kTitleTag);
    engine::Label* content = lobbyframe::createBoxLabel(
        "", 32.f, engine::Size(static_cast<float>(width - height - 30), 80.f), kContentColour);
    content->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    content->setPosition(
        engine::Vec2(static_cast<float>(height + 10), static_cast<float>(height - 90)));
    cell->addChild(content, 0, kContentTag);
  }
  const long count = static_cast<long>(m_vItems.size());
  if (idx < 0 || idx >= count) return cell;
  // Reverses the order: with 5 messages row 0 shows element 4 and row 4 shows element 0.
  const SMessage& item = m_vItems[static_cast<std::size_t>(count - 1 - idx)];
  // Set on every fill, since a recycled cell may move from an even row to an odd one.
  if (engine::Node* stripe = cell->getChildByTag(kStripeTag)) stripe->setVisible(idx % 2 == 0);
  if (auto* title = cell->getChildByTag<engine::Label*>(kTitleTag)) title->setString(item.title);
  if (auto* content = cell->getChildByTag<engine::Label*>(kContentTag))
    content->setString(item.content);
  cell->setTag(static_cast<int>(idx));
  return cell;
}

void MessageListLayer::tableCellTouched(TableView*, TableViewCell* cell) {
  const long count = static_cast<long>(m_vItems.size());
  // Undoes the reversal: with 5 messages tag 1 means element 3. A tag of -1 gives 5 and is turned
  // away by the range check.
  const long position = count - 1 - cell->getTag();
  if (position < 0 || position >= count) return;
  const SMessage& item = m_vItems[static_cast<std::size_t>(position)];
  if (item.type == kTypeWithoutPage) return;
  MessageViewLayer* page = MessageViewLayer::create(0);
  // The page reads its message in onEnter, so it has to be set before addChild puts the page on
  // the stage.
  page->setMessage(item);
  addChild(page, kPageZOrder);
}
