// A menu: a full-window layer of menu items that takes taps through one swallowing one-by-one
// listener at its scene-graph priority. Engine thread only.
#pragma once

#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"

namespace engine {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

/// Takes the window size, ignores its anchor for positioning and starts at the window centre.
/// A touch that begins on an enabled, visible item (its rectangle in the menu's space, the
/// front-most item first) is claimed and swallowed and the item is selected; moving re-selects
/// the item under the finger (or none); lifting unselects it and activates it; a cancel only
/// unselects. Touches are ignored while the menu is disabled or it or an ancestor is invisible.
class Menu : public Layer {
 public:
  enum class State { WAITING, TRACKING_TOUCH };

  static Menu* create();
  static Menu* createWithArray(const Vector<MenuItem*>& items);
  /// A menu of the given items in order (null items, such as a trailing terminator, are skipped).
  template <typename... Items>
  static Menu* create(MenuItem* first, Items... rest) {
    return createWithArray(Vector<MenuItem*>{first, rest...});
  }

  bool init() override;
  bool initWithArray(const Vector<MenuItem*>& items);

  /// Only menu items are taken as children; anything else is refused with a log line.
  using Layer::addChild;
  void addChild(Node* child, int localZOrder, int tag) override;
  void addChild(Node* child, int localZOrder, const std::string& name) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void onExit() override;

  /// A disabled menu ignores touches (default enabled).
  void setEnabled(bool enabled) { enabled_ = enabled; }
  [[nodiscard]] bool isEnabled() const { return enabled_; }
  [[nodiscard]] State getState() const { return state_; }
  /// The item under the finger during a touch, or null.
  [[nodiscard]] MenuItem* getSelectedItem() const { return selectedItem_; }

  /// Lays the items out in a column (top to bottom in children order), centred on (0, 0), with
  /// `padding` points between them; ignores item scale for spacing beyond its bounding box.
  void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
  void alignItemsVerticallyWithPadding(float padding);
  /// A row, left to right, centred on (0, 0).
  void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
  void alignItemsHorizontallyWithPadding(float padding);

  static constexpr float kDefaultPadding = 5.f;

 protected:
  Menu() = default;

 private:
  bool onTouchBegan(Touch* touch);
  void onTouchMoved(Touch* touch);
  void onTouchEnded(Touch* touch);
  void onTouchCancelled(Touch* touch);
  /// The front-most enabled, visible item under the touch, or null.
  [[nodiscard]] MenuItem* itemForTouch(const Touch* touch) const;
  /// True when this menu and all its ancestors are visible.
  [[nodiscard]] bool isVisibleOnStage() const;

  bool enabled_ = true;
  State state_ = State::WAITING;
  MenuItem* selectedItem_ = nullptr;                // a child; not retained
  EventListenerTouchOneByOne* listener_ = nullptr;  // held by the dispatcher
};

}  // namespace engine
