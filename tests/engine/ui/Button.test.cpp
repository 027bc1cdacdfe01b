// Button: pictures by state, size from the normal picture, title, pressed zoom, and taps.
#include "engine/ui/Button.h"

#include <string>
#include <vector>

#include "tests/engine/support/WidgetTestSupport.h"
#include "engine/label/Label.h"
#include "engine/sprites/Scale9Sprite.h"

namespace engine::ui {
namespace {

using engine::testing::WidgetTest;

// Drives buttons with simulated touches and checks which picture shows, how large button and title
// become and when a click is reported. makeButton places a button with three pictures in the
// scene, and touches are then sent at scene points on or off its area. shown() turns the
// visibility of the three picture renderers into a word, so a state change can be checked with one
// comparison.
class ButtonTest : public WidgetTest {
 protected:
  // A 120 x 40 button centred on (200, 200): it covers x 140..260, y 180..220.
  Button* makeButton() {
    // The three sizes differ on purpose of the checks: only the normal picture may set the
    // button's size, and the smaller ones have to be scaled to fit it.
    Button* button = Button::create(picture("normal.png", 120, 40), picture("pressed.png", 110, 36),
                                    picture("disabled.png", 100, 30));
    button->setPosition(200.f, 200.f);
    scene_->addChild(button);
    return button;
  }

  // Which of the three pictures is visible: "normal", "pressed", "disabled" or "none".
  static std::string shown(const Button* button) {
    // Names are joined rather than the first one returned, so two pictures visible at once give
    // "normalpressed", which matches no expected value.
    std::string result;
    if (button->getRendererNormal()->isVisible()) result += "normal";
    if (button->getRendererClicked()->isVisible()) result += "pressed";
    if (button->getRendererDisabled()->isVisible()) result += "disabled";
    return result.empty() ? "none" : result;
  }
};

TEST_F(ButtonTest, IsTouchEnabledAndSizedByTheNormalPicture) {
  Button* button = makeButton();
  EXPECT_TRUE(button->isTouchEnabled());
  EXPECT_EQ(button->getContentSize(), Size(120.f, 40.f));
  EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(button->getNormalTextureName(), "normal.png");
}

TEST_F(ButtonTest, ShowsThePictureOfItsState) {
  Button* button = makeButton();
  EXPECT_EQ(shown(button), "normal");
  touchBegan(Vec2(200.f, 200.f));
  EXPECT_EQ(shown(button), "pressed");
  // The touch is still down, but leaving the area is enough to bring the normal picture back.
  touchMoved(Vec2(400.f, 400.f));  // off the button
  EXPECT_EQ(shown(button), "normal");
  touchEnded(Vec2(400.f, 400.f));
  button->setEnabled(false);
  EXPECT_EQ(shown(button), "disabled");
  button->setEnabled(true);
  // Brightness alone selects the disabled picture, even though the button is enabled again.
  button->setBright(false);
  EXPECT_EQ(shown(button), "disabled");
}

TEST_F(ButtonTest, StateWithoutItsOwnPictureShowsTheNormalOne) {
  Button* button = Button::create(picture("only.png", 50, 50));
  scene_->addChild(button);
  button->setPosition(100.f, 100.f);
  touchBegan(Vec2(100.f, 100.f));
  EXPECT_EQ(shown(button), "normal");
  touchEnded(Vec2(100.f, 100.f));
  button->setEnabled(false);
  EXPECT_EQ(shown(button), "normal");
}

TEST_F(ButtonTest, DisabledButtonTakesNoTap) {
  Button* button = makeButton();
  int clicks = 0;
  button->addClickEventListener([&clicks](Ref*) { ++clicks; });
  button->setEnabled(false);
  // This tap is dropped, not saved up: after enabling, the next tap brings the count to 1, not 2.
  tap(Vec2(200.f, 200.f));
  EXPECT_EQ(clicks, 0);
  button->setEnabled(true);
  tap(Vec2(200.f, 200.f));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PicturesFromSpriteFrames) {
  // PLIST makes the names refer to sprite frames instead of files; the size still comes from the
  // normal picture.
  Button* button = Button::create(frame("btn_ok.png", 80, 30), frame("btn_ok_hover.png", 80, 30), "",
                                  TextureResType::PLIST);
  EXPECT_EQ(button->getContentSize(), Size(80.f, 30.f));
  EXPECT_EQ(shown(button), "normal");
}

TEST_F(ButtonTest, GivenSizeWinsOverThePicture) {
  Button* button = Button::create();
  button->setContentSize(Size(200.f, 60.f));  // before the picture, as a layout file may do
  button->loadTextureNormal(picture("wide.png", 100, 30));
  EXPECT_EQ(button->getContentSize(), Size(200.f, 60.f));
  // Without scale 9 the 100 x 30 picture is scaled by 2 to fill 200 x 60.
  EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleX(), 2.f);
  EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleY(), 2.f);
  // With scale 9 the renderer itself takes the size 200 x 60, so its scale must go back to 1.
  // Keeping the 2 would draw it at 400 x 120.
  button->setScale9Enabled(true);
  EXPECT_EQ(button->getRendererNormal()->getContentSize(), Size(200.f, 60.f));
  EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleX(), 1.f);
}

