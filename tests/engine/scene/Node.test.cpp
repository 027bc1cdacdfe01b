// Node: defaults, child order and lookup, refusals, lifecycle order, pausing off stage, cleanup,
// transforms and spaces, cascading colour and opacity.
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineTest.h"
#include "tests/engine/support/SceneProbes.h"

namespace engine::testing {
namespace {

// Exercises engine::Node through its public interface, on detached nodes for ordering, transforms
// and colour, and on a running scene for lifecycle hooks, actions, schedules and touches. A test
// builds its own small tree and compares it with literal expected values, in several places
// through a table of cases whose label is printed on failure. Tests that need a stage call
// stage(), put their nodes on it, drive time with step() or advance() from the base fixture, and
// then read positions, counters or a journal of recorded hooks.
class NodeTest : public EngineTest {
 protected:
  // Creates and runs the scene on the first call and returns the same one afterwards, so a test
  // can use it as a plain accessor. Make that first call before creating nodes that nothing
  // retains yet.
  Scene* stage() {
    if (scene_ == nullptr) {
      scene_ = Scene::create();
      runScene(scene_);
    }
    return scene_;
  }
  // Copies the child names in the order getChildren() yields them, so an expected order can be
  // written as a list of strings. The parent must not be null.
  static std::vector<std::string> namesOf(const Node* parent) {
    std::vector<std::string> names;
    for (Node* child : parent->getChildren()) names.push_back(child->getName());
    return names;
  }
  // Sets z and tag on the node itself, before any addChild(), so the one-argument form has values
  // of its own to keep. The node is not retained here: give it a parent or a retain() before the
  // next frame.
  static Node* named(const std::string& name, int z = 0, int tag = Node::INVALID_TAG) {
    Node* node = Node::create();
    node->setName(name);
    node->setLocalZOrder(z);
    node->setTag(tag);
    return node;
  }

  // Null means no stage has been run yet. The fixture is built anew for each test, so no scene
  // carries over.
  Scene* scene_ = nullptr;
};

// --- defaults -----------------------------------------------------------------------------------

TEST_F(NodeTest, PlainNodeDefaults) {
  Node* node = Node::create();
  // The literal -1 pins the number itself; comparing with INVALID_TAG would let a changed constant
  // pass.
  EXPECT_EQ(node->getTag(), -1);
  EXPECT_EQ(node->getName(), "");
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(node->getLocalZOrder(), 0);
  EXPECT_EQ(node->getScaleX(), 1.f);
  EXPECT_EQ(node->getScaleY(), 1.f);
  EXPECT_EQ(node->getRotation(), 0.f);
  EXPECT_EQ(node->getPosition(), Vec2(0, 0));
  EXPECT_EQ(node->getAnchorPoint(), Vec2(0, 0));
  EXPECT_EQ(node->getContentSize(), Size(0, 0));
  EXPECT_EQ(node->getOpacity(), 255);
  // With this flag and the colour one off, a parent's opacity and colour stay out of its children
  // until a caller switches them on.
  EXPECT_FALSE(node->isCascadeOpacityEnabled());
  EXPECT_EQ(node->getColor(), Color3B::WHITE);
  EXPECT_FALSE(node->isCascadeColorEnabled());
  EXPECT_EQ(node->getUserData(), nullptr);
  EXPECT_FALSE(node->isIgnoreAnchorPointForPosition());
  EXPECT_EQ(node->getParent(), nullptr);
  EXPECT_EQ(node->getChildrenCount(), 0u);
  EXPECT_FALSE(node->isRunning());
  EXPECT_EQ(node->getPhysicsBody(), nullptr);
}

TEST_F(NodeTest, SceneAndLayerTakeTheWindowSizeAndIgnoreTheirAnchor) {
  // Set before the two create() calls, so the size they pick up is 800 x 480 and not whatever the
  // fixture starts with.
  setDesignResolution(800, 480, ResolutionPolicy::SHOW_ALL);
  Scene* scene = Scene::create();
  Layer* layer = Layer::create();
  // The casts give the braced list a single element type; a Scene* next to a Layer* would not
  // deduce one.
  for (Node* node : {static_cast<Node*>(scene), static_cast<Node*>(layer)}) {
    EXPECT_EQ(node->getContentSize(), Size(800, 480));
    EXPECT_TRUE(node->isIgnoreAnchorPointForPosition());
    // Ignoring the anchor: the bounding box starts at the position.
    node->setPosition(10, 20);
    EXPECT_EQ(node->getBoundingBox(), Rect(10, 20, 800, 480));
  }
}

// --- children -----------------------------------------------------------------------------------

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival) {
  Node* parent = Node::create();
  // "b" arrives second but has the lowest z, so it comes first; "a" and "c" tie at 0 and keep
  // their order of arrival.
  parent->addChild(named("a"), 0);
  parent->addChild(named("b"), -1);
  parent->addChild(named("c"), 0);
  parent->addChild(named("d"), 1);
  EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"b", "a", "c", "d"}));
  // A reorder is a new arrival: "a" goes behind "c" among the z = 0 children.
  parent->reorderChild(parent->getChildByName("a"), 0);
  EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"b", "c", "a", "d"}));
  // Changing z on an attached child must be enough to move it, without reorderChild(): -2 is below
  // b's -1, so "d" goes from last to first.
  parent->getChildByName("d")->setLocalZOrder(-2);
  EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"d", "b", "c", "a"}));
}

