// Node: properties, children, lifecycle walks, transforms, and the node's share of the action
// manager, scheduler and event dispatcher.
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scheduler.h"

namespace engine {
namespace {

// These three helpers look the manager up on each call, so nodes store no pointers to them. Most
// callers first test a flag or the listener count, so a node that never ran an action or a
// schedule doesn't reach those managers at all.
Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }
ActionManager& actionManager() { return *Director::getInstance()->getActionManager(); }
EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

// Strict ordering by z, then by arrival number. A parent never hands out the same number twice, so
// two siblings never compare equal and the sort need not be stable. The numbers come in as
// arguments because a free function cannot read the private orderOfArrival_.
bool inChildrenOrder(const Node* a, const Node* b, uint64_t arrivalA, uint64_t arrivalB) {
  return a->getLocalZOrder() < b->getLocalZOrder() ||
         (a->getLocalZOrder() == b->getLocalZOrder() && arrivalA < arrivalB);
}

// Integer scaling that rounds down: 128 under a parent of 128 gives 16384 / 255 = 64. A parent
// value of 255 returns the own value unchanged, which is why 255 and white stand for "no cascade"
// below. The largest product, 65025, divides back to 255, so the cast loses nothing.
uint8_t multiplyChannel(uint8_t own, uint8_t parent) {
  return static_cast<uint8_t>(static_cast<unsigned>(own) * parent / 255u);
}

}  // namespace

Node* Node::create() {
  auto* node = new Node();
  return autoreleaseIfInitialised(node, node->init());
}

Node::Node() = default;

Node::~Node() {
  // Children may outlive this node when something else retains them, so their unretained back
  // pointers are cleared before anything else goes.
  for (Node* child : children_) child->parent_ = nullptr;
  if (usedActions_) actionManager().removeAllActionsFromTarget(this);
  // The per-frame entry holds a lambda with a raw `this`, and keyed callbacks are registered with
  // this node as target. They have to leave the scheduler before the node's memory does.
  if (usedScheduler_ || frameUpdateRegistered_) scheduler().unscheduleAllForTarget(this);
  if (sceneGraphListenerCount_ > 0) dispatcher().removeEventListenersForTarget(this);
  // Components get onRemove while their owner is still set, and only then lose it. No onExit is
  // sent from here; that belongs to onExit and removeComponent.
  for (Component* component : components_) {
    component->onRemove();
    component->setOwner(nullptr);
  }
  userObject_ = nullptr;
  if (physicsBody_ != nullptr) {
    // Out of the member first, so the body does not ask this node to let go again.
    const RefPtr<PhysicsBody> body = std::move(physicsBody_);
    body->setNode(nullptr);
  }
}

bool Node::init() { return true; }

void Node::setPhysicsBody(PhysicsBody* body) {
  // Giving the same body again does nothing, so it is not detached and reattached. Otherwise the
  // member already holds the new body when the previous one is told to let go, and the previous
  // one is released before the new one learns of this node. Null just detaches.
  if (body == physicsBody_) return;
  RefPtr<PhysicsBody> previous = std::move(physicsBody_);
  physicsBody_ = body;
  if (previous != nullptr) {
    previous->setNode(nullptr);
    previous.reset();
  }
  if (body != nullptr) body->setNode(this);
}

void Node::setUserObject(Ref* object) { userObject_ = object; }

// --- geometry -----------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
  // An unchanged value keeps the cached matrix. A change dirties this node only: descendants cache
  // just their own node-to-parent step, and world transforms are multiplied out on demand, so
  // nothing has to be passed down the tree.
  if (position == position_) return;
  position_ = position;
  setTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
  if (anchor == anchorPoint_) return;
  anchorPoint_ = anchor;
  setTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
  return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
  if (size == contentSize_) return;
  contentSize_ = size;
  // Size enters the matrix through the anchor offset, so a resize moves the origin of a node with
  // a non-zero anchor even though its position stays the same.
  setTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  if (ignore == ignoreAnchorPointForPosition_) return;
  ignoreAnchorPointForPosition_ = ignore;
  setTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  setTransformDirty();
}

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  setTransformDirty();
}

