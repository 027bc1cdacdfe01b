// Menu items: picture switching of sprite and image items, label zoom and disabled tint, font
// defaults, atlas fonts, and toggles.
#include "engine/menu/MenuItem.h"

#include "tests/engine/support/TestData.h"
#include "engine/label/Label.h"
#include "engine/label/LabelAtlas.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/EngineTest.h"
#include "engine/textures/SpriteFrameCache.h"

namespace engine::testing {
namespace {

// Drives menu items through selected, unselected, setEnabled and activate, or through real taps in
// a running scene, and reads back which picture, scale, colour or size results. The fixture stores
// the pictures under images, makes that folder the search path and loads the sprite frames, so
// tests can name files and frames directly. Font items also depend on defaults shared by the whole
// class, which one test changes and puts back. Callbacks count taps or note the state they find.
class MenuItemTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* name : {"cards.plist", "atlas.png", "tiny.png", "digits.png"}) {
      writeResource(std::string("images/") + name, readTestData(name));
    }
    FileUtils::getInstance()->setSearchPaths({"images"});
    // This comes after the search path is set, because the plist is named without its folder.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("cards.plist");
  }
  // A sprite without an image is enough here: the item only needs a node with a size that can be
  // shown or hidden.
  static Sprite* picture(float w, float h) {
    Sprite* s = Sprite::create();
    s->setContentSize(Size(w, h));
    return s;
  }
  // Which of the three pictures is visible: "n", "s", "d" or "-" (none).
  static std::string shown(const MenuItemSprite* item) {
    // Letters are collected rather than returned at the first match, so two pictures visible at
    // once give "ns" and fail against a one-letter expectation.
    std::string out;
    for (const Node* image : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()}) {
      if (image != nullptr && image->isVisible()) out += image == item->getNormalImage() ? "n"
                                                      : image == item->getSelectedImage() ? "s" : "d";
    }
    return out.empty() ? "-" : out;
  }
};

TEST_F(MenuItemTest, ASpriteItemShowsOnePictureForItsState) {
  struct Case {
    bool hasSelected;
    bool hasDisabled;
    bool enabled;
    bool selected;
    const char* expected;
  };
  // The last three rows lack the picture their state calls for and fall back to the normal one.
  // Row four, for example, is enabled and selected but has no selected picture; its disabled
  // picture must stay hidden.
  const Case cases[] = {
      {true, true, true, false, "n"},  {true, true, true, true, "s"},
      {true, true, false, false, "d"}, {false, true, true, true, "n"},
      {true, false, false, false, "n"}, {false, false, false, true, "n"},
  };
  for (const Case& c : cases) {
    // The three sizes differ by a point each, so the size check below would notice an item that
    // took its size from the wrong picture.
    MenuItemSprite* item = MenuItemSprite::create(picture(30, 20), c.hasSelected ? picture(31, 21) : nullptr,
                                                  c.hasDisabled ? picture(32, 22) : nullptr);
    item->setEnabled(c.enabled);
    if (c.selected) item->selected();
    EXPECT_EQ(shown(item), c.expected) << c.hasSelected << c.hasDisabled << c.enabled << c.selected;
    EXPECT_EQ(item->getContentSize(), Size(30, 20));  // always the normal picture's
  }
}

TEST_F(MenuItemTest, PicturesSitAtTheItemsOriginAndCanBeReplaced) {
  Sprite* normal = picture(30, 20);
  MenuItemSprite* item = MenuItemSprite::create(normal, nullptr);
  EXPECT_EQ(normal->getParent(), item);
  // With anchor and position both at zero the picture covers exactly the item's own box, which has
  // the picture's size.
  EXPECT_EQ(normal->getAnchorPoint(), Vec2::ZERO);
  EXPECT_EQ(normal->getPosition(), Vec2::ZERO);
  Sprite* bigger = picture(50, 10);
  item->setNormalImage(bigger);
  // The replaced picture is taken out of the item, not just hidden.
  EXPECT_EQ(normal->getParent(), nullptr);
  EXPECT_EQ(item->getContentSize(), Size(50, 10));
  // Null is allowed and leaves an item with no picture, no children and no size.
  item->setNormalImage(nullptr);
  EXPECT_EQ(item->getContentSize(), Size::ZERO);
  EXPECT_EQ(item->getChildrenCount(), 0u);
}