TEST_F(NodeTest, AddChildFormsKeepOrOverrideZTagAndName) {
  // The values expected after the call. Where one equals the child's starting value, that overload
  // must have left it alone.
  struct Case {
    // Serves as failure message and as the key that picks the overload below. It must match one of
    // the conditions exactly, or no addChild() runs and the parent check fails.
    const char* form;
    int expectedZ;
    int expectedTag;
    const char* expectedName;
  };
  // The child starts with z 5, tag 7, name "own".
  const Case cases[] = {
      {"addChild(child)", 5, 7, "own"},
      {"addChild(child, 3)", 3, 7, "own"},
      {"addChild(child, 2, 9)", 2, 9, "own"},
      {"addChild(child, 1, name)", 1, 7, "given"},
  };
  for (const Case& c : cases) {
    Node* parent = Node::create();
    Node* child = named("own", 5, 7);
    // Copied into a std::string so that == compares characters and not pointers.
    const std::string form = c.form;
    if (form == "addChild(child)") parent->addChild(child);
    if (form == "addChild(child, 3)") parent->addChild(child, 3);
    if (form == "addChild(child, 2, 9)") parent->addChild(child, 2, 9);
    if (form == "addChild(child, 1, name)") parent->addChild(child, 1, "given");
    EXPECT_EQ(child->getParent(), parent) << c.form;
    EXPECT_EQ(child->getLocalZOrder(), c.expectedZ) << c.form;
    EXPECT_EQ(child->getTag(), c.expectedTag) << c.form;
    EXPECT_EQ(child->getName(), c.expectedName) << c.form;
  }
}

TEST_F(NodeTest, LookupReturnsTheFirstMatchInChildrenOrder) {
  Node* parent = Node::create();
  // Two nodes share tag 5 and two share the name "late", so a lookup has to choose. For tag 5 the
  // first arrival and the lowest z differ, and the lowest z must win.
  parent->addChild(named("late", 1, 5));
  parent->addChild(named("early", 0, 5));  // lower z: earlier in children order
  parent->addChild(named("late", 2, 6));
  EXPECT_EQ(parent->getChildByTag(5)->getName(), "early");
  EXPECT_EQ(parent->getChildByName("late")->getTag(), 5);
  EXPECT_EQ(parent->getChildByTag(42), nullptr);
  EXPECT_EQ(parent->getChildByName("none"), nullptr);
}

TEST_F(NodeTest, AChildIsRetainedByItsParentAndReleasedOnRemoval) {
  bool destroyed = false;
  Node* parent = Node::create();
  // Without this reference the drain in step() would free the parent and take the child with it.
  // The release() at the end gives it back.
  parent->retain();
  Node* child = Node::create();
  // The flag object hangs on the child as its user object, so the child's end can be seen without
  // touching the child itself.
  child->setUserObject(DestructionFlag::create(&destroyed));
  parent->addChild(child);
  step();  // drains the pool: only the parent holds the child now
  // The one reference left is the parent's. Once removeChild() drops it the child pointer dangles,
  // so from there on only the flag is read.
  EXPECT_EQ(child->getReferenceCount(), 1u);
  EXPECT_FALSE(destroyed);
  parent->removeChild(child);
  EXPECT_TRUE(destroyed);
  parent->release();
}

