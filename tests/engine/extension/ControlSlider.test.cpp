// ControlSlider: the value range, VALUE_CHANGED from setValue and from touches, the thumb and
// progress layout, and touches near the ends.
#include "engine/extension/ControlSlider.h"

#include <vector>

#include "tests/engine/support/WidgetTestSupport.h"
#include "engine/sprites/Sprite.h"

namespace engine::extension {
namespace {

using engine::testing::WidgetTest;

class ControlSliderTest : public WidgetTest {
 protected:
  // A 200 x 20 track centred on (300, 300): it covers x 200..400, y 290..310; the 30 x 30 thumb
  // lets touches begin 15 points beyond either end.
  ControlSlider* makeSlider() {
    ControlSlider* slider = ControlSlider::create(
        picture("slider_outer.png", 200, 20), picture("slider_inner.png", 200, 20),
        picture("slider_thumb.png", 30, 30));
    slider->setPosition(300.f, 300.f);
    slider->addTargetWithActionForControlEvents(
        nullptr, [this](Ref* sender, Control::EventType) {
          values_.push_back(static_cast<ControlSlider*>(sender)->getValue());
        },
        Control::EventType::VALUE_CHANGED);
    scene_->addChild(slider);
    return slider;
  }

  std::vector<float> values_;
};

TEST_F(ControlSliderTest, DefaultsAndSize) {
  ControlSlider* slider = makeSlider();
  EXPECT_EQ(slider->getContentSize(), Size(200.f, 20.f));
  EXPECT_FLOAT_EQ(slider->getMinimumValue(), 0.f);
  EXPECT_FLOAT_EQ(slider->getMaximumValue(), 1.f);
  EXPECT_FLOAT_EQ(slider->getValue(), 0.f);
  EXPECT_EQ(slider->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(ControlSliderTest, SetValueReportsEveryTimeAndIsKeptInRange) {
  ControlSlider* slider = makeSlider();
  slider->setValue(0.25f);
  slider->setValue(0.25f);  // unchanged, still reported
  slider->setValue(7.f);
  slider->setValue(-1.f);
  EXPECT_EQ(values_, (std::vector<float>{0.25f, 0.25f, 1.f, 0.f}));
}

TEST_F(ControlSliderTest, ThumbAndProgressFollowTheValue) {
  ControlSlider* slider = makeSlider();
  slider->setValue(0.25f);
  // A quarter of 200: the thumb at x 50 of the track, the progress cut to 50 of its 200.
  EXPECT_EQ(slider->getThumbSprite()->getPosition(), Vec2(50.f, 10.f));
  EXPECT_EQ(slider->getProgressSprite()->getTextureRect().size, Size(50.f, 20.f));
  EXPECT_EQ(slider->getProgressSprite()->getContentSize(), Size(50.f, 20.f));
}

TEST_F(ControlSliderTest, TouchSetsTheValueFromWhereItIs) {
  ControlSlider* slider = makeSlider();
  touchBegan(Vec2(250.f, 300.f));  // 50 of 200
  touchMoved(Vec2(350.f, 300.f));  // 150 of 200
  touchMoved(Vec2(900.f, 300.f));  // past the end: the maximum
  touchEnded(Vec2(900.f, 300.f));
  EXPECT_EQ(values_, (std::vector<float>{0.25f, 0.75f, 1.f}));
  EXPECT_FALSE(slider->isSelected());
}

TEST_F(ControlSliderTest, TouchesBeginOnTheTrackOrHalfAThumbBeyondIt) {
  makeSlider();
  const struct {
    float x;
    bool taken;
  } cases[] = {{186.f, true}, {184.f, false}, {414.f, true}, {416.f, false}};
  for (const auto& c : cases) {
    values_.clear();
    tap(Vec2(c.x, 300.f));
    EXPECT_EQ(!values_.empty(), c.taken) << c.x;
  }
  values_.clear();
  tap(Vec2(300.f, 320.f));  // above the track
  EXPECT_TRUE(values_.empty());
}

TEST_F(ControlSliderTest, RangeAndAllowedRange) {
  ControlSlider* slider = makeSlider();
  slider->setMaximumValue(10.f);
  slider->setMinimumValue(2.f);
  values_.clear();
  slider->setMaximumAllowedValue(6.f);
  tap(Vec2(390.f, 300.f));  // 190 of 200: 2 + 0.95 x 8 = 9.6, held at the allowed 6
  EXPECT_EQ(values_, (std::vector<float>{6.f}));
  slider->setMinimumValue(20.f);  // at or above the maximum: the maximum becomes 21
  EXPECT_FLOAT_EQ(slider->getMaximumValue(), 21.f);
  EXPECT_FLOAT_EQ(slider->getValue(), 20.f);
}

TEST_F(ControlSliderTest, DisabledOrRemovedHandlerTakesNothing) {
  ControlSlider* slider = makeSlider();
  slider->setEnabled(false);
  tap(Vec2(300.f, 300.f));
  EXPECT_TRUE(values_.empty());
  slider->setEnabled(true);
  slider->removeTargetWithActionForControlEvents(nullptr, Control::EventType::VALUE_CHANGED);
  slider->setValue(0.5f);
  EXPECT_TRUE(values_.empty());
}

TEST_F(ControlSliderTest, NullSpriteIsRefused) {
  clearLog();
  EXPECT_EQ(ControlSlider::create(nullptr, Sprite::create(), Sprite::create()), nullptr);
  EXPECT_EQ(logCount("ControlSlider:"), 1u);
}

}  // namespace
}  // namespace engine::extension