TEST_F(MenuItemTest, ADisabledImageItemIgnoresTapsInAMenu) {
  int taps = 0;
  // The normal and the selected picture are the same file here; the disabled one differs.
  MenuItemImage* item = MenuItemImage::create("tiny.png", "tiny.png", "atlas.png",
                                              [&](Ref*) { ++taps; });
  item->setScale(50);  // 2 x 2 pixels scaled to 100 x 100 around the menu's origin
  Scene* scene = Scene::create();
  scene->addChild(Menu::create(item));
  runScene(scene);
  tap(Vec2(512, 384));
  EXPECT_EQ(taps, 1);
  item->setEnabled(false);
  tap(Vec2(512, 384));
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(shown(item), "d");
}

TEST_F(MenuItemTest, ImageItemsFromFilesAndFrames) {
  // An empty file name means no picture and is not an error: the log is still empty further down.
  MenuItemImage* item = MenuItemImage::create("tiny.png", "");
  EXPECT_EQ(item->getContentSize(), Size(2, 2));
  EXPECT_EQ(item->getSelectedImage(), nullptr);
  item->setSelectedSpriteFrame(SpriteFrameCache::getInstance()->findSpriteFrame("card_bk.png"));
  ASSERT_NE(item->getSelectedImage(), nullptr);
  EXPECT_EQ(item->getSelectedImage()->getContentSize(), Size(20, 28));
  item->setNormalSpriteFrame(SpriteFrameCache::getInstance()->findSpriteFrame("card_pic_1.png"));
  // The item's size follows the new normal picture. Setting the selected frame before had left it
  // alone.
  EXPECT_EQ(item->getContentSize(), Size(12, 16));
  EXPECT_TRUE(logLines().empty());
  MenuItemImage* missing = MenuItemImage::create("absent.png", "");
  EXPECT_EQ(missing->getContentSize(), Size::ZERO);
  EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(MenuItemTest, ALabelItemZoomsWhileSelectedAndTintsWhenDisabled) {
  Scene* scene = Scene::create();
  runScene(scene);
  Label* label = Label::createWithSystemFont("Play", "Arial", 20);
  MenuItemLabel* item = MenuItemLabel::create(label);
  scene->addChild(item);
  // "Play" is 4 x 10 wide and 20 x 1.25 high, so the item has its label's size.
  EXPECT_EQ(item->getContentSize(), Size(40, 25));
  item->selected();
  // The zoom runs over time, so the scale is read only after the scene has moved on by 0.1.
  advance(0.1f);
  EXPECT_FLOAT_EQ(item->getScale(), 1.2f);
  item->unselected();
  advance(0.1f);
  EXPECT_FLOAT_EQ(item->getScale(), 1.f);
  // A colour of its own is given to the label before it is disabled, so the check after enabling
  // shows that this colour was remembered rather than a default restored.
  label->setColor(Color3B{10, 20, 30});
  item->setEnabled(false);
  EXPECT_EQ(label->getColor(), (Color3B{126, 126, 126}));
  item->setEnabled(true);
  EXPECT_EQ(label->getColor(), (Color3B{10, 20, 30}));
  item->setString("Stop!");
  EXPECT_EQ(item->getString(), "Stop!");
  // A new text changes the item's size as well: 5 x 10 = 50.
  EXPECT_EQ(item->getContentSize(), Size(50, 25));
}

TEST_F(MenuItemTest, ActivatingALabelItemMidZoomRestoresItsScale) {
  Scene* scene = Scene::create();
  runScene(scene);
  int calls = 0;
  MenuItemLabel* item = MenuItemLabel::create(Label::createWithSystemFont("x", "Arial", 20),
                                              [&](Ref*) { ++calls; });
  // A scale other than 1 shows that the item returns to its own scale and not to a fixed one.
  item->setScale(2.f);
  scene->addChild(item);
  item->selected();
  // One frame leaves the zoom under way when the item is activated.
  step();
  item->activate();
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(item->getScale(), 2.f);
  // Time passes once more to show that no zoom is left running that would move the scale away
  // again.
  advance(0.2f);
  EXPECT_FLOAT_EQ(item->getScale(), 2.f);
}

TEST_F(MenuItemTest, FontItemsTakeTheClassDefaultsInForceAtCreation) {
  MenuItemFont* first = MenuItemFont::create("abcd");
  auto* firstLabel = dynamic_cast<Label*>(first->getLabel());
  ASSERT_NE(firstLabel, nullptr);
  EXPECT_EQ(firstLabel->getSystemFontName(), "Marker Felt");
  EXPECT_EQ(firstLabel->getSystemFontSize(), 32.f);
  MenuItemFont::setFontSize(40);
  MenuItemFont::setFontName("Arial");
  EXPECT_EQ(firstLabel->getSystemFontSize(), 32.f);  // earlier items keep theirs
  MenuItemFont* second = MenuItemFont::create("ab");
  auto* secondLabel = dynamic_cast<Label*>(second->getLabel());
  EXPECT_EQ(secondLabel->getSystemFontSize(), 40.f);
  EXPECT_EQ(secondLabel->getSystemFontName(), "Arial");
  EXPECT_EQ(second->getContentSize(), Size(40, 50));  // 2 x 20 by 40 x 1.25
  // This changes the label of an item that already exists: 2 x 10 by 20 x 1.25.
  second->setFontSizeObj(20);
  EXPECT_EQ(second->getContentSize(), Size(20, 25));
  // The defaults are static, so 40 and Arial would otherwise still apply to items created later.
  MenuItemFont::resetDefaults();
  EXPECT_EQ(MenuItemFont::getFontSize(), 32);
}

TEST_F(MenuItemTest, AtlasFontItemsWrapALabelAtlas) {
  MenuItemAtlasFont* item = MenuItemAtlasFont::create("123", "digits.png", 8, 12, '0');
  ASSERT_NE(item, nullptr);
  auto* atlas = dynamic_cast<LabelAtlas*>(item->getLabel());
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->getStartCharMap(), '0');
  EXPECT_EQ(item->getContentSize(), Size(24, 12));
  // The cell width of 0 is refused by the atlas label, and no item is made around nothing.
  EXPECT_EQ(MenuItemAtlasFont::create("1", "digits.png", 0, 12, '0'), nullptr);
}