TEST_F(NodeTest, RefusedAddChildLogsOnceAndChangesNothing) {
  Node* parent = Node::create();
  Node* grandChild = Node::create();
  Node* other = Node::create();
  // Builds the chain parent > other > grandChild, which supplies both a child that already has a
  // parent and an ancestor to misuse.
  parent->addChild(other);
  other->addChild(grandChild);
  struct Case {
    const char* what;
    Node* into;
    Node* child;
  };
  // The ancestor case needs a check of its own: parent has no parent, so a test for an existing
  // parent would let it through, and accepting it would close the chain into a loop.
  const Case cases[] = {
      {"null child", parent, nullptr},
      {"itself", parent, parent},
      {"child with a parent", parent, grandChild},
      {"an ancestor", grandChild, parent},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so a count of one means that this refusal wrote exactly one line.
    clearLog();
    c.into->addChild(c.child, 3, 4);
    EXPECT_EQ(logLines().size(), 1u) << c.what;
    EXPECT_TRUE(logContains("Node::addChild")) << c.what;
    EXPECT_EQ(parent->getChildrenCount(), 1u) << c.what;
    EXPECT_EQ(grandChild->getParent(), other) << c.what;
    EXPECT_EQ(grandChild->getChildrenCount(), 0u) << c.what;
  }
  // After four refusals the parent must still accept a valid child, so none of them may leave it
  // blocked.
  Node* good = Node::create();
  parent->addChild(good);
  EXPECT_EQ(good->getParent(), parent);
}

TEST_F(NodeTest, RemoveByTagOrNameLogsAMiss) {
  Node* parent = Node::create();
  parent->addChild(named("x", 0, 3));
  // The only child has tag 3 and name "x", so this call and the next both miss: two log lines in
  // total, and the child stays.
  parent->removeChildByTag(99);
  parent->removeChildByName("y");
  EXPECT_EQ(logCount("no child"), 2u);
  EXPECT_EQ(parent->getChildrenCount(), 1u);
  parent->removeChildByTag(3);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// --- lifecycle ----------------------------------------------------------------------------------

TEST_F(NodeTest, EnterExitAndCleanupWalkTheTreeInOrder) {
  stage();  // running before the nodes below are made: the first frame drains the pool
  std::vector<std::string> journal;
  // The tree is A > (B > D, C). D sits below the first child, so a depth-first walk (A, B, D, C)
  // can be told from one that goes level by level (A, B, C, D).
  RecordingNode* a = RecordingNode::create("A", &journal);
  RecordingNode* b = RecordingNode::create("B", &journal);
  RecordingNode* c = RecordingNode::create("C", &journal);
  RecordingNode* d = RecordingNode::create("D", &journal);
  a->addChild(b);
  a->addChild(c);
  b->addChild(d);
  stage()->addChild(a);
  // Children enter before their parent finishes entering; then, with no transition running,
  // the transition-finished hook follows at once.
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "enter> A", "enter> B", "enter> D", "enter< D", "enter< B", "enter> C",
                         "enter< C", "enter< A", "entered> A", "entered> B", "entered> D",
                         "entered> C"}));
  EXPECT_TRUE(a->isRunning() && b->isRunning() && c->isRunning() && d->isRunning());

  journal.clear();
  // Holds the subtree across its removal, since the isRunning() checks below still read all four
  // nodes.
  a->retain();
  stage()->removeChild(a, true);
  // Three complete passes follow one another: leaving, then exit, then cleanup. No node is cleaned
  // up while another one in the subtree has yet to exit. Within exit and cleanup, a node's ">"
  // line comes before those of its children and its "<" line after them.
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "leaving> A", "leaving> B", "leaving> D", "leaving> C", "exit> A",
                         "exit> B", "exit> D", "exit< D", "exit< B", "exit> C", "exit< C",
                         "exit< A", "cleanup> A", "cleanup> B", "cleanup> D", "cleanup< D",
                         "cleanup< B", "cleanup> C", "cleanup< C", "cleanup< A"}));
  EXPECT_FALSE(a->isRunning() || b->isRunning() || c->isRunning() || d->isRunning());
  a->release();
}

TEST_F(NodeTest, ChildrenBuiltAfterTheBaseOnEnterAlsoEnter) {
  stage();  // running before the nodes below are made: the first frame drains the pool
  class Builder : public Node {
   public:
    static Builder* create() {
      auto* node = new Builder();
      return autoreleaseIfInitialised(node, node->init());
    }
    void onEnter() override {
      // The base call has already walked the children when the new one is added, so addChild()
      // itself must enter a child that joins a running parent.
      Node::onEnter();
      built = Node::create();
      addChild(built);
    }
    // Filled in only by onEnter(), so a non-null value also shows that the hook ran; the ASSERT
    // below guards the dereference after it.
    Node* built = nullptr;
  };
  Builder* builder = Builder::create();
  stage()->addChild(builder);
  ASSERT_NE(builder->built, nullptr);
  EXPECT_TRUE(builder->built->isRunning());
}

