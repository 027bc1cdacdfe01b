// A parallax node: moves each child by a ratio of its own position, so layers scroll at
// different speeds. Engine thread only.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

/// Anchor (0, 0). A child at ratio r and offset o sits at -p + p * r + o (per axis) when the
/// parallax node is at p; children move whenever the node does. Children join only through
/// addChild(child, z, ratio, offset); the plain forms are refused with a log line.
class ParallaxNode : public Node {
 public:
  static ParallaxNode* create();

  void addChild(Node* child, int localZOrder, const Vec2& ratio, const Vec2& offset);
  void addChild(Node* child) override;
  void addChild(Node* child, int localZOrder) override;
  void addChild(Node* child, int localZOrder, int tag) override;
  void addChild(Node* child, int localZOrder, const std::string& name) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;
  void setPosition(const Vec2& position) override;
  using Node::setPosition;

  /// The ratio and offset of a child; false when it is not a parallax child.
  bool getChildRatio(const Node* child, Vec2& ratio, Vec2& offset) const;

 protected:
  ParallaxNode() = default;

 private:
  struct Entry {
    Node* child = nullptr;  // a child of this node
    Vec2 ratio;
    Vec2 offset;
  };
  void place(const Entry& entry) const;
  void refuse() const;

  std::vector<Entry> entries_;
};

}  // namespace engine
