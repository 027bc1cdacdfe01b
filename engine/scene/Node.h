// The scene-graph node: properties, children, lifecycle, transforms, actions and schedules.
// Every visible thing on screen derives from it. Engine thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class Action;
class PhysicsBody;
class Renderer;
class Touch;

/// A node of the scene graph.
///
/// Children: a parent retains each child. Children order (for getChildren, tag and name lookup
/// and drawing) is by local z order, ties in order of arrival (a reorder counts as a new arrival).
/// Children with z < 0 are drawn before the node itself, the rest after it.
///
/// Lifecycle: onEnter / onEnterTransitionDidFinish / onExitTransitionDidStart / onExit / cleanup
/// are virtual hooks; an override must call the base. The base owns the walks over children.
/// A node that is not running keeps its actions, schedules and scene-graph listeners paused.
///
/// Transform: node-to-parent = translate(position) · rotate(rotation, clockwise degrees) ·
/// scale(scaleX, scaleY) · translate(-anchor × content size); the last term is dropped when the
/// node ignores its anchor point for position.
class Node : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;

  /// A plain node: anchor (0, 0), size 0 x 0. Never null.
  static Node* create();
  /// Two-step construction hook; subclasses call the base. Returns false to refuse.
  virtual bool init();

  // --- identity -------------------------------------------------------------------------------
  [[nodiscard]] int getTag() const { return tag_; }
  virtual void setTag(int tag) { tag_ = tag; }
  [[nodiscard]] const std::string& getName() const { return name_; }
  virtual void setName(const std::string& name) { name_ = name; }
  /// Opaque pointer for the owner's use; never dereferenced or freed by the engine.
  [[nodiscard]] void* getUserData() const { return userData_; }
  void setUserData(void* data) { userData_ = data; }
  /// Retained user object, released with the node or on replacement.
  [[nodiscard]] Ref* getUserObject() const { return userObject_; }
  void setUserObject(Ref* object);

  // --- geometry -------------------------------------------------------------------------------
  /// Position in the parent's space (points).
  [[nodiscard]] const Vec2& getPosition() const { return position_; }
  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  [[nodiscard]] float getPositionX() const { return position_.x; }
  [[nodiscard]] float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  /// Anchor as a fraction of the content size: (0, 0) bottom left, (1, 1) top right.
  [[nodiscard]] const Vec2& getAnchorPoint() const { return anchorPoint_; }
  virtual void setAnchorPoint(const Vec2& anchor);
  /// The anchor in points (anchor × content size).
  [[nodiscard]] Vec2 getAnchorPointInPoints() const;
  /// Content size in points (untransformed).
  [[nodiscard]] const Size& getContentSize() const { return contentSize_; }
  virtual void setContentSize(const Size& size);
  [[nodiscard]] bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
  virtual void setIgnoreAnchorPointForPosition(bool ignore);
  /// Uniform scale; when x and y differ, returns scaleX.
  [[nodiscard]] float getScale() const { return scaleX_; }
  void setScale(float scale) { setScale(scale, scale); }
  virtual void setScale(float scaleX, float scaleY);
  [[nodiscard]] float getScaleX() const { return scaleX_; }
  [[nodiscard]] float getScaleY() const { return scaleY_; }
  void setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
  void setScaleY(float scaleY) { setScale(scaleX_, scaleY); }
  /// Rotation in degrees, clockwise on screen; stored as given (not wrapped).
  [[nodiscard]] float getRotation() const { return rotation_; }
  virtual void setRotation(float degrees);

  // --- appearance -----------------------------------------------------------------------------
  [[nodiscard]] bool isVisible() const { return visible_; }
  virtual void setVisible(bool visible) { visible_ = visible; }
  /// Own opacity 0..255 (default 255).
  [[nodiscard]] uint8_t getOpacity() const { return realOpacity_; }
  virtual void setOpacity(uint8_t opacity);
  /// Opacity after the cascade from ancestors with cascading on: own × parent's displayed / 255.
  [[nodiscard]] uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
  [[nodiscard]] bool isCascadeOpacityEnabled() const { return cascadeOpacityEnabled_; }
  /// When on, this node's displayed opacity multiplies into its children's. Default off.
  virtual void setCascadeOpacityEnabled(bool enabled);
  /// Own colour (default white).
  [[nodiscard]] const Color3B& getColor() const { return realColor_; }
  virtual void setColor(const Color3B& color);
  [[nodiscard]] const Color3B& getDisplayedColor() const { return displayedColor_; }
  [[nodiscard]] bool isCascadeColorEnabled() const { return cascadeColorEnabled_; }
  virtual void setCascadeColorEnabled(bool enabled);
  /// Recomputes the displayed opacity from the parent's value and passes it on when cascading.
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);
  virtual void updateDisplayedColor(const Color3B& parentColor);

  // --- children -------------------------------------------------------------------------------
  /// Local z order (default 0). Changing it reorders the node among its siblings, as a new arrival.
  [[nodiscard]] int getLocalZOrder() const { return localZOrder_; }
  virtual void setLocalZOrder(int z);
  /// Adds `child` keeping its own z order and tag. Refused with a log line (nothing changes)
  /// when `child` is null, is this node or one of its ancestors, or already has a parent.
  /// A child added to a running node enters the stage at once.
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  virtual void addChild(Node* child, int localZOrder, const std::string& name);
  /// First child with `tag` in children order, or null.
  [[nodiscard]] Node* getChildByTag(int tag) const;
  /// First child named `name` in children order, or null.
  [[nodiscard]] Node* getChildByName(const std::string& name) const;
  template <typename T>
  [[nodiscard]] T getChildByTag(int tag) const {
    return dynamic_cast<T>(getChildByTag(tag));
  }
  template <typename T>
  [[nodiscard]] T getChildByName(const std::string& name) const {
    return dynamic_cast<T>(getChildByName(name));
  }
  /// Children in children order (see the class comment).
  [[nodiscard]] const Vector<Node*>& getChildren() const;
  [[nodiscard]] std::size_t getChildrenCount() const { return children_.size(); }
  [[nodiscard]] Node* getParent() const { return parent_; }
  /// Called by the engine; client code uses addChild/removeChild.
  virtual void setParent(Node* parent) { parent_ = parent; }
  /// Moves `child` to z order `localZOrder` as a new arrival. Ignored for a non-child.
  virtual void reorderChild(Node* child, int localZOrder);
  /// Removes `child` (ignored for a non-child): a running child exits, with `cleanup` it is then
  /// cleaned up, then released. Warning: the child may be destroyed by this call.
  virtual void removeChild(Node* child, bool cleanup = true);
  /// Removes the first child with `tag`; logs when there is none.
  virtual void removeChildByTag(int tag, bool cleanup = true);
  /// Removes the first child named `name`; logs when there is none.
  virtual void removeChildByName(const std::string& name, bool cleanup = true);
  virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  /// Warning: this node may be destroyed by the call when only its parent held it.
  virtual void removeFromParent() { removeFromParentAndCleanup(true); }
  virtual void removeFromParentAndCleanup(bool cleanup);

  // --- lifecycle ------------------------------------------------------------------------------
  /// Components enter, then children, then actions/schedules/listeners resume and the node is
  /// running.
  virtual void onEnter();
  /// After the scene transition that brought the node in has finished (at once without one).
  virtual void onEnterTransitionDidFinish();
  /// Before onExit when a transition takes the node off the stage (also on plain removal).
  virtual void onExitTransitionDidStart();
  /// Children exit, then actions/schedules/listeners pause, components exit, running cleared.
  virtual void onExit();
  /// Stops all actions, removes all schedules and scene-graph listeners, then cleans children.
  virtual void cleanup();
  /// How many times cleanup has run on this node. A holder that must let go of a node once it is
  /// cleaned up (a cleaned-up node is on its way out even while something still retains it)
  /// keeps the count it saw and compares.
  [[nodiscard]] unsigned int getCleanupCount() const { return cleanupCount_; }
  [[nodiscard]] bool isRunning() const { return running_; }
  /// Pauses this node's actions, schedules and scene-graph listeners (not its children's).
  virtual void pause();
  /// Resumes them.
  virtual void resume();

  // --- drawing --------------------------------------------------------------------------------
  /// Walks the subtree in drawing order, calling draw() on each visible node with its
  /// node-to-world transform. Invisible nodes are skipped with their subtrees.
  virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
  /// Hands the node to the renderer. Subclasses that draw override it.
  virtual void draw(Renderer& renderer, const AffineTransform& transform);
  /// Whether this node cuts its drawing and its subtree's to a clip (its stencil or its
  /// rectangle): visit then wraps them in the renderer's pushClip and popClip. Default false.
  [[nodiscard]] virtual bool isClippingChildren() const { return false; }

  // --- transforms and spaces ------------------------------------------------------------------
  [[nodiscard]] const AffineTransform& getNodeToParentTransform() const;
  [[nodiscard]] AffineTransform getParentToNodeTransform() const;
  /// Through every ancestor up to the root.
  [[nodiscard]] AffineTransform getNodeToWorldTransform() const;
  [[nodiscard]] AffineTransform getWorldToNodeTransform() const;
  /// A world (scene) point in this node's space.
  [[nodiscard]] Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  [[nodiscard]] Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  /// As above, measured from the anchor point instead of the bottom left.
  [[nodiscard]] Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  [[nodiscard]] Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  /// The touch location (GL coordinates) in this node's space.
  [[nodiscard]] Vec2 convertTouchToNodeSpace(const Touch* touch) const;
  [[nodiscard]] Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
  /// The content rectangle (0, 0, width, height) in the parent's space (axis-aligned bounds).
  [[nodiscard]] Rect getBoundingBox() const;

  // --- actions --------------------------------------------------------------------------------
  /// Runs `action` on this node (paused until the node is running) and returns it; null and a
  /// log line for a null action. An action already running is stopped first and restarted.
  Action* runAction(Action* action);
  void stopAction(Action* action);
  /// Stops the first action with `tag`.
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  void stopAllActions();
  /// First running action with `tag`, or null.
  [[nodiscard]] Action* getActionByTag(int tag) const;
  [[nodiscard]] std::size_t getNumberOfRunningActions() const;

  // --- schedules ------------------------------------------------------------------------------
  /// Calls update(dt) every frame, after actions and before keyed callbacks, in the order nodes
  /// were scheduled. A second call changes nothing.
  void scheduleUpdate();
  void unscheduleUpdate();
  [[nodiscard]] bool isUpdateScheduled() const { return updateScheduled_; }
  /// Per-frame hook; `delta` in seconds.
  virtual void update(float delta);
  /// Keyed callback: first call after `delay` seconds (after one `interval` when delay is 0),
  /// then every `interval` seconds (0: every frame), `repeat` + 1 calls in all (the default
  /// repeats forever). Scheduling a key that is already scheduled adds nothing and keeps the
  /// FIRST callback: only the interval, repeat and delay change (timing restarts from now), so
  /// a clock that schedules its tick again to change its pace keeps ticking the same code. To
  /// replace the callback, unschedule the key first. The callback receives the seconds since its
  /// previous call.
  void schedule(const std::function<void(float)>& callback, const std::string& key);
  void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
  void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                float delay, const std::string& key);
  /// One call after `delay` seconds (on a key already scheduled: its first callback, once).
  void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  [[nodiscard]] bool isScheduled(const std::string& key) const;
  /// Removes every keyed callback and the per-frame update of this node.
  void unscheduleAllCallbacks();

  // --- components -----------------------------------------------------------------------------
  /// Retains `component`, sets its owner and runs its onAdd (and onEnter when running). Refused
  /// (false, log line) for null, a component with an owner, or a second component of that name.
  bool addComponent(Component* component);
  /// The component named `name`, or null.
  [[nodiscard]] Component* getComponent(const std::string& name) const;
  /// Detaches and releases; false when there is none of that name.
  bool removeComponent(const std::string& name);
  bool removeComponent(Component* component);
  void removeAllComponents();
  [[nodiscard]] const Vector<Component*>& getComponents() const { return components_; }

  // --- physics --------------------------------------------------------------------------------
  /// The body that moves this node, or null. Retained; the previous body is released. A body
  /// moves one node: giving it to this node takes it from the node it had.
  [[nodiscard]] PhysicsBody* getPhysicsBody() const { return physicsBody_; }
  virtual void setPhysicsBody(PhysicsBody* body);

  // --- for the engine -------------------------------------------------------------------------
  /// Number of scene-graph listeners registered for this node (kept by the EventDispatcher).
  [[nodiscard]] int getSceneGraphListenerCount() const { return sceneGraphListenerCount_; }
  void setSceneGraphListenerCount(int count) { sceneGraphListenerCount_ = count; }
  /// Sorts children into children order if a change left them unsorted.
  void sortAllChildren() const;

 protected:
  Node();
  ~Node() override;

 private:
  void addChildUnchecked(Node* child, int localZOrder, int tag, const std::string& name,
                         bool setTagAndName);
  bool checkNewChild(const Node* child) const;
  void detachChild(Node* child, bool cleanup);
  void setTransformDirty() { transformDirty_ = true; }
  void scheduleFrameUpdate();
  void unscheduleFrameUpdateIfUnused();
  void runFrameUpdate(float delta);

  // Identity and appearance.
  int tag_ = INVALID_TAG;
  std::string name_;
  void* userData_ = nullptr;
  RefPtr<Ref> userObject_;
  bool visible_ = true;
  uint8_t realOpacity_ = 255;
  uint8_t displayedOpacity_ = 255;
  bool cascadeOpacityEnabled_ = false;
  Color3B realColor_ = Color3B::WHITE;
  Color3B displayedColor_ = Color3B::WHITE;
  bool cascadeColorEnabled_ = false;

  // Geometry; the transform is derived behind a dirty flag.
  Vec2 position_;
  Vec2 anchorPoint_;
  Size contentSize_;
  float scaleX_ = 1.f;
  float scaleY_ = 1.f;
  float rotation_ = 0.f;
  bool ignoreAnchorPointForPosition_ = false;
  mutable AffineTransform transform_;
  mutable bool transformDirty_ = true;

  // Tree.
  Node* parent_ = nullptr;  // not retained: the parent holds the child
  mutable Vector<Node*> children_;
  mutable bool childrenDirty_ = false;  // children_ needs sorting into children order
  int localZOrder_ = 0;
  uint64_t orderOfArrival_ = 0;  // set by the parent on add and reorder
  uint64_t nextArrival_ = 1;     // next arrival number handed to a child

  // Lifecycle and time.
  bool running_ = false;
  bool transitionFinished_ = false;
  bool updateScheduled_ = false;     // scheduleUpdate() is in effect
  bool frameUpdateRegistered_ = false;  // a per-frame scheduler entry exists for this node
  bool usedScheduler_ = false;       // keyed callbacks were scheduled at some point
  bool usedActions_ = false;         // actions were run at some point

  Vector<Component*> components_;
  RefPtr<PhysicsBody> physicsBody_;
  int sceneGraphListenerCount_ = 0;
  unsigned int cleanupCount_ = 0;  // beside the int above: no padding added to every node
};

}  // namespace engine
