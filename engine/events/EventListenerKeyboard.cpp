// The keyboard listener: construction, availability and cloning.
#include "engine/events/EventListenerKeyboard.h"

#include "engine/base/Log.h"

namespace engine {

// Holds two optional key callbacks that are filled in after create, so whether at least one is set
// is tested by checkAvailable and not at construction.
EventListenerKeyboard::EventListenerKeyboard() : EventListener(Type::KEYBOARD, LISTENER_ID) {}

EventListenerKeyboard* EventListenerKeyboard::create() {
  auto* listener = new EventListenerKeyboard();
  return autoreleaseIfInitialised(listener, true);
}

bool EventListenerKeyboard::checkAvailable() const {
  if (!onKeyPressed && !onKeyReleased) {
    log("EventListenerKeyboard: set onKeyPressed or onKeyReleased before registering");
    return false;
  }
  return true;
}

EventListenerKeyboard* EventListenerKeyboard::clone() const {
  // The callbacks are copied unchecked, even when both are empty; the enabled flag keeps its
  // default in the copy.
  auto* copy = EventListenerKeyboard::create();
  copy->onKeyPressed = onKeyPressed;
  copy->onKeyReleased = onKeyReleased;
  return copy;
}

}  // namespace engine
