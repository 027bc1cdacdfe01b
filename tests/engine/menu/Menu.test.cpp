// Menu: selection, activation and swallowing through touches, visibility and enabled rules,
// front-most items, modal layers in front, and item layout.
#include "engine/menu/Menu.h"

#include "tests/engine/support/RunningScene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// The window is 1024 x 768, so a menu sits at (512, 384) and an item of 100 x 40 at the menu's
// origin covers x 462..562, y 364..404 on screen.
const Vec2 kCentre(512, 384);

// Sends touches to menus in a running scene and records what comes of them. An item's callback
// fills activations and senders, while a listener behind the menu counts the touches the menu let
// through. Together they tell a touch that was swallowed from one that merely activated nothing.
class MenuTest : public RunningSceneTest {
 protected:
  // An item of 100 x 40 at `position` in the menu that records its activations.
  MenuItem* item(const Vec2& position, const std::string& name) {
    // The name is captured by value: the parameter is a reference, and the string behind it may be
    // gone by the time a tap runs the callback.
    MenuItem* i = MenuItem::create([this, name](Ref* sender) {
      activations.push_back(name);
      senders.push_back(sender);
    });
    // The item has no picture to take a size from, and without a size there would be no area to
    // touch.
    i->setContentSize(Size(100, 40));
    i->setPosition(position);
    return i;
  }
  // A fixed-priority listener after every scene-graph listener, recording the touches it sees.
  void listenBehind() {
    auto* behind = EventListenerTouchOneByOne::create();
    behind->onTouchBegan = [this](Touch*, Event*) {
      ++behindBegan;
      return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(behind, 1);
  }

  // Names in the order of activation; senders holds the matching sender at the same index.
  std::vector<std::string> activations;
  std::vector<Ref*> senders;
  int behindBegan = 0;
};

TEST_F(MenuTest, AMenuFillsTheWindowFromItsCentre) {
  Menu* menu = Menu::create();
  EXPECT_EQ(menu->getPosition(), kCentre);
  EXPECT_EQ(menu->getContentSize(), Size(1024, 768));
  // Because the anchor is ignored, the position is where the menu's own origin lies. An item at
  // (0, 0) therefore sits in the middle of the window, not in a corner.
  EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
}

TEST_F(MenuTest, ATapSelectsThenActivatesTheItemWithItselfAsSender) {
  MenuItem* a = item(Vec2(0, 0), "a");
  Menu* menu = Menu::create(a);
  scene->addChild(menu);
  listenBehind();
  touchBegan(kCentre + Vec2(49, 19));  // just inside the corner
  EXPECT_TRUE(a->isSelected());
  EXPECT_EQ(menu->getState(), Menu::State::TRACKING_TOUCH);
  // The beginning of a touch only selects; the callback waits for its end.
  EXPECT_TRUE(activations.empty());
  touchEnded(kCentre + Vec2(49, 19));
  EXPECT_FALSE(a->isSelected());
  EXPECT_EQ(activations, std::vector<std::string>{"a"});
  EXPECT_EQ(senders, std::vector<Ref*>{a});
  EXPECT_EQ(behindBegan, 0);  // swallowed
}

TEST_F(MenuTest, ATouchOffEveryItemIsNotClaimed) {
  scene->addChild(Menu::create(item(Vec2(0, 0), "a")));
  listenBehind();
  // The item reaches 50 to each side of its centre, so 51 is just outside: x 563 against an edge
  // at 562.
  tap(kCentre + Vec2(51, 0));
  EXPECT_TRUE(activations.empty());
  EXPECT_EQ(behindBegan, 1);
}

TEST_F(MenuTest, MovingReselectsAndTheItemUnderTheFingerAtTheEndActivates) {
  MenuItem* a = item(Vec2(0, 0), "a");
  MenuItem* b = item(Vec2(200, 0), "b");
  scene->addChild(Menu::create(a, b));
  touchBegan(kCentre);
  // Item a ends at x 562 and b covers 662 to 762, so the touch at 712 has left the first and
  // entered the second.
  touchMoved(kCentre + Vec2(200, 0));
  EXPECT_FALSE(a->isSelected());
  EXPECT_TRUE(b->isSelected());
  touchEnded(kCentre + Vec2(200, 0));
  EXPECT_EQ(activations, std::vector<std::string>{"b"});
}

TEST_F(MenuTest, EndingOffEveryItemOrCancellingActivatesNothing) {
  MenuItem* a = item(Vec2(0, 0), "a");
  scene->addChild(Menu::create(a));
  touchBegan(kCentre);
  touchMoved(kCentre + Vec2(300, 0));
  EXPECT_FALSE(a->isSelected());
  touchEnded(kCentre + Vec2(300, 0));
  // The second touch begins on the same item, which also needs the menu to be done with the first
  // one.
  touchBegan(kCentre);
  touchCancelled(kCentre);
  EXPECT_FALSE(a->isSelected());
  EXPECT_TRUE(activations.empty());
  tap(kCentre);  // the menu takes touches again
  EXPECT_EQ(activations, std::vector<std::string>{"a"});
}

TEST_F(MenuTest, DisabledInvisibleOrHiddenByAnAncestorIgnoresTouches) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*prepare)(Layer* holder, Menu* menu, MenuItem* item);
  };
  const Case cases[] = {
      {"item disabled", [](Layer*, Menu*, MenuItem* i) { i->setEnabled(false); }},
      {"item invisible", [](Layer*, Menu*, MenuItem* i) { i->setVisible(false); }},
      {"menu disabled", [](Layer*, Menu* m, MenuItem*) { m->setEnabled(false); }},
      {"menu invisible", [](Layer*, Menu* m, MenuItem*) { m->setVisible(false); }},
      {"ancestor invisible", [](Layer* h, Menu*, MenuItem*) { h->setVisible(false); }},
  };
  for (const Case& c : cases) {
    // The extra layer between scene and menu gives the ancestor case a node to hide that is
    // neither of the two.
    Layer* holder = Layer::create();
    MenuItem* i = item(Vec2(0, 0), c.what);
    Menu* menu = Menu::create(i);
    holder->addChild(menu);
    scene->addChild(holder);
    c.prepare(holder, menu, i);
    tap(kCentre);
    EXPECT_TRUE(activations.empty()) << c.what;
    // Without the removal the menus of earlier cases would stay in the scene and receive the taps
    // of later ones.
    scene->removeChild(holder);
  }
}