TEST_F(MenuItemTest, ATogglesTapAdvancesTheIndexThenCallsBack) {
  std::vector<unsigned int> seen;
  // Declared ahead of its creation because the callback captures it by reference. It is null only
  // until createWithCallback returns, and the callback first runs at activate.
  MenuItemToggle* toggle = nullptr;
  Vector<MenuItem*> items{MenuItemFont::create("on"), MenuItemFont::create("off"),
                          MenuItemFont::create("auto")};
  toggle = MenuItemToggle::createWithCallback(
      [&](Ref* sender) {
        EXPECT_EQ(sender, toggle);
        seen.push_back(toggle->getSelectedIndex());
      },
      items);
  EXPECT_EQ(toggle->getSelectedIndex(), 0u);
  EXPECT_EQ(toggle->getSelectedItem(), items.at(0));
  // Just the item being shown is a child of the toggle; the others wait without a parent.
  EXPECT_EQ(toggle->getChildrenCount(), 1u);
  toggle->activate();
  toggle->activate();
  toggle->activate();
  // The callback already sees the new index, so the first entry is 1, and after the last item the
  // index wraps from 2 to 0.
  EXPECT_EQ(seen, (std::vector<unsigned int>{1, 2, 0}));
  EXPECT_EQ(toggle->getChildrenCount(), 1u);
  EXPECT_EQ(items.at(0)->getParent(), toggle);
  EXPECT_EQ(items.at(1)->getParent(), nullptr);
  // The toggle takes the shown item's size and centres it.
  toggle->setSelectedIndex(2);
  const Size size = items.at(2)->getContentSize();
  EXPECT_EQ(toggle->getContentSize(), size);
  EXPECT_EQ(items.at(2)->getPosition(), Vec2(size.width / 2, size.height / 2));
  // The three items have indices 0 to 2, so 7 is out of range and the index stays as it was.
  toggle->setSelectedIndex(7);  // ignored
  EXPECT_EQ(toggle->getSelectedIndex(), 2u);
  toggle->setEnabled(false);
  // Disabling the toggle is passed on to its items, including those not shown.
  for (MenuItem* item : toggle->getSubItems()) EXPECT_FALSE(item->isEnabled());
  toggle->activate();
  // Still the three calls from before: setSelectedIndex does not call back, and neither does
  // activating a disabled toggle.
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(MenuItemTest, APlainItemIsATappableContainer) {
  int taps = 0;
  MenuItem* item = MenuItem::create([&](Ref*) { ++taps; });
  EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5f, 0.5f));
  item->setContentSize(Size(60, 60));
  item->addChild(Sprite::create("tiny.png"));
  Scene* scene = Scene::create();
  scene->addChild(Menu::create(item));
  runScene(scene);
  // The item covers x 482 to 542 and y 354 to 414, so (541, 355) is just inside its lower right
  // corner. The small sprite sits at the lower left, so it is the item's own size that catches the
  // tap.
  tap(Vec2(512 + 29, 384 - 29));
  EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace engine::testing
