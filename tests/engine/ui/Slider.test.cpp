// ui::Slider: percent from touches, events, layout of the bar, progress and ball.
#include "engine/ui/Slider.h"

#include <string>
#include <vector>

#include "tests/engine/support/WidgetTestSupport.h"
#include "engine/sprites/Scale9Sprite.h"

namespace engine::ui {
namespace {

using engine::testing::WidgetTest;
using Event = Slider::EventType;

// Checks how a slider turns a touch position into a whole percent and how it reports this. The
// factory places a bar of known width in the scene and logs events as words, with changes of value
// logged as the number itself. Tests either drive it with touches and compare the log, or set the
// percent from code and look at the ball and the progress picture. The percent is the distance
// from the bar's left edge divided by its width, so two points make one percent here.
class SliderTest : public WidgetTest {
 protected:
  // A 200 x 20 bar centred on (300, 300): it covers x 200..400, y 290..310.
  Slider* makeSlider() {
    Slider* slider = Slider::create(picture("bar.png", 200, 20), picture("ball.png", 30, 30));
    slider->loadProgressBarTexture(picture("progress.png", 200, 20));
    slider->setPosition(300.f, 300.f);
    slider->addEventListener([this](Ref* sender, Event type) {
      const int percent = static_cast<Slider*>(sender)->getPercent();
      switch (type) {
        // The value is read from the slider during the event, so the log shows that it was stored
        // before the listener was called.
        case Event::ON_PERCENTAGE_CHANGED: events_.push_back(std::to_string(percent)); break;
        case Event::ON_SLIDEBALL_DOWN: events_.push_back("down"); break;
        case Event::ON_SLIDEBALL_UP: events_.push_back("up"); break;
        case Event::ON_SLIDEBALL_CANCEL: events_.push_back("cancel"); break;
      }
    });
    scene_->addChild(slider);
    return slider;
  }

  std::vector<std::string> events_;
};

TEST_F(SliderTest, SizedByTheBarAndTouchEnabled) {
  Slider* slider = makeSlider();
  EXPECT_EQ(slider->getContentSize(), Size(200.f, 20.f));
  EXPECT_TRUE(slider->isTouchEnabled());
  EXPECT_EQ(slider->getPercent(), 0);
}

// The down event comes before the first change of value, and the up event comes last. Once begun
// on the bar, the touch is followed far outside it, and a move that rounds to the same percent
// adds no entry.
TEST_F(SliderTest, TouchSetsWholePercentsAndReportsChanges) {
  Slider* slider = makeSlider();
  touchBegan(Vec2(250.f, 300.f));  // 50 of 200: 25 %
  touchMoved(Vec2(250.4f, 300.f)); // 25.2 %: still 25, nothing reported
  touchMoved(Vec2(351.2f, 300.f)); // 151.2 of 200: 75.6 %, rounded to 76
  touchMoved(Vec2(900.f, 300.f));  // past the end: 100
  touchEnded(Vec2(900.f, 300.f));
  EXPECT_EQ(events_, (std::vector<std::string>{"down", "25", "76", "100", "up"}));
  EXPECT_EQ(slider->getPercent(), 100);
}

TEST_F(SliderTest, SetPercentMovesTheBallAndProgressSilently) {
  Slider* slider = makeSlider();
  slider->setPercent(40);
  EXPECT_TRUE(events_.empty());
  // 40 % of 200 = 80.
  EXPECT_EQ(slider->getSlidBallNormalRenderer()->getPosition(), Vec2(80.f, 10.f));
  // Without nine-slice scaling the progress picture is stretched from its own width of 200, so the
  // scale equals the share, 0.4.
  EXPECT_FLOAT_EQ(slider->getProgressBarRenderer()->getScaleX(), 80.f / 200.f);
  slider->setPercent(250);
  EXPECT_EQ(slider->getPercent(), 100);
  // Lowering the maximum also lowers a percent that is now above it, from 100 to 50.
  slider->setMaxPercent(50);
  EXPECT_EQ(slider->getPercent(), 50);
}

TEST_F(SliderTest, CancelledTouchIsReported) {
  makeSlider();
  // The point is 100 of 200 along the bar, hence 50. A cancelled touch ends with "cancel" and no
  // "up", so a listener has to handle both endings.
  touchBegan(Vec2(300.f, 300.f));
  touchCancelled(Vec2(300.f, 300.f));
  EXPECT_EQ(events_, (std::vector<std::string>{"down", "50", "cancel"}));
}

TEST_F(SliderTest, TouchOffTheBarIsNotTaken) {
  makeSlider();
  // x 300 is within the bar, but y 350 is above its top edge at 310.
  tap(Vec2(300.f, 350.f));
  EXPECT_TRUE(events_.empty());
}

}  // namespace
}  // namespace engine::ui
