// Plain nodes, layers, coloured and gradient layers, menus, parallax nodes and scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZvkTestSupport.h"
#include "engine/device/Device.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/nodes/ParallaxNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

using zvk::testing::ZvkTest;

// Loads plain nodes, layers, menus, parallax nodes and scenes, and checks the type built, the
// attributes applied and where the result is attached. Input switches are followed to three
// places: the layer's own listener count, the director's event dispatcher and the device record.
// The scene tests go on to the view, because a scene element can change the design resolution
// before its scene is made.
class NodeElements : public ZvkTest {
 protected:
  // Asks the dispatcher shared through the director, so a true answer says that some listener of
  // that kind exists, not which layer owns it. Tests that need the owner use the layer's own
  // count.
  static bool hasListeners(const char* listenerId) {
    return engine::Director::getInstance()->getEventDispatcher()->hasEventListener(listenerId);
  }
};

TEST_F(NodeElements, NodeIsAPlainNodeAttachedToItsParent) {
  engine::Node* parent = makeParent(300, 200);
  auto* root = dynamic_cast<engine::Node*>(load(R"(<Node name="n" positionX="3"/>)", parent));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getParent(), parent);
  EXPECT_EQ(root->getAnchorPoint(), engine::Vec2(0, 0));
  EXPECT_EQ(root->getPositionX(), 3.f);
}

TEST_F(NodeElements, LayersBindTheInputTheyAskFor) {
  // The quiet layer comes first because the device record is shared: once the second layer has
  // switched the accelerometer on, the list could no longer be expected empty.
  auto* quiet = dynamic_cast<engine::Layer*>(loadChild(
      R"(<Layer touchEnabled="false" keyboardEnabled="0" accelerometerEnabled="false"/>)"));
  ASSERT_NE(quiet, nullptr);
  EXPECT_EQ(quiet->getSceneGraphListenerCount(), 0);
  EXPECT_TRUE(deviceRecord().accelerometerSwitches.empty());

  auto* layer = dynamic_cast<engine::Layer*>(loadChild(
      R"(<Layer touchEnabled="true" keyboardEnabled="1" accelerometerEnabled="true" positionX="4"/>)"));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getSceneGraphListenerCount(), 3);
  EXPECT_TRUE(hasListeners(engine::EventListenerTouchAllAtOnce::LISTENER_ID));
  EXPECT_TRUE(hasListeners(engine::EventListenerKeyboard::LISTENER_ID));
  EXPECT_TRUE(hasListeners(engine::EventListenerAcceleration::LISTENER_ID));
  // Comparing the whole list shows that the accelerometer was switched exactly once, and switched
  // on.
  EXPECT_EQ(deviceRecord().accelerometerSwitches, std::vector<bool>{true});
  EXPECT_EQ(layer->getPositionX(), 4.f);  // the common set still applies
}

