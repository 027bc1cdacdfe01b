// The animation side of the event handlers.
#include "zvk/detail/ZVKEventAnimation.h"

#include <utility>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "zvk/ZVKAnimation.h"
#include "zvk/ZVKAnimationManager.h"

namespace zvk::eventanimation {

void play(ZVKAnimationManager* manager, const std::string& name) {
  if (manager != nullptr) manager->playByName(name);
}

void stop(ZVKAnimationManager* manager, const std::string* name) {
  if (manager == nullptr) return;
  if (name != nullptr) {
    manager->stopByName(*name);
  } else {
    manager->stopAll();
  }
}

void callback(ZVKAnimationManager* manager, engine::Ref* object, const std::string& name) {
  if (manager == nullptr) return;
  if (const ZVKAnimationManager::Callback* found = manager->findCallback(name)) {
    const ZVKAnimationManager::Callback call = *found;  // it may replace its own entry
    call(object, name);
    return;
  }
  engine::FiniteTimeAction* stored = manager->findCallFunc(name);
  auto* node = dynamic_cast<engine::Node*>(object);
  if (stored == nullptr || node == nullptr) return;
  // At once, on a copy: the stored action may be running for an animation at the same time.
  const engine::RefPtr<engine::Action> action(stored->clone());
  if (action == nullptr) return;
  action->startWithTarget(node);
  action->step(0.f);
}

bool listen(engine::Ref* target, const std::string& animationEvent, std::function<void()> run) {
  auto* animation = dynamic_cast<ZVKAnimation*>(target);
  if (animation == nullptr) return false;
  animation->addListener(
      [animationEvent, run = std::move(run)](ZVKAnimation*, const std::string& event) {
        if (event == animationEvent) run();
      });
  return true;
}

}  // namespace zvk::eventanimation
