// Image, font, atlas-font and label menu items, and toggles built from them.
#include <gtest/gtest.h>

#include <string>

#include "ZvkTestSupport.h"
#include "engine/label/Label.h"
#include "engine/menu/MenuItem.h"
#include "engine/sprites/Sprite.h"

namespace {

using zvk::testing::ZvkTest;

// Loads menu item elements one at a time and inspects the engine objects they become: which
// pictures, font or label an item ends up with, and which elements yield no item. The last test
// nests items in a toggle and tells apart the children that become sub-items from those the reader
// passes over. Pictures have to be written before the load that names them, and objects inside a
// tree are found again through the reader's name table.
class MenuItemElements : public ZvkTest {};

TEST_F(MenuItemElements, ImageItemTakesItsThreePictures) {
  // Each picture gets a size of its own, so a swapped attribute shows up as a wrong content size.
  // The disabled one comes from an atlas entry instead, which is why it is recognised by its
  // sprite frame.
  writePng("n.png", 30, 20);
  writePng("s.png", 31, 21);
  writeAtlas("ui.plist", "ui.png", {{"d.png", {0, 0, 8, 9}}});
  auto* item = dynamic_cast<engine::MenuItemImage*>(loadChild(
      R"(<MenuItemImage normalTexture="n.png" selectedTexture="s.png" disabledTexture="ui.plist/d.png" name="i"/>)"));
  ASSERT_NE(item, nullptr);
  auto* normal = dynamic_cast<engine::Sprite*>(item->getNormalImage());
  auto* selected = dynamic_cast<engine::Sprite*>(item->getSelectedImage());
  auto* disabled = dynamic_cast<engine::Sprite*>(item->getDisabledImage());
  ASSERT_NE(normal, nullptr);
  ASSERT_NE(selected, nullptr);
  ASSERT_NE(disabled, nullptr);
  EXPECT_EQ(normal->getContentSize(), engine::Size(30, 20));
  EXPECT_EQ(selected->getContentSize(), engine::Size(31, 21));
  EXPECT_NE(disabled->getSpriteFrame(), nullptr);
  EXPECT_EQ(item->getContentSize(), engine::Size(30, 20));  // the normal picture's
  EXPECT_EQ(m_pReader->getRef("i"), item);
}

TEST_F(MenuItemElements, ImageItemWithAMissingPictureKeepsTheOthers) {
  writePng("n.png", 30, 20);
  auto* item = dynamic_cast<engine::MenuItemImage*>(
      loadChild(R"(<MenuItemImage normalTexture="n.png" selectedTexture="gone.png"/>)"));
  ASSERT_NE(item, nullptr);
  // A picture that can't be found leaves only its own slot null; the item is still built around
  // the normal one.
  EXPECT_NE(item->getNormalImage(), nullptr);
  EXPECT_EQ(item->getSelectedImage(), nullptr);
}

TEST_F(MenuItemElements, FontItemTakesItsOwnFontAndLeavesTheDefaults) {
  auto* item = dynamic_cast<engine::MenuItemFont*>(
      loadChild(R"(<MenuItemFont fontName="Courier" text="play" fontSize="40"/>)"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getFontNameObj(), "Courier");
  EXPECT_EQ(item->getFontSizeObj(), 40);
  // The class-wide font must be unchanged after an item with its own font. The second item proves
  // it from the other side: had 40 leaked into the shared size, "later" would be built with 40 as
  // well.
  EXPECT_EQ(engine::MenuItemFont::getFontName(), engine::MenuItemFont::kDefaultFontName);
  EXPECT_EQ(engine::MenuItemFont::getFontSize(), engine::MenuItemFont::kDefaultFontSize);
  auto* next = dynamic_cast<engine::MenuItemFont*>(loadChild(R"(<MenuItemFont text="later"/>)"));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->getFontSizeObj(), engine::MenuItemFont::kDefaultFontSize);
  EXPECT_EQ(next->getString(), "later");
}

TEST_F(MenuItemElements, FontItemWithoutTextYieldsNothing) {
  // With a parent given, the test can also see that nothing was attached. The child's absence from
  // the name table shows that the contents of a refused item are not read either.
  engine::Node* parent = makeParent(100, 100);
  EXPECT_EQ(load(R"(<MenuItemFont fontSize="20"><Node name="child"/></MenuItemFont>)", parent),
            nullptr);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_EQ(m_pReader->getRef("child"), nullptr);
}

TEST_F(MenuItemElements, AtlasFontItemIsBuiltFromItsCells) {
  // At 10 by 20 per cell, the 100 by 20 picture holds one row of ten cells. The second load below
  // names the same picture without a cell size, so only the missing cells can be the reason for
  // its null.
  writePng("digits.png", 100, 20);
  auto* item = dynamic_cast<engine::MenuItemAtlasFont*>(loadChild(
      R"(<MenuItemAtlasFont text="12" texture="digits.png" charWidth="10" charHeight="20" firstChar="48" positionX="3"/>)"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getString(), "12");
  EXPECT_EQ(item->getPositionX(), 3.f);
  EXPECT_EQ(loadChild(R"(<MenuItemAtlasFont text="12" texture="digits.png"/>)"),
            nullptr);  // no cells
}

TEST_F(MenuItemElements, LabelItemWrapsALabelBuiltAsForLabel) {
  auto* item = dynamic_cast<engine::MenuItemLabel*>(
      loadChild(R"(<MenuItemLabel text="ok" fontName="Courier" fontSize="20" positionX="9"/>)"));
  ASSERT_NE(item, nullptr);
  auto* label = dynamic_cast<engine::Label*>(item->getLabel());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "ok");
  EXPECT_EQ(label->getSystemFontName(), "Courier");
  EXPECT_EQ(item->getPositionX(), 9.f);   // the common attributes go to the item
  EXPECT_EQ(label->getPositionX(), 0.f);  // not to the wrapped label
  EXPECT_EQ(loadChild(R"(<MenuItemLabel texture="x.doc"/>)"), nullptr);  // no label, no item
}

TEST_F(MenuItemElements, ToggleTakesItsItemChildrenAsSubItems) {
  writePng("n.png", 30, 20);
  engine::Node* parent = makeParent(300, 200);
  auto* toggle = dynamic_cast<engine::MenuItemToggle*>(load(
      R"(<MenuItemToggle name="t" positionX="4">
           <MenuItemFont text="on" name="on"><Node name="deep"/></MenuItemFont>
           <MenuItemSprite name="ignoredSprite"/>
           <Node name="ignoredNode"/>
           <MenuItemImage normalTexture="n.png" name="pic" positionX="0.5" positionUnit="Percent"/>
           <MenuItemLabel text="x" name="lab"/>
         </MenuItemToggle>)",
      parent));
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->getParent(), parent);
  EXPECT_EQ(toggle->getPositionX(), 4.f);
  // Three of the five children qualify: the sprite item and the plain node are left out. The
  // assertion also guards the at() calls that follow, which check that document order is kept.
  ASSERT_EQ(toggle->getSubItems().size(), 3u);
  EXPECT_EQ(toggle->getSubItems().at(0), m_pReader->getRef("on"));
  EXPECT_EQ(toggle->getSubItems().at(1), m_pReader->getRef("pic"));
  EXPECT_EQ(toggle->getSubItems().at(2), m_pReader->getRef("lab"));
  // Sub-items are built without a parent: 0.5 of the window's 1024 (the toggle places only
  // the sub-item it shows, the first).
  auto* pic = dynamic_cast<engine::Node*>(m_pReader->getRef("pic"));
  // Half of the 300 wide parent would give 150, so 512 can only come from the window's width.
  EXPECT_EQ(pic->getPositionX(), 512.f);
  // A child nested inside a sub-item is not read, although the sub-item itself is entered under
  // its name.
  EXPECT_EQ(m_pReader->getRef("deep"), nullptr);
  EXPECT_EQ(m_pReader->getRef("ignoredSprite"), nullptr);
  EXPECT_EQ(m_pReader->getRef("ignoredNode"), nullptr);  // not parsed a second time either
}

}  // namespace
