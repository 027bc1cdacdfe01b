// The animation manager of a layout.
#include "zvk/ZVKAnimationManager.h"

namespace zvk {

ZVKAnimationManager* ZVKAnimationManager::create() {
  auto* manager = new ZVKAnimationManager();
  manager->autorelease();
  return manager;
}

}  // namespace zvk
