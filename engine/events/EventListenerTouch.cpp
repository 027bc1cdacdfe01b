// Touch listeners: construction, availability, cloning and claimed touches.
#include "engine/events/EventListenerTouch.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

// Implements two touch listeners whose callbacks are set after create and tested by
// checkAvailable. The one-by-one listener also carries state per touch: a list of the touches it
// has claimed, which addClaimedTouch fills, hasClaimed queries and removeClaimedTouch shortens.
// The all-at-once listener keeps no such list and receives touches in groups through its four
// callbacks.
EventListenerTouchOneByOne::EventListenerTouchOneByOne()
    : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  auto* listener = new EventListenerTouchOneByOne();
  return autoreleaseIfInitialised(listener, true);
}

bool EventListenerTouchOneByOne::checkAvailable() const {
  // Only this callback can claim a touch, and the other three reach claimants only, so without it
  // they would have nothing to act on.
  if (!onTouchBegan) {
    log("EventListenerTouchOneByOne: set onTouchBegan before registering");
    return false;
  }
  return true;
}

// claimedTouches_ stays empty in the copy: a touch in progress belongs to the listener that
// claimed it, not to its clone.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
  auto* copy = EventListenerTouchOneByOne::create();
  copy->onTouchBegan = onTouchBegan;
  copy->onTouchMoved = onTouchMoved;
  copy->onTouchEnded = onTouchEnded;
  copy->onTouchCancelled = onTouchCancelled;
  copy->swallowTouches_ = swallowTouches_;
  return copy;
}

bool EventListenerTouchOneByOne::removeClaimedTouch(const Touch* touch) {
  auto it = std::find(claimedTouches_.begin(), claimedTouches_.end(), touch);
  if (it == claimedTouches_.end()) return false;
  // Removes one entry, the first match; addClaimedTouch does not look for duplicates, so a touch
  // added twice needs two removals.
  claimedTouches_.erase(it);
  return true;
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
  return std::find(claimedTouches_.begin(), claimedTouches_.end(), touch) != claimedTouches_.end();
}

// --- touch all at once --------------------------------------------------------------------------

EventListenerTouchAllAtOnce::EventListenerTouchAllAtOnce()
    : EventListener(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID) {}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
  auto* listener = new EventListenerTouchAllAtOnce();
  return autoreleaseIfInitialised(listener, true);
}

bool EventListenerTouchAllAtOnce::checkAvailable() const {
  if (!onTouchesBegan && !onTouchesMoved && !onTouchesEnded && !onTouchesCancelled) {
    log("EventListenerTouchAllAtOnce: set at least one callback before registering");
    return false;
  }
  return true;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() const {
  auto* copy = EventListenerTouchAllAtOnce::create();
  copy->onTouchesBegan = onTouchesBegan;
  copy->onTouchesMoved = onTouchesMoved;
  copy->onTouchesEnded = onTouchesEnded;
  copy->onTouchesCancelled = onTouchesCancelled;
  return copy;
}

}  // namespace engine
