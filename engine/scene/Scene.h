// The root of a displayed tree: what the Director runs, pushes and replaces.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A scene takes the window size at creation and ignores its anchor for positioning.
class Scene : public Node {
 public:
  /// Never null.
  static Scene* create();
  /// A scene of the given size instead of the window size.
  static Scene* createWithSize(const Size& size);
  bool init() override;
  virtual bool initWithSize(const Size& size);

 protected:
  Scene() = default;
};

}  // namespace engine
