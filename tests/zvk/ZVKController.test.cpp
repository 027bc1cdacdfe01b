// Controllers created from layout files: one object per listed node, the reader and the user
// data they see on entering, entering and leaving with their owner, and their lifetime.
#include "zvk/ZVKController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "zvk/ZVKDirector.h"
#include "ZvkDirectorTestSupport.h"

namespace {

using zvk::ZVKDirector;
using zvk::testing::controllerEvents;
using zvk::testing::RecordingController;
using Events = std::vector<std::string>;

// Adds nothing to DirectorTest; it gives these tests a suite name of their own.
class ZVKControllerTest : public zvk::testing::DirectorTest {};

TEST_F(ZVKControllerTest, TheRootsControllerSeesItsReaderAndTheUserDataOnEntering) {
  writeResource("panel.zvk", R"(<Node name="panel"><Component name="RecordingController"/>)"
                             R"(<Node name="label"/></Node>)");
  int marker = 0;
  engine::Node* root = ZVKDirector::load(nullptr, "panel.zvk", &marker);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getUserData(), &marker);
  // Loading creates the controller but does not enter it. The enter event waits until the node is
  // part of a running scene.
  EXPECT_EQ(controllerEvents(), Events{"create"});

  auto* controller = dynamic_cast<RecordingController*>(root->getComponent("RecordingController"));
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->getOwner(), root);
  ASSERT_NE(controller->getReader(), nullptr);
  // The component's name is the one given in the layout, which is why getComponent finds it by
  // that name.
  EXPECT_EQ(controller->getName(), "RecordingController");
  // The node holds the only reference: the loader dropped its own after attaching.
  EXPECT_EQ(controller->getReferenceCount(), 1u);

  engine::Scene* scene = engine::Scene::create();
  scene->addChild(root);
  // Running the scene is what makes the root, and with it the controller, enter.
  runScene(scene);
  EXPECT_EQ(controllerEvents(), (Events{"create", "enter panel"}));
  // The controller noted this pointer while entering, so the loader must have set the user data on
  // the root before that point.
  EXPECT_EQ(controller->m_pSeenUserData, &marker);
  ASSERT_NE(controller->m_pSeenLabel, nullptr);
  // The label seen on entering and the one the reader gives for its name must be the same object,
  // not a second copy.
  EXPECT_EQ(controller->m_pSeenLabel, controller->getReader()->getRef("label"));
  EXPECT_EQ(dynamic_cast<engine::Node*>(controller->m_pSeenLabel)->getParent(), root);

  // Removal with cleanup gives the exit event. The controller is destroyed once the last reference
  // to its node goes, so after the step neither pointer may be used and only the event list is
  // checked.
  root->removeFromParentAndCleanup(true);
  step();  // the pool lets go of what the load made
  EXPECT_EQ(controllerEvents(), (Events{"create", "enter panel", "exit panel", "destroy"}));
}

TEST_F(ZVKControllerTest, EachListedNodeGetsItsOwnControllerInDocumentOrder) {
  // The root lists no component while both children list the same one, so a controller put on the
  // wrong node would show.
  writeResource("bar.zvk", R"(<Node name="bar">)"
                           R"(<Node name="left"><Component name="RecordingController"/></Node>)"
                           R"(<Node name="right"><Component name="RecordingController"/></Node>)"
                           R"(</Node>)");
  engine::Node* root = ZVKDirector::load(nullptr, "bar.zvk", nullptr);
  ASSERT_NE(root, nullptr);
  engine::Node* left = root->getChildByName("left");
  engine::Node* right = root->getChildByName("right");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  engine::Component* onLeft = left->getComponent("RecordingController");
  engine::Component* onRight = right->getComponent("RecordingController");
  ASSERT_NE(onLeft, nullptr);
  ASSERT_NE(onRight, nullptr);
  // The same class name on two nodes gives two objects, each owned by the node that lists it.
  EXPECT_NE(onLeft, onRight);
  EXPECT_EQ(onLeft->getOwner(), left);
  EXPECT_EQ(onRight->getOwner(), right);
  // A component is looked up on the node itself, not in its children, so the root has none.
  EXPECT_EQ(root->getComponent("RecordingController"), nullptr);

  engine::Scene* scene = engine::Scene::create();
  scene->addChild(root);
  runScene(scene);
  // Both create events come before the first enter event, because the whole layout is loaded
  // before the scene runs. Within each pair the order is that of the document, left before right.
  EXPECT_EQ(controllerEvents(), (Events{"create", "create", "enter left", "enter right"}));
}

TEST_F(ZVKControllerTest, AnUnregisteredNameIsLoggedAndTheLayoutStillLoads) {
  // The unknown name stands first on purpose: the registered one after it shows that loading goes
  // on past the failure.
  writeResource("odd.zvk", R"(<Node name="odd"><Component name="NoSuchController"/>)"
                           R"(<Component name="RecordingController"/></Node>)");
  engine::Node* root = ZVKDirector::load(nullptr, "odd.zvk", nullptr);
  ASSERT_NE(root, nullptr);
  // The trailing space is part of the expected text.
  EXPECT_EQ(logCount("can't find component NoSuchController "), 1u);
  // The attempt is logged as well, although it makes no component.
  EXPECT_EQ(logCount("create component NoSuchController"), 1u);
  EXPECT_EQ(root->getComponent("NoSuchController"), nullptr);
  EXPECT_NE(root->getComponent("RecordingController"), nullptr);
}

TEST_F(ZVKControllerTest, AMissingFileLogsBothLinesAndCreatesNothing) {
  EXPECT_EQ(ZVKDirector::load(nullptr, "absent.zvk", nullptr), nullptr);
  // One copy of the lines is kept, so both iterators below point into the same vector and can be
  // compared for order.
  const std::vector<std::string> lines = logLines();
  // std::find compares whole lines, so the trailing space has to match exactly.
  auto loadLine = std::find(lines.begin(), lines.end(), "load file absent.zvk ");
  auto missLine = std::find(lines.begin(), lines.end(), "can't find zvk file absent.zvk ");
  ASSERT_NE(loadLine, lines.end());
  ASSERT_NE(missLine, lines.end());
  // The line announcing the load comes before the one reporting the miss.
  EXPECT_LT(loadLine, missLine);
  EXPECT_EQ(logCount("create component"), 0u);
  EXPECT_TRUE(controllerEvents().empty());
}

TEST_F(ZVKControllerTest, TwoLoadsOfOneLayoutGetTwoControllers) {
  writeResource("item.zvk", R"(<Node name="item"><Component name="RecordingController"/></Node>)");
  // Both loads are made with the first root still alive, so equal pointers could not come from
  // reused memory.
  engine::Node* first = ZVKDirector::load(nullptr, "item.zvk", nullptr);
  engine::Node* second = ZVKDirector::load(nullptr, "item.zvk", nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  engine::Component* a = first->getComponent("RecordingController");
  engine::Component* b = second->getComponent("RecordingController");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  // Each load has a reader of its own too, so the two controllers do not share one.
  EXPECT_NE(dynamic_cast<ZVKComponent*>(a)->getReader(),
            dynamic_cast<ZVKComponent*>(b)->getReader());
}

}  // namespace
