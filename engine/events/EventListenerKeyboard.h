// Keyboard listener: key pressed and released with the key code.
#pragma once

#include <functional>

#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"

namespace engine {

class Event;

class EventListenerKeyboard : public EventListener {
 public:
  static constexpr const char* LISTENER_ID = "__engine_keyboard";
  static EventListenerKeyboard* create();

  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;

  /// Needs at least one callback.
  [[nodiscard]] bool checkAvailable() const override;
  [[nodiscard]] EventListenerKeyboard* clone() const override;

 protected:
  EventListenerKeyboard();
};

}  // namespace engine
