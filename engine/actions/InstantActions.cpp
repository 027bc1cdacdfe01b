// Instant actions.
#include "engine/actions/InstantActions.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Carries out actions that finish in a single update call and ignore the time passed to it. Each
// create allocates an action, stores its parameters and hands it to autoreleaseIfInitialised with
// a success flag. clone goes back through create with the stored parameters, and reverse is either
// a clone or the opposite action. The target is read when update runs, and without one the node
// actions do nothing. The two flips share this helper, which casts the node to Flippable and logs
// only when a non-null node fails the cast.
Flippable* flippableTarget(Node* target, const char* action) {
  auto* flippable = dynamic_cast<Flippable*>(target);
  if (flippable == nullptr && target != nullptr) {
    log("%s: the target node cannot be flipped (only sprites can); nothing done", action);
  }
  return flippable;
}

}  // namespace

// --- CallFunc -----------------------------------------------------------------------------------

CallFunc* CallFunc::create(const std::function<void()>& func) {
  auto* action = new CallFunc();
  return autoreleaseIfInitialised(action, action->initWithFunction(func));
}

bool CallFunc::initWithFunction(const std::function<void()>& func) {
  // Invoking an empty std::function throws std::bad_function_call, so refusing it here lets update
  // call func_ without a check.
  if (!func) {
    log("CallFunc::create: the function is empty");
    return false;
  }
  func_ = func;
  return true;
}

void CallFunc::update(float /*t*/) {
  // Copy first: the call may release this action.
  std::function<void()> func = func_;
  func();
}

// The function object is copied with its captures, so anything captured by pointer or reference is
// still shared with the original.
CallFunc* CallFunc::clone() const {
  return CallFunc::create(func_);
}
// A call cannot be undone, so the reverse makes the same call again.
CallFunc* CallFunc::reverse() const {
  return clone();
}

// --- CallFuncN ----------------------------------------------------------------------------------

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) {
  auto* action = new CallFuncN();
  return autoreleaseIfInitialised(action, action->initWithFunction(func));
}

bool CallFuncN::initWithFunction(const std::function<void(Node*)>& func) {
  if (!func) {
    log("CallFuncN::create: the function is empty");
    return false;
  }
  func_ = func;
  return true;
}

void CallFuncN::update(float /*t*/) {
  // A local copy for the same reason as in CallFunc::update: the callable must outlive this action
  // if the call releases it.
  std::function<void(Node*)> func = func_;
  // There is no null check here, so the function itself must cope with a null node.
  func(getTarget());
}

CallFuncN* CallFuncN::clone() const {
  return CallFuncN::create(func_);
}
CallFuncN* CallFuncN::reverse() const {
  return clone();
}

// --- RemoveSelf ---------------------------------------------------------------------------------

RemoveSelf* RemoveSelf::create(bool cleanup) {
  auto* action = new RemoveSelf();
  action->cleanup_ = cleanup;
  return autoreleaseIfInitialised(action, true);
}

void RemoveSelf::update(float /*t*/) {
  // Nothing touches the node or this action after the call, because removal may release them.
  if (getTarget() != nullptr) getTarget()->removeFromParentAndCleanup(cleanup_);
}

RemoveSelf* RemoveSelf::clone() const {
  return RemoveSelf::create(cleanup_);
}
RemoveSelf* RemoveSelf::reverse() const {
  return clone();
}

// --- visibility ---------------------------------------------------------------------------------

Show* Show::create() {
  auto* action = new Show();
  return autoreleaseIfInitialised(action, true);
}
void Show::update(float /*t*/) {
  if (getTarget() != nullptr) getTarget()->setVisible(true);
}
Show* Show::clone() const {
  return Show::create();
}
// The result is typed as the common base because Hide is a sibling of Show, not a subclass.
ActionInstant* Show::reverse() const {
  return Hide::create();
}

Hide* Hide::create() {
  auto* action = new Hide();
  return autoreleaseIfInitialised(action, true);
}
void Hide::update(float /*t*/) {
  if (getTarget() != nullptr) getTarget()->setVisible(false);
}
Hide* Hide::clone() const {
  return Hide::create();
}
ActionInstant* Hide::reverse() const {
  return Show::create();
}

ToggleVisibility* ToggleVisibility::create() {
  auto* action = new ToggleVisibility();
  return autoreleaseIfInitialised(action, true);
}
void ToggleVisibility::update(float /*t*/) {
  // The outcome depends on the visibility at the moment of running. Two runs restore the first
  // state, which is why reverse can be a plain clone.
  if (getTarget() != nullptr) getTarget()->setVisible(!getTarget()->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const {
  return ToggleVisibility::create();
}
ToggleVisibility* ToggleVisibility::reverse() const {
  return clone();
}

// --- Place --------------------------------------------------------------------------------------

Place* Place::create(const Vec2& position) {
  auto* action = new Place();
  action->position_ = position;
  return autoreleaseIfInitialised(action, true);
}
void Place::update(float /*t*/) {
  if (getTarget() != nullptr) getTarget()->setPosition(position_);
}
Place* Place::clone() const {
  return Place::create(position_);
}
// The previous position is not recorded, so the reverse places the node at position_ again.
Place* Place::reverse() const {
  return clone();
}

// --- flips --------------------------------------------------------------------------------------

FlipX* FlipX::create(bool flipped) {
  auto* action = new FlipX();
  action->flipped_ = flipped;
  return autoreleaseIfInitialised(action, true);
}
void FlipX::update(float /*t*/) {
  if (Flippable* f = flippableTarget(getTarget(), "FlipX")) f->setFlippedX(flipped_);
}
FlipX* FlipX::clone() const {
  return FlipX::create(flipped_);
}
// Sets the opposite flag rather than restoring the earlier state: FlipX(true) on an already
// mirrored node, then its reverse, leaves it unmirrored.
FlipX* FlipX::reverse() const {
  return FlipX::create(!flipped_);
}

FlipY* FlipY::create(bool flipped) {
  auto* action = new FlipY();
  action->flipped_ = flipped;
  return autoreleaseIfInitialised(action, true);
}
void FlipY::update(float /*t*/) {
  if (Flippable* f = flippableTarget(getTarget(), "FlipY")) f->setFlippedY(flipped_);
}
FlipY* FlipY::clone() const {
  return FlipY::create(flipped_);
}
FlipY* FlipY::reverse() const {
  return FlipY::create(!flipped_);
}

}  // namespace engine
