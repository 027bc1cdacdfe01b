// The widget-owned touch listener that survives the owner's cleanup.
#include "engine/ui/detail/TouchBinding.h"

#include <utility>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/Director.h"

namespace engine::ui::detail {
namespace {

// Ties one touch listener to the owner's scene-graph priority, with enabled_ as the wanted state
// and isRegistered() as the actual one. The two part when the owner's cleanup drops the listener,
// and ownerEntered brings them together again. The callbacks are installed once, at construction,
// and each add or remove checks the registration first, so the listener is never added twice.
EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

}  // namespace

TouchBinding::TouchBinding(Node* owner, bool swallowTouches, Callbacks callbacks)
    : owner_(owner), listener_(EventListenerTouchOneByOne::create()) {
  listener_->setSwallowTouches(swallowTouches);
  listener_->onTouchBegan = std::move(callbacks.began);
  listener_->onTouchMoved = std::move(callbacks.moved);
  listener_->onTouchEnded = std::move(callbacks.ended);
  listener_->onTouchCancelled = std::move(callbacks.cancelled);
}

TouchBinding::~TouchBinding() {
  if (listener_->isRegistered()) dispatcher().removeEventListener(listener_);
}

void TouchBinding::setEnabled(bool enabled) {
  // An unchanged flag returns here even if the listener has been dropped meanwhile; restoring it
  // is ownerEntered's job.
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) {
    if (!listener_->isRegistered()) dispatcher().addEventListenerWithSceneGraphPriority(listener_, owner_);
  } else if (listener_->isRegistered()) {
    dispatcher().removeEventListener(listener_);
  }
}

void TouchBinding::setSwallowTouches(bool swallow) { listener_->setSwallowTouches(swallow); }

bool TouchBinding::isSwallowTouches() const { return listener_->isSwallowTouches(); }

void TouchBinding::ownerEntered() {
  if (enabled_ && !listener_->isRegistered()) {
    dispatcher().addEventListenerWithSceneGraphPriority(listener_, owner_);
  }
}

}  // namespace engine::ui::detail