TEST_F(NodeTest, OffStageNodesKeepActionsAndSchedulesPaused) {
  stage();  // running before the nodes below are made: the first frame drains the pool
  Node* node = Node::create();
  int calls = 0;
  node->runAction(MoveBy::create(1.f, Vec2(60, 0)));  // 1 point per 1/60 s frame
  node->schedule([&calls](float) { ++calls; }, "count");
  // The node has no parent during the first five frames and again after the removal below, so the
  // test needs a reference of its own.
  node->retain();
  advance(5.f / 60.f);
  EXPECT_EQ(node->getPositionX(), 0.f);
  EXPECT_EQ(calls, 0);

  stage()->addChild(node);
  advance(3.f / 60.f);
  // Three frames on stage give 3 points. Had the five frames before counted as well, it would be
  // 8.
  EXPECT_NEAR(node->getPositionX(), 3.f, 1e-4);
  EXPECT_EQ(calls, 3);

  node->removeFromParentAndCleanup(false);  // off stage, not cleaned: paused, progress kept
  advance(5.f / 60.f);
  EXPECT_NEAR(node->getPositionX(), 3.f, 1e-4);
  EXPECT_EQ(calls, 3);

  stage()->addChild(node);
  advance(2.f / 60.f);
  // Two more frames lead from 3 to 5. Had the five frames off stage counted, the position would be
  // 10.
  EXPECT_NEAR(node->getPositionX(), 5.f, 1e-4);
  EXPECT_EQ(calls, 5);
  node->release();
}

TEST_F(NodeTest, ADescendantMovedWithoutCleanupKeepsItsSchedule) {
  stage();
  Node* holder = Node::create();
  stage()->addChild(holder);
  // The label sits one level below the node that is moved, so pausing and resuming must reach
  // descendants and not just the removed child.
  Node* cell = Node::create();
  Node* label = Node::create();
  cell->addChild(label);
  holder->addChild(cell);
  int ticks = 0;
  label->schedule([&ticks](float) { ++ticks; }, "tick");
  step();
  EXPECT_EQ(ticks, 1);
  // removeChild() drops the holder's reference; this one keeps the cell alive until it is added
  // back.
  cell->retain();
  holder->removeChild(cell, false);  // leaves and comes back within one frame
  holder->addChild(cell);
  cell->release();
  step();
  // One more frame, one more tick. A total of 1 would mean that the label stayed paused or lost
  // its schedule, and 3 that it was called twice in the frame.
  EXPECT_EQ(ticks, 2);
}

TEST_F(NodeTest, CleanupStopsActionsSchedulesAndListeners) {
  stage();  // running before the nodes below are made: the first frame drains the pool
  struct Case {
    bool cleanup;
    std::size_t actionsAfter;
    bool scheduledAfter;
    int tapsAfter;
  };
  // The same steps run with a single flag flipped: with cleanup nothing survives, without it the
  // action, the schedule and the listener all do.
  const Case cases[] = {{true, 0, false, 0}, {false, 1, true, 1}};
  for (const Case& c : cases) {
    Node* node = Node::create();
    node->setContentSize(Size(100, 100));
    int taps = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&taps](Touch*, Event*) {
      ++taps;
      return true;
    };
    // Scene graph priority ties the listener to the node, which is why cleaning up the node is
    // expected to drop it.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          node);
    // Ten seconds far outlast the test, so a count of 0 must come from the cleanup and not from
    // the action finishing.
    node->runAction(DelayTime::create(10.f));
    node->schedule([](float) {}, "k");
    Node* child = Node::create();
    node->addChild(child);
    // The node must outlive its removal, because it is inspected and then added a second time.
    node->retain();
    stage()->addChild(node);
    node->removeFromParentAndCleanup(c.cleanup);
    // Counted on the node and on what lies below it.
    EXPECT_EQ(node->getCleanupCount(), c.cleanup ? 1u : 0u) << c.cleanup;
    EXPECT_EQ(child->getCleanupCount(), c.cleanup ? 1u : 0u) << c.cleanup;
    EXPECT_EQ(node->getNumberOfRunningActions(), c.actionsAfter) << c.cleanup;
    EXPECT_EQ(node->isScheduled("k"), c.scheduledAfter) << c.cleanup;
    stage()->addChild(node);  // back on stage: only what survived resumes
    tap(Vec2(50, 50));
    EXPECT_EQ(taps, c.tapsAfter) << c.cleanup;
    // Clears the stage for the next case, so that the node of one case cannot answer the tap of
    // the other.
    node->removeFromParent();
    node->release();
  }
}

