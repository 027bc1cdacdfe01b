// The ui widgets: layouts, buttons, scroll and list views, page views, text fields, texts, bars,
// sliders, image views and check boxes, with frame-aware pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZvkTestSupport.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

namespace {

namespace ui = engine::ui;
using zvk::testing::ZvkTest;

// Builds single ui widgets from layout text and reads their properties back through the widget
// getters. Each test passes one element to widget, which loads it and casts the result, so a wrong
// element type shows up as null before a getter is called. Pictures come from files that SetUp
// writes: a 20 x 16 image and an atlas with a 10 x 12 and a 6 x 6 frame. Those sizes differ on
// purpose of the checks, which tell by size which picture a widget took.
class WidgetElements : public ZvkTest {
 protected:
  void SetUp() override {
    ZvkTest::SetUp();
    // The base set-up comes first, then the pictures, so that they exist before a test loads a
    // layout naming them.
    writePng("pic.png", 20, 16);
    writeAtlas("ui.plist", "ui.png", {{"frame.png", {0, 0, 10, 12}}, {"ball.png", {10, 0, 6, 6}}});
  }
  // Gives null when the loaded child is not a T, so callers assert on the result before using it.
  template <typename T>
  T* widget(const std::string& xml) {
    return dynamic_cast<T*>(loadChild(xml));
  }
};

// Names outside the known ones still give a value: the type "Grid" ends as VERTICAL and the
// clipping "Circle" as STENCIL, whereas a missing attribute leaves the layout as it was created.
TEST_F(WidgetElements, LayoutTypeAndClipping) {
  struct Case {
    const char* attributes;
    ui::Layout::Type type;
    ui::Layout::ClippingType clipping;
    bool clippingOn;
  };
  const std::vector<Case> cases = {
      {"", ui::Layout::Type::ABSOLUTE, ui::Layout::ClippingType::STENCIL, false},  // untouched
      {R"(type="Absolute")", ui::Layout::Type::ABSOLUTE, ui::Layout::ClippingType::STENCIL, false},
      {R"(type="Vertical")", ui::Layout::Type::VERTICAL, ui::Layout::ClippingType::STENCIL, false},
      {R"(type="Horizontal")", ui::Layout::Type::HORIZONTAL, ui::Layout::ClippingType::STENCIL,
       false},
      {R"(type="Grid")", ui::Layout::Type::VERTICAL, ui::Layout::ClippingType::STENCIL, false},
      {R"(clipping="Scissor" enableClipping="true")", ui::Layout::Type::ABSOLUTE,
       ui::Layout::ClippingType::SCISSOR, true},
      {R"(clipping="Circle" enableClipping="1")", ui::Layout::Type::ABSOLUTE,
       ui::Layout::ClippingType::STENCIL, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    // The width is appended to each case, so that the check on 50 below shows the common
    // attributes being applied next to the layout's own.
    auto* layout = widget<ui::Layout>(std::string("<Layout ") + c.attributes + R"( width="50"/>)");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getLayoutType(), c.type);
    EXPECT_EQ(layout->getClippingType(), c.clipping);
    EXPECT_EQ(layout->isClippingEnabled(), c.clippingOn);
    EXPECT_EQ(layout->getContentSize().width, 50.f);
  }
}

TEST_F(WidgetElements, ButtonPicturesAreFrameAwareAndTheTitleIsStyled) {
  auto* button = widget<ui::Button>(
      R"(<Button textureNormal="ui.plist/frame.png" texturePressed="pic.png" fontName="Courier"
                 fontSize="22" textColor="#80102030" text="Go" name="b"/>)");
  ASSERT_NE(button, nullptr);
  // The atlas part of the reference is dropped; the button keeps the bare frame name.
  EXPECT_EQ(button->getNormalTextureName(), "frame.png");
  ASSERT_NE(button->getRendererNormal(), nullptr);
  EXPECT_NE(button->getRendererNormal()->getSpriteFrame(), nullptr);  // taken as a frame
  // The normal picture sets the size: 10 x 12 from the frame, although the pressed picture is 20 x
  // 16.
  EXPECT_EQ(button->getVirtualRendererSize(), engine::Size(10, 12));
  ASSERT_NE(button->getRendererClicked(), nullptr);
  EXPECT_EQ(button->getRendererClicked()->getContentSize(), engine::Size(20, 16));  // the file
  EXPECT_EQ(button->getTitleFontName(), "Courier");
  EXPECT_FLOAT_EQ(button->getTitleFontSize(), 22.f);
  // Eight digits start with the alpha: 80, then 10, 20, 30 in hex, which are 16, 32, 48. The title
  // colour has three parts, so the alpha does not show here.
  EXPECT_EQ(button->getTitleColor(), (engine::Color3B{16, 32, 48}));
  EXPECT_EQ(button->getTitleText(), "Go");
  EXPECT_EQ(m_pReader->getRef("b"), button);
}

TEST_F(WidgetElements, ScrollAndListViewsTakeDirectionBounceAndInnerSize) {
  struct Case {
    const char* direction;
    ui::ScrollView::Direction expected;
  };
  const std::vector<Case> cases = {
      {"Vertical", ui::ScrollView::Direction::VERTICAL},
      {"Horizontal", ui::ScrollView::Direction::HORIZONTAL},
      {"Both", ui::ScrollView::Direction::BOTH},
      {"Diagonal", ui::ScrollView::Direction::NONE},
  };
  // An unknown word such as "Diagonal" gives NONE, so it does not fall back to one of the
  // scrolling directions.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    auto* view =
        widget<ui::ScrollView>(std::string(R"(<ScrollView direction=")") + c.direction + R"("/>)");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getDirection(), c.expected);
  }
  auto* scroll = widget<ui::ScrollView>(
      R"(<ScrollView width="100" height="50" bounce="true" innerWidth="300" innerHeight="400"/>)");
  ASSERT_NE(scroll, nullptr);
  EXPECT_TRUE(scroll->isBounceEnabled());
  // Both inner sides exceed the 100 x 50 view, so they are taken as written.
  EXPECT_EQ(scroll->getInnerContainerSize(), engine::Size(300, 400));
  // The inner size starts at (0, 0) for the element: only the height given, the width is raised
  // to the view's.
  auto* partial =
      widget<ui::ScrollView>(R"(<ScrollView width="100" height="50" innerHeight="80"/>)");
  ASSERT_NE(partial, nullptr);
  // Width: 0 is raised to the view's 100. Height: 80 is already more than 50 and stays.
  EXPECT_EQ(partial->getInnerContainerSize(), engine::Size(100, 80));
  auto* list = widget<ui::ListView>(R"(<ListView direction="Horizontal" bounce="true"/>)");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getDirection(), ui::ScrollView::Direction::HORIZONTAL);
  EXPECT_TRUE(list->isBounceEnabled());
}