// --- appearance ---------------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
  // The own value is stored apart from the displayed one, so the cascade can be recomputed at any
  // time without loss. The parent's displayed value counts only while the parent cascades;
  // otherwise 255 leaves the own value as it is.
  realOpacity_ = opacity;
  uint8_t parentOpacity = 255;
  if (parent_ != nullptr && parent_->isCascadeOpacityEnabled()) {
    parentOpacity = parent_->getDisplayedOpacity();
  }
  updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  displayedOpacity_ = multiplyChannel(realOpacity_, parentOpacity);
  // The walk goes down only through nodes that cascade. With own values 128, 128 and 255 in a
  // chain that cascades throughout, the displayed values are 128, 64 and 64. If the middle node
  // does not cascade, the last one is not touched.
  if (cascadeOpacityEnabled_) {
    for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
  }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
  if (enabled == cascadeOpacityEnabled_) return;
  cascadeOpacityEnabled_ = enabled;
  if (enabled) {
    setOpacity(realOpacity_);  // recompute and pass on
  } else {
    // Passing 255 takes this node's share out of each child, whose displayed value falls back to
    // its own. Children that cascade hand the new result on to their own children.
    for (Node* child : children_) child->updateDisplayedOpacity(255);
  }
}

void Node::setColor(const Color3B& color) {
  realColor_ = color;
  Color3B parentColor = Color3B::WHITE;
  if (parent_ != nullptr && parent_->isCascadeColorEnabled()) {
    parentColor = parent_->getDisplayedColor();
  }
  // Colour follows the same path as opacity, channel by channel, with white as the neutral parent
  // value.
  updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
  displayedColor_ = {multiplyChannel(realColor_.r, parentColor.r),
                     multiplyChannel(realColor_.g, parentColor.g),
                     multiplyChannel(realColor_.b, parentColor.b)};
  if (cascadeColorEnabled_) {
    for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
  }
}

void Node::setCascadeColorEnabled(bool enabled) {
  if (enabled == cascadeColorEnabled_) return;
  cascadeColorEnabled_ = enabled;
  if (enabled) {
    setColor(realColor_);
  } else {
    for (Node* child : children_) child->updateDisplayedColor(Color3B::WHITE);
  }
}

// --- children -----------------------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
  if (z == localZOrder_) return;
  // With a parent the change goes through reorderChild, which also issues a new arrival number and
  // marks the sibling list unsorted. Writing the field directly would leave the parent's sorted
  // order stale.
  if (parent_ != nullptr) {
    parent_->reorderChild(this, z);
  } else {
    localZOrder_ = z;
  }
}

bool Node::checkNewChild(const Node* child) const {
  if (child == nullptr) {
    log("Node::addChild: the child is null");
    return false;
  }
  if (child->parent_ != nullptr) {
    log("Node::addChild: the child already has a parent; remove it from that parent first");
    return false;
  }
  // Guards against a cycle, which would make the recursive walks and the climbs along parent_
  // endless. Since a child with a parent was already refused, the only node that can match here is
  // the root of this tree, or this node itself when it has no parent.
  for (const Node* n = this; n != nullptr; n = n->parent_) {
    if (n == child) {
      log("Node::addChild: a node cannot be added to itself or to one of its descendants");
      return false;
    }
  }
  return true;
}

