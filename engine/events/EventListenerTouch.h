// Touch listeners: one-by-one (each touch claimed separately, optionally swallowed) and
// all-at-once (every unswallowed touch of a phase together).
#pragma once

#include <functional>
#include <vector>

#include "engine/events/EventListener.h"

namespace engine {

class Event;
class Touch;

/// onTouchBegan returns whether the listener claims the touch; moved, ended and cancelled reach
/// only listeners that claimed it. With swallowing on, a claimed touch reaches no later listener.
class EventListenerTouchOneByOne : public EventListener {
 public:
  static constexpr const char* LISTENER_ID = "__engine_touch_one_by_one";
  /// Never null.
  static EventListenerTouchOneByOne* create();

  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

  void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
  [[nodiscard]] bool isSwallowTouches() const { return swallowTouches_; }
  /// Needs onTouchBegan.
  [[nodiscard]] bool checkAvailable() const override;
  [[nodiscard]] EventListenerTouchOneByOne* clone() const override;

  /// Touches this listener claimed and that have not ended (kept by the dispatcher).
  [[nodiscard]] const std::vector<Touch*>& getClaimedTouches() const { return claimedTouches_; }
  void addClaimedTouch(Touch* touch) { claimedTouches_.push_back(touch); }
  /// Returns whether it was claimed.
  bool removeClaimedTouch(const Touch* touch);
  [[nodiscard]] bool hasClaimed(const Touch* touch) const;

 protected:
  EventListenerTouchOneByOne();

 private:
  bool swallowTouches_ = false;
  std::vector<Touch*> claimedTouches_;  // not retained; the dispatcher holds active touches
};

class EventListenerTouchAllAtOnce : public EventListener {
 public:
  static constexpr const char* LISTENER_ID = "__engine_touch_all_at_once";
  static EventListenerTouchAllAtOnce* create();

  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

  /// Needs at least one callback.
  [[nodiscard]] bool checkAvailable() const override;
  [[nodiscard]] EventListenerTouchAllAtOnce* clone() const override;

 protected:
  EventListenerTouchAllAtOnce();
};

}  // namespace engine
