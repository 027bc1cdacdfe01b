// The list widget: a scroll view whose items stand in one column from the top (vertical) or one
// row from the left (horizontal), with a margin between items, and that reports which item a
// tap selected. Engine thread only.
#pragma once

#include <functional>

#include "engine/base/Vector.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

/// Items are the widgets added to the list (pushBackCustomItem, insertCustomItem, or addChild
/// with a widget); plain nodes added to it are kept in the inner container but are not items.
/// The inner container is sized to the items (at least the view) and the items are arranged
/// again whenever one is added or removed, changes size, or the list's size, direction,
/// gravity or margin changes.
///
/// Selection: a touch that begins on item k (whatever that item's own touch flag) makes k the
/// current selected index and raises ON_SELECTED_ITEM_START; releasing it over the same item
/// without having dragged raises ON_SELECTED_ITEM_END. A drag or a cancel raises no END.
class ListView : public ScrollView {
 public:
  /// Placement across the list: LEFT / RIGHT / CENTER_HORIZONTAL apply to vertical lists,
  /// TOP / BOTTOM / CENTER_VERTICAL to horizontal ones; any other value places items at the
  /// left (vertical) or top (horizontal).
  enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
  enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
  using ccListViewCallback = std::function<void(Ref* sender, EventType type)>;

  /// An empty vertical list of size 0 x 0. Never null.
  static ListView* create();
  bool init() override;

  /// Appends `item` (refused with a log line when null or already in a parent).
  void pushBackCustomItem(Widget* item);
  /// Inserts before `index` (clamped to the end).
  void insertCustomItem(Widget* item, long index);
  /// Removes the item at `index` (ignored when out of range). Warning: may destroy it.
  void removeItem(long index);
  void removeLastItem();
  void removeAllItems();
  /// The item at `index`, or null when out of range.
  [[nodiscard]] Widget* getItem(long index) const;
  [[nodiscard]] const Vector<Widget*>& getItems() const { return items_; }
  /// Index of `item`, or -1.
  [[nodiscard]] long getIndex(const Widget* item) const;

  /// Default CENTER_VERTICAL.
  void setGravity(Gravity gravity);
  [[nodiscard]] Gravity getGravity() const { return gravity_; }
  /// Points between neighbouring items (default 0).
  void setItemsMargin(float margin);
  [[nodiscard]] float getItemsMargin() const { return itemsMargin_; }
  /// Arranges the items again now.
  void refreshView() { doLayout(); }

  /// The item the last touch began on, or -1 (also -1 until the first touch on an item).
  [[nodiscard]] long getCurSelectedIndex() const { return curSelectedIndex_; }

  using ScrollView::addEventListener;
  /// Selection events; replaces any earlier listener, empty removes it.
  void addEventListener(const ccListViewCallback& callback) { listCallback_ = callback; }

  void setDirection(Direction direction) override;
  void doLayout() override;

  void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

 protected:
  ListView() = default;
  void onInnerChildLayoutChanged() override { doLayout(); }
  void onInnerChildRemoving(Node* child) override;
  void onInnerChildAdded(Node* child) override;

 private:
  /// Index of the item under a scene-space point, or -1.
  [[nodiscard]] long itemIndexAt(const Vec2& worldPoint) const;
  void emitListEvent(EventType type);

  Vector<Widget*> items_;
  Gravity gravity_ = Gravity::CENTER_VERTICAL;
  float itemsMargin_ = 0.f;
  long curSelectedIndex_ = -1;
  bool selecting_ = false;  // the tracked touch began on an item and may still select it
  bool arranging_ = false;
  ccListViewCallback listCallback_;
};

}  // namespace engine::ui