TEST_F(ButtonTest, TitleIsCentredWithItsFontAndColour) {
  Button* button = makeButton();
  button->setTitleText("OK");
  button->setTitleFontSize(20.f);
  button->setTitleColor(Color3B{86, 25, 0});
  EXPECT_EQ(button->getTitleText(), "OK");
  EXPECT_EQ(button->getTitleColor(), (Color3B{86, 25, 0}));
  // Fetched once and used after both font changes, so changing the font must keep the same Label
  // object.
  Label* title = button->getTitleRenderer();
  EXPECT_EQ(title->getPosition(), Vec2(60.f, 20.f));  // centre of 120 x 40
  EXPECT_FLOAT_EQ(title->getSystemFontSize(), 20.f);
  // The name picks the kind of label: a path to a .ttf file gives a TTF label, a plain font name
  // further down gives a system font.
  button->setTitleFontName("fonts/round.ttf");
  EXPECT_EQ(title->getLabelType(), Label::LabelType::TTF);
  EXPECT_EQ(title->getTTFConfig().fontFilePath, "fonts/round.ttf");
  button->setTitleFontName("Marker Felt");
  EXPECT_EQ(title->getLabelType(), Label::LabelType::SYSTEM_FONT);
}

TEST_F(ButtonTest, ButtonWithoutPictureTakesTheTitleSize) {
  Button* button = Button::create();
  button->setTitleFontSize(20.f);
  button->setTitleText("GO");
  // Default metrics: two characters of 20 / 2 = 10 points, one line of 20 x 1.25 = 25 points.
  EXPECT_EQ(button->getContentSize(), Size(20.f, 25.f));
}

TEST_F(ButtonTest, PressedActionGrowsThePictureWhilePressed) {
  Button* button = makeButton();
  button->setPressedActionEnabled(true);
  touchBegan(Vec2(200.f, 200.f));
  // The pressed picture (110 x 36) fitted to 120 x 40, then grown by 1 + 0.1.
  EXPECT_FLOAT_EQ(button->getRendererClicked()->getScaleX(), 120.f / 110.f * 1.1f);
  EXPECT_FLOAT_EQ(button->getTitleRenderer()->getScaleX(), 1.1f);
  touchEnded(Vec2(200.f, 200.f));
  EXPECT_FLOAT_EQ(button->getTitleRenderer()->getScaleX(), 1.f);
}

TEST_F(ButtonTest, MissingPictureIsLoggedOnceAndLeavesTheStateEmpty) {
  // Drops what set-up may have logged, so the count below covers this one load.
  clearLog();
  Button* button = Button::create("nowhere.png");
  // A missing picture does not make create fail: the button exists with size zero and can be given
  // a picture later.
  EXPECT_NE(button, nullptr);
  EXPECT_EQ(logCount("nowhere.png"), 1u);
  EXPECT_EQ(button->getContentSize(), Size::ZERO);
  EXPECT_EQ(shown(button), "none");
  button->loadTextureNormal(picture("late.png", 10, 10));  // a good load still works
  EXPECT_EQ(button->getContentSize(), Size(10.f, 10.f));
  EXPECT_EQ(shown(button), "normal");
}

}  // namespace
}  // namespace engine::ui
