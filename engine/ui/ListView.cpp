// ListView: items, their arrangement, and tap selection.
#include "engine/ui/ListView.h"

#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"

namespace engine::ui {
namespace {

using LinearGravity = LinearLayoutParameter::LinearGravity;

// Keeps an ordered list of item widgets inside a scrolling container and reports taps on them.
// List and setting changes run doLayout(), which measures the items, sizes the inner container and
// places them, with a gravity that doesn't suit the direction falling back to left or top. Touches
// pass through interceptTouchEvent(), which finds the item under the finger. selecting_ marks a
// press that may still become a tap, and curSelectedIndex_ holds the item it began on.
LinearGravity linearGravity(ListView::Gravity gravity, bool vertical) {
  using G = ListView::Gravity;
  if (vertical) {
    if (gravity == G::RIGHT) return LinearGravity::RIGHT;
    if (gravity == G::CENTER_HORIZONTAL) return LinearGravity::CENTER_HORIZONTAL;
    return LinearGravity::LEFT;
  }
  if (gravity == G::BOTTOM) return LinearGravity::BOTTOM;
  if (gravity == G::CENTER_VERTICAL) return LinearGravity::CENTER_VERTICAL;
  return LinearGravity::TOP;
}

}  // namespace

ListView* ListView::create() {
  auto* list = new ListView();
  return autoreleaseIfInitialised(list, list->init());
}

bool ListView::init() { return ScrollView::init(); }

// --- items --------------------------------------------------------------------------------------

void ListView::onInnerChildAdded(Node* child) {
  if (listInnerWidget(items_, child, -1)) doLayout();
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, -1); }

void ListView::insertCustomItem(Widget* item, long index) {
  if (insertInnerWidget(items_, item, index, "ListView::insertCustomItem")) doLayout();
}

void ListView::onInnerChildRemoving(Node* child) {
  auto* item = dynamic_cast<Widget*>(child);
  if (item == nullptr || !items_.contains(item)) return;
  items_.eraseObject(item);  // the inner container still holds it until it is removed
  // Removing an item shifts the indices behind it, so the selection is dropped rather than left
  // pointing at a neighbour, and a press in progress no longer ends as a tap.
  curSelectedIndex_ = -1;
  selecting_ = false;
}

void ListView::removeItem(long index) {
  Widget* item = getItem(index);
  if (item != nullptr) removeChild(item, true);
}

// On an empty list the index is -1, for which getItem() returns null, so nothing is removed.
void ListView::removeLastItem() { removeItem(static_cast<long>(items_.size()) - 1); }

void ListView::removeAllItems() { removeAllChildrenWithCleanup(true); }

Widget* ListView::getItem(long index) const {
  if (index < 0) return nullptr;
  return items_.at(static_cast<std::size_t>(index));
}

long ListView::getIndex(const Widget* item) const { return items_.getIndex(item); }

// --- arrangement --------------------------------------------------------------------------------

void ListView::setGravity(Gravity gravity) {
  gravity_ = gravity;
  doLayout();
}

void ListView::setItemsMargin(float margin) {
  itemsMargin_ = margin;
  doLayout();
}

void ListView::setDirection(Direction direction) {
  ScrollView::setDirection(direction);
  doLayout();
}

void ListView::doLayout() {
  if (arranging_ || getInnerContainer() == nullptr) return;
  arranging_ = true;
  const bool vertical = getDirection() != Direction::HORIZONTAL;
  const std::vector<Widget*>& items = items_.data();
  // The inner container is sized before the items are placed, because a column hangs from its top
  // edge. Three items 50 high with an items margin of 10 and no margins of their own need 170, the
  // height asked for.
  const float extent = measureLinear(items, vertical, itemsMargin_);
  const Size& view = getContentSize();
  setInnerContainerSize(vertical ? Size(view.width, extent) : Size(extent, view.height));
  arrangeLinear(items, getInnerContainerSize(), vertical, itemsMargin_,
                linearGravity(gravity_, vertical));
  arranging_ = false;
}

// --- selection ----------------------------------------------------------------------------------

long ListView::itemIndexAt(const Vec2& worldPoint) const {
  // Item boxes are in the inner container's space, so converting the point there accounts for
  // scrolling. A point in the gap between two items gives -1.
  const Vec2 local = getInnerContainer()->convertToNodeSpace(worldPoint);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_.at(i)->getBoundingBox().containsPoint(local)) return static_cast<long>(i);
  }
  return -1;
}

void ListView::emitListEvent(EventType type) {
  if (!listCallback_) return;
  ccListViewCallback callback = listCallback_;
  callback(this, type);
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
  const RefPtr<Ref> guard(this);
  // Decide before the scroll view forgets the touch at its end.
  const bool tracked = isTrackingTouch(touch);
  // A tap counts if the finger lifts over the item it pressed and no drag came between.
  const bool endsSelection = type == TouchEventType::ENDED && tracked && selecting_ &&
                             itemIndexAt(touch->getLocation()) == curSelectedIndex_;
  ScrollView::interceptTouchEvent(type, sender, touch);
  switch (type) {
    case TouchEventType::BEGAN: {
      const long index = itemIndexAt(touch->getLocation());
      selecting_ = index >= 0;
      if (selecting_) {
        // Set before the event so that the listener can already read the new index.
        curSelectedIndex_ = index;
        emitListEvent(EventType::ON_SELECTED_ITEM_START);
      }
      break;
    }
    case TouchEventType::MOVED:
      // Once a drag is seen, the press can't become a selection again until the next BEGAN.
      if (tracked && isDragged()) selecting_ = false;
      break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
      // The end of a touch that wasn't being tracked leaves a selection in progress alone.
      if (!tracked) break;
      selecting_ = false;
      if (endsSelection) emitListEvent(EventType::ON_SELECTED_ITEM_END);
      break;
  }
}

}  // namespace engine::ui