TEST_F(MenuTest, TheFrontMostOfOverlappingItemsWins) {
  MenuItem* low = item(Vec2(0, 0), "low");
  MenuItem* high = item(Vec2(20, 0), "high");
  Menu* menu = Menu::create();
  // The items are added in the opposite order to their z order, so it is the z order that must
  // decide. Relative to the centre, high covers x -30 to 70 and low -50 to 50; the tap at 10 hits
  // both.
  menu->addChild(high, 5);
  menu->addChild(low, 1);
  scene->addChild(menu);
  tap(kCentre + Vec2(10, 0));  // inside both
  EXPECT_EQ(activations, std::vector<std::string>{"high"});
}

TEST_F(MenuTest, ASwallowingLayerInFrontBlocksTheMenu) {
  scene->addChild(Menu::create(item(Vec2(0, 0), "a")), 1);
  Layer* modal = Layer::create();
  auto* listener = EventListenerTouchOneByOne::create();
  // Claiming the touch is not enough to keep it from the menu behind; the listener has to swallow
  // it as well.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  // The listener is tied to the modal node. It takes its place in front through the node's z order
  // of 2, and it falls silent once the node leaves the scene, which the second tap relies on.
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, modal);
  scene->addChild(modal, 2);
  tap(kCentre);
  EXPECT_TRUE(activations.empty());
  scene->removeChild(modal);
  tap(kCentre);
  EXPECT_EQ(activations, std::vector<std::string>{"a"});
}

TEST_F(MenuTest, AnItemMayRemoveItsMenuFromItsCallback) {
  Menu* menu = Menu::create();
  MenuItem* closer = MenuItem::create([&](Ref*) {
    // The menu is removed before the name is recorded, so the rest of the callback runs with its
    // item already off the stage.
    menu->removeFromParent();
    activations.push_back("closed");
  });
  closer->setContentSize(Size(100, 40));
  menu->addChild(closer);
  scene->addChild(menu);
  tap(kCentre);
  step();  // the menu is released at the end of the frame
  EXPECT_EQ(activations, std::vector<std::string>{"closed"});
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(MenuTest, OnlyMenuItemsAreTakenAsChildren) {
  Menu* menu = Menu::create();
  // Both forms of addChild are tried, with and without a name, since each has to refuse a plain
  // node.
  menu->addChild(Node::create());
  menu->addChild(Node::create(), 0, "named");
  EXPECT_EQ(menu->getChildrenCount(), 0u);
  EXPECT_EQ(logCount("refused"), 2u);
  menu->addChild(MenuItem::create());
  EXPECT_EQ(menu->getChildrenCount(), 1u);
}

TEST_F(MenuTest, LeavingTheStageMidTouchUnselects) {
  MenuItem* a = item(Vec2(0, 0), "a");
  Menu* menu = Menu::create(a);
  scene->addChild(menu);
  touchBegan(kCentre);
  ASSERT_TRUE(a->isSelected());
  // The extra reference keeps the menu alive after the scene lets go of it, so its state can still
  // be read. The release at the end balances it.
  menu->retain();
  scene->removeChild(menu);
  EXPECT_FALSE(a->isSelected());
  EXPECT_EQ(menu->getState(), Menu::State::WAITING);
  // The finger lifts where the item was, but the menu no longer takes part, so nothing is
  // activated.
  touchEnded(kCentre);
  EXPECT_TRUE(activations.empty());
  menu->release();
}

TEST_F(MenuTest, AlignmentLaysItemsOutAroundTheOrigin) {
  MenuItem* a = item(Vec2(0, 0), "a");  // 100 x 40 each
  MenuItem* b = item(Vec2(0, 0), "b");
  MenuItem* c = item(Vec2(0, 0), "c");
  Menu* menu = Menu::create(a, b, c);
  // Column: 3 x 40 + 2 x 10 = 140 tall, from y 70 down: centres at 50, 0, -50.
  menu->alignItemsVerticallyWithPadding(10);
  EXPECT_EQ(a->getPosition(), Vec2(0, 50));
  EXPECT_EQ(b->getPosition(), Vec2(0, 0));
  EXPECT_EQ(c->getPosition(), Vec2(0, -50));
  // Row: 3 x 100 + 2 x 5 = 310 wide, from x -155: centres at -105, 0, 105.
  menu->alignItemsHorizontally();
  // No padding was passed, so the gap of 5 is the default. The row also sets y back to 0, where
  // the column had left 50 and -50.
  EXPECT_EQ(a->getPosition(), Vec2(-105, 0));
  EXPECT_EQ(b->getPosition(), Vec2(0, 0));
  EXPECT_EQ(c->getPosition(), Vec2(105, 0));
}

}  // namespace
}  // namespace engine::testing
