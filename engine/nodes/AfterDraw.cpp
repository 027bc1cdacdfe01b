// One-shot after-draw listeners.
#include "engine/nodes/AfterDraw.h"

#include <memory>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scene/Director.h"

namespace engine {

void runAfterDraw(std::function<void()> work) {
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  // The listener removes itself when it fires; the dispatcher defers the release of a listener
  // removed during its own dispatch, so the closure outlives the call.
  auto self = std::make_shared<EventListenerCustom*>(nullptr);
  *self = dispatcher->addCustomEventListener(
      Director::EVENT_AFTER_DRAW, [self, work = std::move(work), dispatcher](EventCustom*) {
        EventListenerCustom* listener = *self;
        if (listener == nullptr) return;
        *self = nullptr;  // once only
        dispatcher->removeEventListener(listener);
        work();
      });
}

}  // namespace engine
