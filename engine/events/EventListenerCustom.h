// Custom listener: named events dispatched with EventDispatcher::dispatchCustomEvent.
#pragma once

#include <functional>
#include <string>

#include "engine/events/EventListener.h"

namespace engine {

class EventCustom;

class EventListenerCustom : public EventListener {
 public:
  /// Null (log line) for an empty name or callback.
  static EventListenerCustom* create(const std::string& eventName,
                                     const std::function<void(EventCustom*)>& callback);

  [[nodiscard]] const std::string& getEventName() const { return getListenerID(); }
  std::function<void(EventCustom*)> onCustomEvent;

  [[nodiscard]] bool checkAvailable() const override;
  [[nodiscard]] EventListenerCustom* clone() const override;

 protected:
  explicit EventListenerCustom(const std::string& eventName);
};

}  // namespace engine
