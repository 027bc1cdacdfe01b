// Parallax nodes.
#include "engine/nodes/ParallaxNode.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

// Places children from the node's own position, each with its own ratio and offset. The
// four-argument addChild records a child in entries_ as well as in the base child list, the
// removal overrides drop it from both, and setPosition walks entries_ to place each child again.
ParallaxNode* ParallaxNode::create() {
  auto* node = new ParallaxNode();
  return autoreleaseIfInitialised(node, node->init());
}

void ParallaxNode::refuse() const {
  log("ParallaxNode: addChild refused: use addChild(child, z, ratio, offset)");
}

void ParallaxNode::addChild(Node*) {
  refuse();
}
void ParallaxNode::addChild(Node*, int) {
  refuse();
}
void ParallaxNode::addChild(Node*, int, int) {
  refuse();
}
void ParallaxNode::addChild(Node*, int, const std::string&) {
  refuse();
}

void ParallaxNode::addChild(Node* child, int localZOrder, const Vec2& ratio, const Vec2& offset) {
  if (child == nullptr) {
    log("ParallaxNode: addChild refused: no child");
    return;
  }
  // Node::addChild returns nothing, so an unchanged count is the sign of a refusal; without the
  // check entries_ would gain a record for a child that was not added.
  const std::size_t before = getChildrenCount();
  Node::addChild(child, localZOrder, child->getTag());
  if (getChildrenCount() == before) return;  // refused by the node (and logged there)
  entries_.push_back({child, ratio, offset});
  place(entries_.back());
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
  // The entry goes first because it holds a raw pointer, and removing the child may release the
  // last reference to it.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [child](const Entry& e) { return e.child == child; }),
                 entries_.end());
  Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
  entries_.clear();
  Node::removeAllChildrenWithCleanup(cleanup);
}

void ParallaxNode::setPosition(const Vec2& position) {
  Node::setPosition(position);
  for (const Entry& entry : entries_) place(entry);
}

void ParallaxNode::place(const Entry& entry) const {
  const Vec2& p = getPosition();
  // At x = 100 with ratio 0.5 and offset 10 the child gets -100 + 50 + 10 = -40, which is 60 in
  // the parent's space if the node is unscaled: the -p term cancels the movement the child
  // inherits.
  entry.child->setPosition(-p.x + p.x * entry.ratio.x + entry.offset.x,
                           -p.y + p.y * entry.ratio.y + entry.offset.y);
}

bool ParallaxNode::getChildRatio(const Node* child, Vec2& ratio, Vec2& offset) const {
  for (const Entry& entry : entries_) {
    if (entry.child == child) {
      ratio = entry.ratio;
      offset = entry.offset;
      return true;
    }
  }
  return false;
}

}  // namespace engine
