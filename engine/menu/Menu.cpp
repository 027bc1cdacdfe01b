// Menus: item selection through a swallowing one-by-one touch listener.
#include "engine/menu/Menu.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Director.h"

namespace engine {

// Turns touches into item selection and activation, and lays items out in rows or columns. Setup
// registers a listener whose callbacks drive a two-state machine: a touch that begins on an item
// starts tracking, moves change the selected item, and an end or cancel returns to waiting. The
// selected item is a plain pointer shared by these handlers, so removing that child or leaving the
// stage must clear it. Hit testing runs again on each tracked move.
Menu* Menu::create() { return createWithArray(Vector<MenuItem*>()); }

Menu* Menu::createWithArray(const Vector<MenuItem*>& items) {
  auto* menu = new Menu();
  return autoreleaseIfInitialised(menu, menu->initWithArray(items));
}

bool Menu::init() { return initWithArray(Vector<MenuItem*>()); }

bool Menu::initWithArray(const Vector<MenuItem*>& items) {
  if (!Layer::init()) return false;
  const Size window = Director::getInstance()->getWinSize();
  // The menu's origin lies at the window centre, so the align methods, which centre on (0, 0),
  // centre the items in the window.
  setPosition(window.width / 2.f, window.height / 2.f);
  int z = 0;
  // Rising z puts later items in front of earlier ones.
  for (MenuItem* item : items) addChild(item, z++);

  listener_ = EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(true);
  listener_->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
  listener_->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
  listener_->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
  listener_->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
  return true;
}

void Menu::addChild(Node* child, int localZOrder, int tag) {
  // The cast also gives null for a null child, so that is refused here too.
  if (dynamic_cast<MenuItem*>(child) == nullptr) {
    log("Menu: addChild refused: a menu holds only menu items");
    return;
  }
  Layer::addChild(child, localZOrder, tag);
}

void Menu::addChild(Node* child, int localZOrder, const std::string& name) {
  if (dynamic_cast<MenuItem*>(child) == nullptr) {
    log("Menu: addChild refused: a menu holds only menu items");
    return;
  }
  Layer::addChild(child, localZOrder, name);
}

void Menu::removeChild(Node* child, bool cleanup) {
  // The pointer isn't retained, so it must be dropped before the child goes. Returning to WAITING
  // makes the rest of this touch do nothing. The null test matters because selectedItem_ is null
  // while the finger is between items.
  if (child != nullptr && child == selectedItem_) {
    selectedItem_ = nullptr;
    state_ = State::WAITING;
  }
  Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
  if (state_ == State::TRACKING_TOUCH) {
    if (selectedItem_ != nullptr) selectedItem_->unselected();
    selectedItem_ = nullptr;
    state_ = State::WAITING;
  }
  Layer::onExit();
}

bool Menu::isVisibleOnStage() const {
  for (const Node* node = this; node != nullptr; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
  // Item rectangles are in their parent's space, which is this menu's, so the point is converted
  // to the same space.
  const Vec2 point = convertToNodeSpace(touch->getLocation());
  const Vector<Node*>& children = getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (item != nullptr && item->isVisible() && item->isEnabled() &&
        item->rect().containsPoint(point)) {
      return item;
    }
  }
  return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
  // A second finger is refused while the first is tracked.
  if (state_ != State::WAITING || !enabled_ || !isVisibleOnStage()) return false;
  selectedItem_ = itemForTouch(touch);
  if (selectedItem_ == nullptr) return false;
  state_ = State::TRACKING_TOUCH;
  selectedItem_->selected();
  return true;
}

void Menu::onTouchMoved(Touch* touch) {
  if (state_ != State::TRACKING_TOUCH) return;
  MenuItem* current = itemForTouch(touch);
  // Staying on the same item must not call selected() again, as that would restart a label's zoom.
  if (current == selectedItem_) return;
  if (selectedItem_ != nullptr) selectedItem_->unselected();
  selectedItem_ = current;
  if (selectedItem_ != nullptr) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch*) {
  if (state_ != State::TRACKING_TOUCH) return;
  // State is reset before the callback runs, so code called from it finds the menu waiting and no
  // item selected.
  state_ = State::WAITING;
  MenuItem* item = selectedItem_;
  selectedItem_ = nullptr;
  if (item == nullptr) return;
  // Activating may remove the item, this menu or the whole scene: hold both for the call.
  const RefPtr<Ref> keepMenu(this);
  const RefPtr<MenuItem> keepItem(item);
  item->unselected();
  item->activate();
}

void Menu::onTouchCancelled(Touch*) {
  if (state_ != State::TRACKING_TOUCH) return;
  state_ = State::WAITING;
  if (selectedItem_ != nullptr) selectedItem_->unselected();
  selectedItem_ = nullptr;
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
  // Starting at -padding cancels the one gap too many that the loop adds. Two items 40 high with
  // padding 5 give 85, so y starts at 42.5 and the centres land at 22.5 and -22.5.
  float height = -padding;
  for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
  float y = height / 2.f;
  for (Node* child : getChildren()) {
    const float h = child->getContentSize().height * child->getScaleY();
    child->setPosition(0.f, y - h / 2.f);
    y -= h + padding;
  }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
  float width = -padding;
  for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
  // Widths 100 and 60 with padding 5 total 165: x starts at -82.5 and the centres are -32.5 and
  // 52.5.
  float x = -width / 2.f;
  for (Node* child : getChildren()) {
    const float w = child->getContentSize().width * child->getScaleX();
    child->setPosition(x + w / 2.f, 0.f);
    x += w + padding;
  }
}

}  // namespace engine