TEST_F(NodeTest, RemoveAllChildrenExitsEachRunningChild) {
  stage();  // running before the nodes below are made: the first frame drains the pool
  std::vector<std::string> journal;
  Node* parent = Node::create();
  parent->addChild(RecordingNode::create("x", &journal));
  parent->addChild(RecordingNode::create("y", &journal));
  stage()->addChild(parent);
  // Drops the lines written on entering, so only what the removal writes is compared.
  journal.clear();
  parent->removeAllChildrenWithCleanup(false);
  // Children go one at a time: "x" has left and exited before "y" starts leaving, unlike the
  // passes over a whole subtree when one child is removed. The false argument explains why no
  // cleanup lines appear.
  EXPECT_EQ(journal, (std::vector<std::string>{"leaving> x", "exit> x", "exit< x", "leaving> y",
                                               "exit> y", "exit< y"}));
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// --- transforms ---------------------------------------------------------------------------------

TEST_F(NodeTest, BoundingBoxIsTheContentRectInTheParentsSpace) {
  struct Case {
    const char* what;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Rect expected;
  };
  // "anchor ignored" repeats "centred anchor" with only the flag changed: the origin stays at the
  // position (100, 100) instead of moving to (75, 90).
  const Case cases[] = {
      {"plain", {10, 20}, {0, 0}, {30, 40}, 1, 1, 0, false, {10, 20, 30, 40}},
      // anchor (0.5, 0.5) of 50 x 20 at (100, 100): origin (100 - 25, 100 - 10)
      {"centred anchor", {100, 100}, {0.5f, 0.5f}, {50, 20}, 1, 1, 0, false, {75, 90, 50, 20}},
      {"scaled", {0, 0}, {0, 0}, {10, 10}, 2, 3, 0, false, {0, 0, 20, 30}},
      // 40 x 20 centred, scaled by 2: (-40..40, -20..20); turned 90° clockwise (x, y) -> (y, -x):
      // (-20..20, -40..40); moved to (100, 50): (80, 10, 40, 80).
      {"rotated", {100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 2, 90, false, {80, 10, 40, 80}},
      {"anchor ignored", {100, 100}, {0.5f, 0.5f}, {50, 20}, 1, 1, 0, true, {100, 100, 50, 20}},
  };
  for (const Case& c : cases) {
    Node* node = Node::create();
    node->setPosition(c.position);
    node->setAnchorPoint(c.anchor);
    node->setContentSize(c.size);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    Rect box = node->getBoundingBox();
    // The tolerance absorbs the rounding that sine and cosine bring into the rotated case.
    EXPECT_NEAR(box.origin.x, c.expected.origin.x, 1e-3) << c.what;
    EXPECT_NEAR(box.origin.y, c.expected.origin.y, 1e-3) << c.what;
    EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3) << c.what;
    EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3) << c.what;
  }
}

TEST_F(NodeTest, SpaceConversionsUseTheWholeParentChain) {
  Node* parent = Node::create();
  // The offsets differ per axis, so swapped coordinates would show. The scale of 2 must act on the
  // child's own position as well as on the point.
  parent->setPosition(100, 200);
  parent->setScale(2.f);
  Node* child = Node::create();
  child->setPosition(10, 10);
  child->setContentSize(Size(20, 20));
  parent->addChild(child);
  // Local (5, 5) -> parent space (15, 15) -> world (100 + 2·15, 200 + 2·15) = (130, 230).
  EXPECT_EQ(child->convertToWorldSpace(Vec2(5, 5)), Vec2(130, 230));
  // The inverse undoes the parent first: (130 - 100) / 2 = 15 and (230 - 200) / 2 = 15, then less
  // the child's 10 gives (5, 5).
  EXPECT_EQ(child->convertToNodeSpace(Vec2(130, 230)), Vec2(5, 5));
  // Anchor-relative: with anchor (0.5, 0.5) the anchor is local (10, 10) but the child moves by
  // -10: local AR (0, 0) = local (10, 10) -> parent (10 - 10 + 10, ...) = (10, 10) -> (120, 220).
  child->setAnchorPoint(Vec2(0.5f, 0.5f));
  EXPECT_EQ(child->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(120, 220));
  EXPECT_EQ(child->convertToNodeSpaceAR(Vec2(120, 220)), Vec2(0, 0));
}

