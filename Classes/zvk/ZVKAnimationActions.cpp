// The channel building blocks: end marker, named callback, delayed z order, instant ease.
#include "zvk/ZVKAnimationActions.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "zvk/ZVKAnimationManager.h"

namespace zvk {

namespace {

// These actions belong to one animation's built action; a copy would lose the animation they
// report to, so they refuse to be copied or reversed.
template <typename T>
T* refuseCopy(const char* kind, const char* what) {
  engine::log("%s cannot be %s", kind, what);
  return nullptr;
}

}  // namespace

// --- ChannelEndAction -----------------------------------------------------------------------

ChannelEndAction* ChannelEndAction::create() {
  auto* action = new ChannelEndAction();
  action->autorelease();
  return action;
}

void ChannelEndAction::update(float /*t*/) {}

ChannelEndAction* ChannelEndAction::clone() const {
  return refuseCopy<ChannelEndAction>("ChannelEndAction", "copied");
}

ChannelEndAction* ChannelEndAction::reverse() const {
  return refuseCopy<ChannelEndAction>("ChannelEndAction", "reversed");
}

// --- CallbackAction -------------------------------------------------------------------------

CallbackAction* CallbackAction::create(AnimationManagerLink manager, const std::string& name,
                                       const std::string& argument) {
  auto* action = new CallbackAction();
  action->initWithDuration(0.f);
  action->m_manager = std::move(manager);
  action->m_sName = name;
  action->m_sArgument = argument;
  action->autorelease();
  return action;
}

void CallbackAction::startWithTarget(engine::Node* target) {
  engine::ActionInterval::startWithTarget(target);
  m_bDone = false;
}

void CallbackAction::update(float /*t*/) {
  if (m_bDone) return;
  m_bDone = true;
  engine::Node* node = getTarget();
  ZVKAnimationManager* manager = m_manager.get();
  if (manager == nullptr || node == nullptr) return;
  // The callback may release the layout; keep what we touch until we are through.
  const engine::RefPtr<engine::Node> heldNode(node);
  const engine::RefPtr<ZVKAnimationManager> heldManager(manager);
  if (const ZVKAnimationManager::Callback* callback = manager->findCallback(m_sName)) {
    ZVKAnimationManager::Callback copy = *callback;  // the callback may replace its own entry
    copy(node, m_sName);
  }
  if (engine::FiniteTimeAction* action = manager->findCallFunc(m_sName)) {
    node->runAction(action);
  }
}

CallbackAction* CallbackAction::clone() const {
  return refuseCopy<CallbackAction>("CallbackAction", "copied");
}

CallbackAction* CallbackAction::reverse() const {
  return refuseCopy<CallbackAction>("CallbackAction", "reversed");
}

// --- ZOrderAction ---------------------------------------------------------------------------

ZOrderAction* ZOrderAction::create(float duration, int zOrder) {
  auto* action = new ZOrderAction();
  action->setDuration(duration);
  action->m_iZOrder = zOrder;
  action->autorelease();
  return action;
}

void ZOrderAction::update(float t) {
  if (t < 1.f) return;
  if (engine::Node* node = getTarget()) node->setLocalZOrder(m_iZOrder);
}

ZOrderAction* ZOrderAction::clone() const {
  return refuseCopy<ZOrderAction>("ZOrderAction", "copied");
}

ZOrderAction* ZOrderAction::reverse() const {
  return refuseCopy<ZOrderAction>("ZOrderAction", "reversed");
}

// --- ZVKEaseInstant -------------------------------------------------------------------------

ZVKEaseInstant* ZVKEaseInstant::create(engine::ActionInterval* action) {
  auto* ease = new ZVKEaseInstant();
  return engine::autoreleaseIfInitialised(ease, ease->initWithAction(action));
}

ZVKEaseInstant* ZVKEaseInstant::clone() const {
  engine::ActionInterval* inner = getInnerAction()->clone();
  return inner != nullptr ? create(inner) : nullptr;
}

// Holding then jumping reads the same backwards.
ZVKEaseInstant* ZVKEaseInstant::reverse() const {
  engine::ActionInterval* inner = getInnerAction()->reverse();
  return inner != nullptr ? create(inner) : nullptr;
}

float ZVKEaseInstant::ease(float t) const {
  return t < 1.f ? 0.f : 1.f;
}

}  // namespace zvk
