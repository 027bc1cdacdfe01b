// The seam between the layout reader and the registry of component classes: the reader lists
// which nodes ask for which class, and asks a factory for one new component object per node.
// The class registry implements this interface.
#pragma once

#include <string>

namespace engine {
class Component;
}

namespace zvk {

class ZVKReader;

class ComponentFactory {
 public:
  virtual ~ComponentFactory() = default;

  /// A new component of the class registered as `className`, already told which reader loaded
  /// its layout; reference count 1, owned by the caller. Null when no class has that name.
  /// Engine thread only.
  [[nodiscard]] virtual engine::Component* createComponent(const std::string& className,
                                                           ZVKReader* reader) = 0;
};

}  // namespace zvk
