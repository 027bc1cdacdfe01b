// Clipping nodes: a stencil that follows its clipping node through the lifecycle.
#include "engine/nodes/ClippingNode.h"

#include <algorithm>

namespace engine {

// Keeps a stencil beside the ordinary children and passes this node's lifecycle on to it. Both
// create forms end in init(Node*), which installs the stencil through setStencil. From then on the
// enter, exit and cleanup overrides forward to the current stencil, so one swapped in while the
// node runs must be brought up to date by setStencil itself.
ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
  auto* node = new ClippingNode();
  return autoreleaseIfInitialised(node, node->init(stencil));
}

ClippingNode::~ClippingNode() = default;

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
  if (!Node::init()) return false;
  setStencil(stencil);
  return true;
}

void ClippingNode::setStencil(Node* stencil) {
  if (stencil == stencil_) return;
  const RefPtr<Node> incoming(stencil);  // held before the old one can go
  // On a node that is not running neither stencil is called; the next onEnter starts the new one.
  if (stencil_ && isRunning()) {
    stencil_->onExitTransitionDidStart();
    stencil_->onExit();
  }
  stencil_ = incoming;
  if (stencil_ && isRunning()) {
    stencil_->onEnter();
    stencil_->onEnterTransitionDidFinish();
  }
}

void ClippingNode::setAlphaThreshold(float threshold) {
  // NaN fails the comparison and gives 0, as a negative does; 1.5 is cut to 1.
  alphaThreshold_ = threshold > 0.f ? std::min(threshold, 1.f) : 0.f;
}

void ClippingNode::onEnter() {
  Node::onEnter();
  if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
  Node::onEnterTransitionDidFinish();
  if (stencil_) stencil_->onEnterTransitionDidFinish();
}

// Exit mirrors entry: the stencil goes first here, but last in onEnter.
void ClippingNode::onExitTransitionDidStart() {
  if (stencil_) stencil_->onExitTransitionDidStart();
  Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
  if (stencil_) stencil_->onExit();
  Node::onExit();
}

void ClippingNode::cleanup() {
  if (stencil_) stencil_->cleanup();
  Node::cleanup();
}

}  // namespace engine