// The overloads chain from one argument to two to three, each filling in the child's current
// value; a null child gets placeholders and is refused at the end. Because they are virtual,
// overriding the version with a tag catches all three. The version with a name does not pass
// through it and needs its own override.
void Node::addChild(Node* child) { addChild(child, child != nullptr ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
  addChild(child, localZOrder, child != nullptr ? child->tag_ : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
  if (!checkNewChild(child)) return;
  addChildUnchecked(child, localZOrder, tag, std::string(), false);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  if (!checkNewChild(child)) return;
  addChildUnchecked(child, localZOrder, child->tag_, name, true);
}

void Node::addChildUnchecked(Node* child, int localZOrder, int tag, const std::string& name,
                             bool setName) {
  // The list retains the child first, then its fields and parent are set, and the entry hooks run
  // last, so a hook sees the child fully attached with its cascaded opacity and colour in place.
  children_.pushBack(child);
  childrenDirty_ = true;
  child->localZOrder_ = localZOrder;
  child->tag_ = tag;
  if (setName) child->name_ = name;
  child->orderOfArrival_ = nextArrival_++;
  child->setParent(this);
  if (cascadeOpacityEnabled_) child->updateDisplayedOpacity(displayedOpacity_);
  if (cascadeColorEnabled_) child->updateDisplayedColor(displayedColor_);
  dispatcher().setDirtyForSceneGraph();
  if (running_) {
    child->onEnter();
    // Sent only if this node has already had its own notice. While a transition is still going on,
    // the child gets it later from the walk in onEnterTransitionDidFinish, so it does not arrive
    // early.
    if (transitionFinished_) child->onEnterTransitionDidFinish();
  }
}

Node* Node::getChildByTag(int tag) const {
  for (Node* child : getChildren()) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* child : getChildren()) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

const Vector<Node*>& Node::getChildren() const {
  // Sorting is put off until someone reads the order, so adding many children in a row costs one
  // sort. The returned reference is the live list; callers that run hooks while iterating copy it
  // first, as the lifecycle walks here do.
  sortAllChildren();
  return children_;
}

void Node::sortAllChildren() const {
  if (!childrenDirty_) return;
  children_.sort([](const Node* a, const Node* b) {
    return inChildrenOrder(a, b, a->orderOfArrival_, b->orderOfArrival_);
  });
  childrenDirty_ = false;
}

void Node::reorderChild(Node* child, int localZOrder) {
  if (child == nullptr || child->parent_ != this) return;
  child->localZOrder_ = localZOrder;
  // The new number puts the child behind siblings of equal z, even when z itself does not change.
  // Among siblings A, B and C at z 0, reordering A to 0 gives B, C, A.
  child->orderOfArrival_ = nextArrival_++;
  childrenDirty_ = true;
  dispatcher().setDirtyForSceneGraph();
}

void Node::removeChild(Node* child, bool cleanup) {
  if (child == nullptr || child->parent_ != this) return;
  detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
  // children_ keeps the child alive through its exit hooks, which may change the tree.
  if (running_ && child->running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  // Cleanup comes after the exit, so the child's actions and schedules are paused before they are
  // removed, and parent_ still points here while it runs.
  if (cleanup) child->cleanup();
  if (child->parent_ != this) return;  // a hook already detached it
  // The parent link is cut while the list still holds the child; after the erase the pointer may
  // no longer be valid.
  child->setParent(nullptr);
  dispatcher().setDirtyForSceneGraph();
  children_.eraseObject(child);  // may destroy the child
}

void Node::removeChildByTag(int tag, bool cleanup) {
  Node* child = getChildByTag(tag);
  if (child == nullptr) {
    log("Node::removeChildByTag: no child with tag %d", tag);
    return;
  }
  removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  Node* child = getChildByName(name);
  if (child == nullptr) {
    log("Node::removeChildByName: no child named \"%s\"", name.c_str());
    return;
  }
  removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  // Detach the whole list first, so hooks that look at this node see it already empty;
  // children added by those hooks stay.
  Vector<Node*> old(std::move(children_));
  childrenDirty_ = false;
  for (Node* child : old) {
    if (running_ && child->running_) {
      child->onExitTransitionDidStart();
      child->onExit();
    }
    if (cleanup) child->cleanup();
    // During the hooks above the child still names this node as its parent, so addChild refuses to
    // attach it elsewhere until this line has run.
    child->setParent(nullptr);
  }
  if (!old.empty()) dispatcher().setDirtyForSceneGraph();
}  // `old` releases the children here; each may be destroyed

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_ != nullptr) parent_->removeChild(this, cleanup);
}

// --- lifecycle ----------------------------------------------------------------------------------

void Node::onEnter() {
  // Cleared on every entry, so a node that comes back on stage does not tell newly added children
  // that a transition has finished before its own has.
  transitionFinished_ = false;
  if (!components_.empty()) {
    Vector<Component*> components(components_);
    for (Component* component : components) component->onEnter();
  }
  if (!children_.empty()) {
    Vector<Node*> children(getChildren());  // retained snapshot: hooks may change the tree
    for (Node* child : children) {
      // The parent test skips children that an earlier hook removed; the running test skips any
      // that have entered already, so no child enters twice.
      if (child->parent_ == this && !child->running_) child->onEnter();
    }
  }
  // Whatever was started while running_ was still false was registered as paused, including
  // actions and schedules begun in the component and child hooks above. This call releases it all,
  // and from the next line on new ones start unpaused.
  resume();
  running_ = true;
  // Children added while the others entered found this node not yet running.
  if (!children_.empty()) {
    Vector<Node*> children(getChildren());
    for (Node* child : children) {
      if (child->parent_ == this && !child->running_) child->onEnter();
    }
  }
}

void Node::onEnterTransitionDidFinish() {
  transitionFinished_ = true;
  if (children_.empty()) return;
  Vector<Node*> children(getChildren());
  for (Node* child : children) {
    if (child->parent_ == this) child->onEnterTransitionDidFinish();
  }
}

void Node::onExitTransitionDidStart() {
  if (children_.empty()) return;
  Vector<Node*> children(getChildren());
  for (Node* child : children) {
    if (child->parent_ == this) child->onExitTransitionDidStart();
  }
}

void Node::onExit() {
  // Mirrors onEnter in reverse: children leave first and components last. running_ is cleared at
  // the very end, so hooks still see this node as running.
  if (!children_.empty()) {
    Vector<Node*> children(getChildren());
    for (Node* child : children) {
      if (child->parent_ == this && child->running_) child->onExit();
    }
  }
  pause();
  if (!components_.empty()) {
    Vector<Component*> components(components_);
    for (Component* component : components) component->onExit();
  }
  running_ = false;
}

void Node::cleanup() {
  // Counted before any work, so code reached from the steps below already sees the new number.
  ++cleanupCount_;
  stopAllActions();
  unscheduleAllCallbacks();
  if (sceneGraphListenerCount_ > 0) dispatcher().removeEventListenersForTarget(this);
  if (children_.empty()) return;
  Vector<Node*> children(getChildren());
  for (Node* child : children) {
    if (child->parent_ == this) child->cleanup();
  }
}

void Node::pause() {
  // usedActions_ and usedScheduler_ are set on first use and never cleared, so they mean "may have
  // entries", not "has entries now". A call for a node whose entries have since ended is possible;
  // a missed one is not.
  if (usedActions_) actionManager().pauseTarget(this);
  if (usedScheduler_ || frameUpdateRegistered_) scheduler().pauseTarget(this);
  if (sceneGraphListenerCount_ > 0) dispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
  if (usedActions_) actionManager().resumeTarget(this);
  if (usedScheduler_ || frameUpdateRegistered_) scheduler().resumeTarget(this);
  if (sceneGraphListenerCount_ > 0) dispatcher().resumeEventListenersForTarget(this);
}

// --- drawing ------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
  if (!visible_) return;
  AffineTransform world = parentTransform.concat(getNodeToParentTransform());
  sortAllChildren();
  const std::vector<Node*>& children = children_.data();
  const bool clips = isClippingChildren();
  // The clip encloses the node's own drawing as well as all its children, including those with
  // negative z. Push and pop use the same `clips` value, so they stay paired even if the answer of
  // isClippingChildren changes during the walk.
  if (clips) renderer.pushClip(*this, world);
  std::size_t i = 0;
  // Relies on the sort above: all negative z values come first, so a single index serves both
  // loops. Children at z -1, 0 and 2 give the order -1, this node, 0, 2.
  for (; i < children.size() && children[i]->localZOrder_ < 0; ++i) {
    children[i]->visit(renderer, world);
  }
  draw(renderer, world);
  for (; i < children.size(); ++i) children[i]->visit(renderer, world);
  if (clips) renderer.popClip(*this);
}