TEST_F(NodeTest, RotationIsClockwiseOnScreen) {
  Node* node = Node::create();
  node->setRotation(90.f);
  // With y up, turning the x axis clockwise by 90 degrees points it down.
  Vec2 p = node->convertToWorldSpace(Vec2(1, 0));
  // 90 degrees has no exact value in radians, so the cosine comes out close to 0 rather than equal
  // to it.
  EXPECT_NEAR(p.x, 0.f, 1e-6);
  EXPECT_NEAR(p.y, -1.f, 1e-6);
}

TEST_F(NodeTest, TouchConversionUsesTheTouchLocation) {
  stage();  // running before the nodes below are made: the first frame drains the pool
  Node* node = Node::create();
  node->setPosition(100, 50);
  node->setContentSize(Size(40, 40));
  Vec2 local;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&local, node](Touch* touch, Event*) {
    // Converted inside the callback, where the touch is at hand, and copied out for the check
    // after tap().
    local = node->convertTouchToNodeSpace(touch);
    return false;
  };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                        node);
  stage()->addChild(node);
  tap(Vec2(110, 80));
  // (110 - 100, 80 - 50): only the node's own position is taken off, as the stage adds no offset.
  EXPECT_EQ(local, Vec2(10, 30));
}

// --- colour and opacity -------------------------------------------------------------------------

TEST_F(NodeTest, CascadingMultipliesOpacityAndColourIntoChildren) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  parent->setOpacity(128);
  child->setOpacity(128);
  parent->setColor(Color3B{255, 128, 0});
  child->setColor(Color3B{128, 255, 255});
  EXPECT_EQ(child->getDisplayedOpacity(), 128);  // cascading is off by default
  EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 255, 255}));

  // Switching the flag on must by itself refresh a child that is already attached; no setter is
  // called on the child after this.
  parent->setCascadeOpacityEnabled(true);
  parent->setCascadeColorEnabled(true);
  EXPECT_EQ(child->getDisplayedOpacity(), 64);  // 128 · 128 / 255 = 64.25
  // Per channel: red 255 · 128 / 255 = 128, green 128 · 255 / 255 = 128, blue 0 · 255 / 255 = 0.
  EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 128, 0}));
  EXPECT_EQ(child->getOpacity(), 128);  // its own value is untouched

  parent->setOpacity(255);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
  // The flag goes off before the parent turns fully transparent, so the child must stay at 128;
  // still cascading, it would show 0.
  parent->setCascadeOpacityEnabled(false);
  parent->setOpacity(0);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

// --- drawing order ------------------------------------------------------------------------------

TEST_F(NodeTest, VisitDrawsNegativeZChildrenFirstAndSkipsHiddenSubtrees) {
  // Records names in place of drawing, so the visiting order can be compared as a list; the
  // transform is ignored. The list belongs to the test and must outlive the renderer.
  class NameRecorder : public Renderer {
   public:
    explicit NameRecorder(std::vector<std::string>* names) : names_(names) {}
    void drawNode(Node& node, const AffineTransform&) override { names_->push_back(node.getName()); }

   private:
    std::vector<std::string>* names_;
  };
  std::vector<std::string> drawn;
  Node* root = named("root");
  Node* back = named("back", -1);
  Node* front = named("front", 1);
  Node* hidden = named("hidden", 0);
  hidden->setVisible(false);
  // This child is itself visible, so its absence from the result shows that a hidden node takes
  // its whole subtree with it.
  hidden->addChild(named("under-hidden"));
  // z ranks a node only against its siblings and its parent: -5 puts this one ahead of "back",
  // which has nothing to do with root's other children.
  back->addChild(named("back-child", -5));
  // Added out of z order on purpose: "front" arrives before "back" yet must be drawn after it.
  root->addChild(front);
  root->addChild(hidden);
  root->addChild(back);
  root->addChild(named("tie-later", 1));
  NameRecorder renderer(&drawn);
  // The visit starts straight at the root, so drawing needs no running scene.
  root->visit(renderer, AffineTransform::IDENTITY);
  // Children with negative z come before their parent and the others after it, which puts "root"
  // in the middle. "tie-later" shares z 1 with "front" and follows it by arrival.
  EXPECT_EQ(drawn, (std::vector<std::string>{"back-child", "back", "root", "front", "tie-later"}));
}

}  // namespace
}  // namespace engine::testing