TEST_F(WidgetElements, ChildrenOfAScrollViewGoIntoItsInnerContainer) {
  auto* scroll = widget<ui::ScrollView>(
      R"(<ScrollView><ImageView texture="pic.png" name="img"/></ScrollView>)");
  ASSERT_NE(scroll, nullptr);
  auto* image = dynamic_cast<engine::Node*>(m_pReader->getRef("img"));
  ASSERT_NE(image, nullptr);
  // The parent is the inner container and not the scroll view itself, so code that walks up from a
  // child meets one more node than the layout text shows.
  EXPECT_EQ(image->getParent(), scroll->getInnerContainer());
}

TEST_F(WidgetElements, PageViewIsAPageView) {
  auto* pages = widget<ui::PageView>(R"(<PageView width="80" height="60"/>)");
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->getContentSize(), engine::Size(80, 60));
}

TEST_F(WidgetElements, TextFieldWithAPatternIsInPasswordMode) {
  auto* field = widget<ui::TextField>(
      R"(<TextField pattern="#" fontName="Courier" fontSize="18" text="abc" maxLength="6"/>)");
  ASSERT_NE(field, nullptr);
  // Nothing but the pattern attribute asks for password mode here; the pattern also becomes the
  // text shown for hidden characters.
  EXPECT_TRUE(field->isPasswordEnabled());
  EXPECT_EQ(field->getPasswordStyleText(), "#");
  EXPECT_EQ(field->getFontName(), "Courier");
  EXPECT_FLOAT_EQ(field->getFontSize(), 18.f);
  EXPECT_EQ(field->getString(), "abc");
  // Giving maxLength both switches the limit on and sets it.
  EXPECT_TRUE(field->isMaxLengthEnabled());
  EXPECT_EQ(field->getMaxLength(), 6);
  auto* plain = widget<ui::TextField>(R"(<TextField text="open"/>)");
  ASSERT_NE(plain, nullptr);
  // Without the two attributes both modes stay off, so they are not a default of the element.
  EXPECT_FALSE(plain->isPasswordEnabled());
  EXPECT_FALSE(plain->isMaxLengthEnabled());
}

TEST_F(WidgetElements, TextBMFontAndTextAtlas) {
  // The font file needs to exist before the element that names it is loaded.
  writeResource("a.fnt", "info size=20\ncommon lineHeight=22\n");
  auto* bm = widget<ui::TextBMFont>(R"(<TextBMFont src="a.fnt" text="12"/>)");
  ASSERT_NE(bm, nullptr);
  EXPECT_EQ(bm->getFntFile(), "a.fnt");
  EXPECT_EQ(bm->getString(), "12");

  writePng("digits.png", 100, 20);
  auto* atlas = widget<ui::TextAtlas>(
      R"(<TextAtlas text="345" texture="digits.png" firstChar="0" charWidth="10" charHeight="20" positionX="2"/>)");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->getString(), "345");
  // The size follows from the text length: "345" has three characters, so 3 x 10 = 30 wide and one
  // cell, 20, high.
  EXPECT_EQ(atlas->getVirtualRendererSize(), engine::Size(30, 20));  // three 10 x 20 cells
  EXPECT_EQ(atlas->getPositionX(), 2.f);
}

