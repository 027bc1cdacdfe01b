// The plain full-window layer that screens derive from.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// Takes the window size at creation and ignores its anchor for positioning. Input is bound by
/// the subclass through the EventDispatcher; the base binds none.
class Layer : public Node {
 public:
  /// Never null.
  static Layer* create();
  bool init() override;

 protected:
  Layer() = default;
};

}  // namespace engine