TEST_F(NodeElements, LayerColorTakesColourAndOpacityFromTheCommonAttributes) {
  auto* layer = dynamic_cast<engine::LayerColor*>(
      loadChild(R"(<LayerColor color="#80102030" touchEnabled="true"/>)"));
  ASSERT_NE(layer, nullptr);
  // The eight digits read as alpha, red, green, blue: 80 is 128, 10 is 16, 20 is 32 and 30 is 48.
  // The alpha pair ends up as the layer's opacity.
  EXPECT_EQ(layer->getColor(), (engine::Color3B{16, 32, 48}));
  EXPECT_EQ(layer->getOpacity(), 128);
  // Only touch was asked for, so a single listener is bound; the switches left out bind none.
  EXPECT_EQ(layer->getSceneGraphListenerCount(), 1);
  auto* plain = dynamic_cast<engine::LayerColor*>(loadChild("<LayerColor/>"));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getOpacity(), 0);  // transparent black unless told otherwise
}

TEST_F(NodeElements, LayerGradientTakesItsEndsAndBuildsTheDirectionComponentByComponent) {
  auto* layer = dynamic_cast<engine::LayerGradient*>(loadChild(
      R"(<LayerGradient startColor="#80FF0000" endColor="#0000FF" vectorX="1" vectorY="-1"/>)"));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getStartColor(), engine::Color3B::RED);  // the alpha pair is ignored
  EXPECT_EQ(layer->getEndColor(), engine::Color3B::BLUE);
  EXPECT_EQ(layer->getVector(), engine::Vec2(1, -1));
  // The direction starts at (0, 0) for the element, not at the layer's default (0, -1).
  auto* onlyX = dynamic_cast<engine::LayerGradient*>(loadChild(R"(<LayerGradient vectorX="2"/>)"));
  ASSERT_NE(onlyX, nullptr);
  // If the missing component kept the layer's default, the result here would be (2, -1).
  EXPECT_EQ(onlyX->getVector(), engine::Vec2(2, 0));
}

TEST_F(NodeElements, MenuTakesLayerAttributesAndItsItems) {
  auto* menu = dynamic_cast<engine::Menu*>(loadChild(
      R"(<Menu positionX="0" positionY="0" keyboardEnabled="true"><MenuItemFont text="go" name="go"/></Menu>)"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getPosition(), engine::Vec2(0, 0));
  EXPECT_TRUE(hasListeners(engine::EventListenerKeyboard::LISTENER_ID));
  auto* item = dynamic_cast<engine::MenuItem*>(m_pReader->getRef("go"));
  ASSERT_NE(item, nullptr);
  // The item is added to the menu itself, so the usual parent and child relation holds for menu
  // contents too.
  EXPECT_EQ(item->getParent(), menu);
}

TEST_F(NodeElements, ParallaxNodeIsAParallaxNode) {
  auto* parallax =
      dynamic_cast<engine::ParallaxNode*>(loadChild(R"(<ParallaxNode positionX="8"/>)"));
  ASSERT_NE(parallax, nullptr);
  EXPECT_EQ(parallax->getPositionX(), 8.f);
}

TEST_F(NodeElements, SceneIsReturnedAndNeverAttached) {
  // A parent is offered on purpose: the scene has to come back without one, and the parent has to
  // stay empty. Its width of 300 also matters below, where half of it would give 150 instead of
  // 512.
  engine::Node* parent = makeParent(300, 200);
  auto* scene = dynamic_cast<engine::Scene*>(load(
      R"(<Scene name="s" physicsDebug="All"><Node name="inside" positionX="0.5" positionUnit="Percent"/></Scene>)",
      parent));
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getParent(), nullptr);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_EQ(m_pReader->getRef("s"), scene);
  auto* inside = dynamic_cast<engine::Node*>(m_pReader->getRef("inside"));
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(inside->getParent(), scene);
  EXPECT_EQ(inside->getPositionX(), 512.f);  // half of the scene, which has the window's size
}

TEST_F(NodeElements, SceneSetsTheDesignResolutionItAsksFor) {
  auto* scene = dynamic_cast<engine::Scene*>(load(
      R"(<Scene resolutionPolicyEnable="true" designWidth="800" designHeight="600" resolutionPolicy="SHOW_ALL"/>)"));
  ASSERT_NE(scene, nullptr);
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  // Both values differ from the fixture's 1024 by 768 and FIXED_HEIGHT, so they must have come
  // from the element. The scene's size then shows the order of the two steps: resolution first,
  // scene second.
  EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(800, 600));
  EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::SHOW_ALL);
  EXPECT_EQ(scene->getContentSize(), engine::Size(800, 600));  // made after the change
}

TEST_F(NodeElements, AnUnknownOrDisabledResolutionPolicyChangesNothing) {
  // Each entry breaks one condition: an unknown policy name, no policy at all, and a valid policy
  // with the switch off. The size of 800 by 600 is given in all three, so a size applied without
  // its policy would be noticed.
  const std::vector<std::string> scenes = {
      R"(<Scene resolutionPolicyEnable="true" designWidth="800" designHeight="600" resolutionPolicy="STRETCH"/>)",
      R"(<Scene resolutionPolicyEnable="true" designWidth="800" designHeight="600"/>)",
      R"(<Scene resolutionPolicyEnable="false" designWidth="800" designHeight="600" resolutionPolicy="SHOW_ALL"/>)",
  };
  for (const std::string& xml : scenes) {
    SCOPED_TRACE(xml);
    clearLog();
    // The scene is still built in these cases; only the change of resolution is dropped, and
    // silently.
    ASSERT_NE(load(xml), nullptr);
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(1024, 768));  // the fixture's
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_TRUE(logLines().empty());
  }
}

}  // namespace