void Node::draw(Renderer& renderer, const AffineTransform& transform) {
  renderer.drawNode(*this, transform);
}

// --- transforms ---------------------------------------------------------------------------------

const AffineTransform& Node::getNodeToParentTransform() const {
  // Rebuilt only when read after a change. The rightmost factor applies to a point first. With
  // position (100, 50), scale 2, no rotation, size 40 x 20 and anchor (0.5, 0.5), the corner (0,
  // 0) moves to (-20, -10), scales to (-40, -20) and lands at (60, 30).
  if (transformDirty_) {
    AffineTransform t = AffineTransform::translation(position_.x, position_.y)
                            .concat(AffineTransform::rotation(rotation_))
                            .concat(AffineTransform::scale(scaleX_, scaleY_));
    if (!ignoreAnchorPointForPosition_) {
      Vec2 anchor = getAnchorPointInPoints();
      t = t.concat(AffineTransform::translation(-anchor.x, -anchor.y));
    }
    transform_ = t;
    transformDirty_ = false;
  }
  return transform_;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  for (const Node* p = parent_; p != nullptr; p = p->parent_) {
    // Climbing towards the root, each ancestor goes on the left so that it applies after
    // everything below it. Swapping the operands would give wrong results as soon as a node is
    // rotated or scaled.
    t = p->getNodeToParentTransform().concat(t);
  }
  return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  // The offset is taken in the node's own unscaled space, after the conversion. For a 40 x 20 node
  // with a centred anchor, the node-space point (30, 15) becomes (10, 5). The anchor counts here
  // even when the node ignores it for positioning.
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  return touch == nullptr ? Vec2::ZERO : convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
  return touch == nullptr ? Vec2::ZERO : convertToNodeSpaceAR(touch->getLocation());
}

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().applyToRect(
      Rect(0.f, 0.f, contentSize_.width, contentSize_.height));
}

