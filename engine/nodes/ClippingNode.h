// A clipping node: its children show only where its stencil is (or is not, when inverted).
// Headless, the stencil and settings are kept for a drawing back end. Engine thread only.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

/// Anchor (0, 0). The stencil is not a child: it enters, exits and is cleaned up with the
/// clipping node, and is retained by it.
class ClippingNode : public Node {
 public:
  static ClippingNode* create();
  static ClippingNode* create(Node* stencil);

  bool init() override;
  bool init(Node* stencil);

  /// Replaces the stencil (null removes it); a running node's old stencil exits and the new one
  /// enters.
  void setStencil(Node* stencil);
  [[nodiscard]] Node* getStencil() const { return stencil_; }
  /// Stencil pixels with alpha above this count (0..1, default 1: every drawn pixel).
  void setAlphaThreshold(float threshold);
  [[nodiscard]] float getAlphaThreshold() const { return alphaThreshold_; }
  /// When on, children show outside the stencil (default off).
  void setInverted(bool inverted) { inverted_ = inverted; }
  [[nodiscard]] bool isInverted() const { return inverted_; }
  /// Always: without a stencil nothing shows, or everything when inverted.
  [[nodiscard]] bool isClippingChildren() const override { return true; }

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;
  void onExit() override;
  void cleanup() override;

 protected:
  ClippingNode() = default;
  ~ClippingNode() override;

 private:
  RefPtr<Node> stencil_;
  float alphaThreshold_ = 1.f;
  bool inverted_ = false;
};

}  // namespace engine
