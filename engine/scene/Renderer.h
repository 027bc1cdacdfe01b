// The one drawing seam. Headless runs install none, so nothing is visited or drawn; a drawing back
// end (or a test that records drawing order) implements this interface. A renderer reads the
// nodes it is handed and never changes them: a run that draws behaves as one that does not.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Node;
class RenderTexture;

class Renderer {
 public:
  virtual ~Renderer() = default;
  /// Before the running scene is visited, once per frame.
  virtual void beginFrame() {}
  /// One visible node, in drawing order, with its node-to-world transform.
  virtual void drawNode(Node& node, const AffineTransform& nodeToWorld) = 0;
  /// After the visit, once per frame.
  virtual void endFrame() {}

  /// Around the drawing of a node that clips (Node::isClippingChildren): pushClip comes before
  /// the node and its subtree are drawn, popClip after them, in matched pairs (nested clips
  /// nest). The clip is the node's stencil or its rectangle, as the back end reads the node.
  virtual void pushClip(Node& node, const AffineTransform& nodeToWorld) {
    (void)node;
    (void)nodeToWorld;
  }
  virtual void popClip(Node& node) { (void)node; }

  /// Drawing between these goes into the render texture's picture instead of the frame
  /// (RenderTexture::begin and end call them); endTarget hands the drawn pixels to the texture.
  virtual void beginTarget(RenderTexture& texture) { (void)texture; }
  virtual void endTarget(RenderTexture& texture) { (void)texture; }

  /// The pixels of the last frame drawn: RGBA, top row first, `width` x `height` frame pixels.
  /// False (outputs untouched) when the back end keeps no frame or none was drawn yet.
  virtual bool readFrame(std::vector<uint8_t>& rgba, int& width, int& height) const {
    (void)rgba;
    (void)width;
    (void)height;
    return false;
  }
};

}  // namespace engine