// --- actions ------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (action == nullptr) {
    log("Node::runAction: the action is null");
    return nullptr;
  }
  usedActions_ = true;
  // The last argument adds the action paused when the node is not running; resume in onEnter then
  // starts it. The flag must be set before that, or pause and resume would pass over this node's
  // actions.
  actionManager().addAction(action, this, !running_);
  return action;
}

void Node::stopAction(Action* action) {
  // The target test keeps a node from stopping an action that runs on another node.
  if (action != nullptr && action->getTarget() == this) actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
  if (usedActions_) actionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
  if (usedActions_) actionManager().removeAllActionsByTag(tag, this);
}

void Node::stopAllActions() {
  if (usedActions_) actionManager().removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const {
  return usedActions_ ? actionManager().getActionByTag(tag, this) : nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
  return usedActions_ ? actionManager().getNumberOfRunningActionsInTarget(this) : 0;
}

// --- schedules ----------------------------------------------------------------------------------

void Node::scheduleUpdate() {
  // The node's own update and its components share one scheduler entry. This flag records only
  // that the node wants its update, and runFrameUpdate checks it each frame.
  updateScheduled_ = true;
  scheduleFrameUpdate();
}

void Node::unscheduleUpdate() {
  updateScheduled_ = false;
  unscheduleFrameUpdateIfUnused();
}

void Node::update(float /*delta*/) {}

void Node::scheduleFrameUpdate() {
  if (frameUpdateRegistered_) return;
  frameUpdateRegistered_ = true;
  // frameUpdateRegistered_ keeps this to one entry per node. The entry starts paused when the node
  // is not on stage.
  scheduler().scheduleUpdate(this, [this](float dt) { runFrameUpdate(dt); }, !running_);
}

void Node::unscheduleFrameUpdateIfUnused() {
  // The shared entry goes only when neither the node nor a component needs it. With one component
  // left, unscheduleUpdate stops update() but the frame calls go on.
  if (!frameUpdateRegistered_ || updateScheduled_ || !components_.empty()) return;
  frameUpdateRegistered_ = false;
  scheduler().unscheduleUpdate(this);
}

void Node::runFrameUpdate(float delta) {
  if (updateScheduled_) update(delta);
  // Index walk: a component may remove itself (or others) while updating.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* component = components_.at(i);
    if (component->isEnabled()) component->update(delta);
  }
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
  schedule(callback, 0.f, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval,
                    const std::string& key) {
  schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval,
                    unsigned int repeat, float delay, const std::string& key) {
  // Every keyed overload, scheduleOnce included, ends here, so this one line is enough to make
  // pause, resume, cleanup and the destructor take the scheduler into account.
  usedScheduler_ = true;
  scheduler().schedule(callback, this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay,
                        const std::string& key) {
  // A repeat of 0 means a single call, as the count is `repeat` + 1.
  schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
  if (usedScheduler_) scheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
  return usedScheduler_ && scheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
  if (!usedScheduler_ && !frameUpdateRegistered_) return;
  scheduler().unscheduleAllForTarget(this);
  // The call above dropped the per-frame entry too, so both flags must follow. If
  // frameUpdateRegistered_ stayed true, scheduleFrameUpdate would return early and components
  // would get no more updates.
  updateScheduled_ = false;
  frameUpdateRegistered_ = false;
  // Components keep their per-frame update; it stays paused until the node enters again.
  if (!components_.empty()) scheduleFrameUpdate();
}

// --- components ---------------------------------------------------------------------------------

bool Node::addComponent(Component* component) {
  if (component == nullptr) {
    log("Node::addComponent: the component is null");
    return false;
  }
  if (component->getOwner() != nullptr) {
    log("Node::addComponent: component \"%s\" already has an owner; remove it there first",
        component->getName().c_str());
    return false;
  }
  if (getComponent(component->getName()) != nullptr) {
    log("Node::addComponent: the node already has a component named \"%s\"",
        component->getName().c_str());
    return false;
  }
  components_.pushBack(component);
  // The owner is set before onAdd so the component can reach its node from the hook. On a running
  // node onEnter follows at once, because the node's own onEnter walk has already gone by.
  component->setOwner(this);
  component->onAdd();
  if (running_) component->onEnter();
  scheduleFrameUpdate();
  return true;
}

Component* Node::getComponent(const std::string& name) const {
  for (Component* component : components_) {
    if (component->getName() == name) return component;
  }
  return nullptr;
}

// An unknown name yields null, which the overload below answers with false.
bool Node::removeComponent(const std::string& name) { return removeComponent(getComponent(name)); }

bool Node::removeComponent(Component* component) {
  if (component == nullptr || component->getOwner() != this) return false;
  {
    const RefPtr<Component> keepAlive(component);  // through its hooks
    // Out of the list before the hooks run, so getComponent no longer finds it, while its owner
    // stays set until both hooks are done. Once the list is empty, the check at the end can drop
    // the per-frame entry.
    components_.eraseObject(component);
    if (running_) component->onExit();
    component->onRemove();
    component->setOwner(nullptr);
  }
  unscheduleFrameUpdateIfUnused();
  return true;
}

// Removes from the back until the list is empty, including components that an onRemove hook adds
// meanwhile. The loop ends because each listed component has this node as its owner, so each call
// takes one out.
void Node::removeAllComponents() {
  while (!components_.empty()) removeComponent(components_.back());
}

}  // namespace engine
