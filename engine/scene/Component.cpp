// Component construction; the hooks are driven by the owning Node.
#include "engine/scene/Component.h"

namespace engine {

Component* Component::create() {
  auto* component = new Component();
  return autoreleaseIfInitialised(component, component->init());
}

}  // namespace engine