TEST_F(WidgetElements, LoadingBarTakesPictureAmountAndDirection) {
  auto* bar = widget<ui::LoadingBar>(
      R"(<LoadingBar texture="ui.plist/frame.png" percent="40" direction="LEFT"/>)");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getVirtualRendererSize(), engine::Size(10, 12));
  EXPECT_FLOAT_EQ(bar->getPercent(), 40.f);
  EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::LEFT);
  auto* right = widget<ui::LoadingBar>(R"(<LoadingBar texture="pic.png" direction="left"/>)");
  ASSERT_NE(right, nullptr);
  // The comparison is case-sensitive, which is why the lower-case "left" ends as RIGHT.
  EXPECT_EQ(right->getDirection(), ui::LoadingBar::Direction::RIGHT);  // anything but "LEFT"
  EXPECT_EQ(right->getVirtualRendererSize(), engine::Size(20, 16));
}

TEST_F(WidgetElements, SliderTakesItsBarAndBallPictures) {
  auto* slider = widget<ui::Slider>(
      R"(<Slider barTexture="pic.png" ballTextureNormal="ui.plist/ball.png" ballTexturePressed="ui.plist/ball.png" ballTextureDisabled="pic.png"/>)");
  ASSERT_NE(slider, nullptr);
  // The slider's size is that of the bar picture, 20 x 16, and not that of the 6 x 6 ball.
  EXPECT_EQ(slider->getVirtualRendererSize(), engine::Size(20, 16));
  ASSERT_NE(slider->getSlidBallNormalRenderer(), nullptr);
  // A sprite frame on the ball shows that the atlas reference was resolved as a frame and not
  // opened as a file.
  EXPECT_NE(slider->getSlidBallNormalRenderer()->getSpriteFrame(), nullptr);
}

TEST_F(WidgetElements, ImageViewTakesItsPicture) {
  auto* frame = widget<ui::ImageView>(R"(<ImageView texture="ui.plist/frame.png"/>)");
  ASSERT_NE(frame, nullptr);
  // For an atlas reference the stored name is the frame's alone; for a plain file, below, it is
  // the name as written.
  EXPECT_EQ(frame->getTextureName(), "frame.png");
  EXPECT_EQ(frame->getVirtualRendererSize(), engine::Size(10, 12));
  auto* file = widget<ui::ImageView>(R"(<ImageView texture="pic.png"/>)");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->getTextureName(), "pic.png");
  EXPECT_EQ(file->getVirtualRendererSize(), engine::Size(20, 16));
}

TEST_F(WidgetElements, CheckBoxTakesItsPicturesAndSelection) {
  auto* box = widget<ui::CheckBox>(
      R"(<CheckBox textureBackGround="pic.png" textureBackGroundSelected="pic.png"
                   textureBackGroundDisabled="pic.png" textureFrontCross="ui.plist/frame.png"
                   textureFrontCrossDisabled="ui.plist/frame.png" selected="true"/>)");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isSelected());
  // The background decides the size: 20 x 16, not the 10 x 12 of the cross.
  EXPECT_EQ(box->getVirtualRendererSize(), engine::Size(20, 16));
  ASSERT_NE(box->getRendererFrontCross(), nullptr);
  // One check box mixes both sources: its backgrounds are files, its crosses are atlas frames.
  EXPECT_NE(box->getRendererFrontCross()->getSpriteFrame(), nullptr);
  auto* unselected = widget<ui::CheckBox>(R"(<CheckBox selected="false"/>)");
  ASSERT_NE(unselected, nullptr);
  EXPECT_FALSE(unselected->isSelected());
}

}  // namespace
