// The one drawing seam. Headless runs install none, so nothing is visited or drawn; a drawing back
// end (or a test that records drawing order) implements this interface.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class Node;

class Renderer {
 public:
  virtual ~Renderer() = default;
  /// Before the running scene is visited, once per frame.
  virtual void beginFrame() {}
  /// One visible node, in drawing order, with its node-to-world transform.
  virtual void drawNode(Node& node, const AffineTransform& nodeToWorld) = 0;
  /// After the visit, once per frame.
  virtual void endFrame() {}
};

}  // namespace engine
