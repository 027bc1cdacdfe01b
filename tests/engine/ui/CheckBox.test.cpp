// CheckBox: a tap toggles the selection and reports it after the click; pictures by state.
#include "engine/ui/CheckBox.h"

#include <string>
#include <vector>

#include "tests/engine/support/WidgetTestSupport.h"
#include "engine/sprites/Scale9Sprite.h"

namespace engine::ui {
namespace {

using engine::testing::WidgetTest;

// Taps a check box and checks its selection, its visible parts and the order in which its
// listeners run. makeBox registers a click listener and a selection listener that both append to
// events_, so one list shows what was reported and in which order.
class CheckBoxTest : public WidgetTest {
 protected:
  // A 40 x 40 box centred on (100, 100).
  CheckBox* makeBox() {
    CheckBox* box = CheckBox::create(picture("bg.png", 40, 40), picture("bg_s.png", 40, 40),
                                     picture("cross.png", 30, 30), picture("bg_d.png", 40, 40),
                                     picture("cross_d.png", 30, 30));
    box->setPosition(100.f, 100.f);
    box->addClickEventListener([this](Ref*) { events_.push_back("click"); });
    box->addEventListener([this](Ref*, CheckBox::EventType type) {
      events_.push_back(type == CheckBox::EventType::SELECTED ? "selected" : "unselected");
    });
    scene_->addChild(box);
    return box;
  }

  // Shared by both listeners; separate lists or counters would lose the order between click and
  // toggle.
  std::vector<std::string> events_;
};

TEST_F(CheckBoxTest, TapTogglesAfterTheClick) {
  CheckBox* box = makeBox();
  EXPECT_FALSE(box->isSelected());
  EXPECT_FALSE(box->getRendererFrontCross()->isVisible());
  tap(Vec2(100.f, 100.f));
  EXPECT_TRUE(box->isSelected());
  EXPECT_TRUE(box->getRendererFrontCross()->isVisible());
  tap(Vec2(100.f, 100.f));
  EXPECT_FALSE(box->isSelected());
  // Two taps give four entries: each click is reported before the selection change that it causes.
  EXPECT_EQ(events_, (std::vector<std::string>{"click", "selected", "click", "unselected"}));
}

TEST_F(CheckBoxTest, ReleaseOffTheBoxDoesNotToggle) {
  CheckBox* box = makeBox();
  touchBegan(Vec2(100.f, 100.f));
  // The touch began on the box but ends at (300, 300), outside its area, so not even the click is
  // reported.
  touchEnded(Vec2(300.f, 300.f));
  EXPECT_FALSE(box->isSelected());
  EXPECT_TRUE(events_.empty());
}

TEST_F(CheckBoxTest, SetSelectedReportsNothing) {
  CheckBox* box = makeBox();
  box->setSelected(true);
  EXPECT_TRUE(box->isSelected());
  EXPECT_TRUE(box->getRendererFrontCross()->isVisible());
  // A change made from code runs neither listener, although the cross is updated just as after a
  // tap.
  EXPECT_TRUE(events_.empty());
}

TEST_F(CheckBoxTest, DisabledBoxShowsItsDisabledBackgroundAndTakesNoTap) {
  CheckBox* box = makeBox();
  box->setEnabled(false);
  EXPECT_FALSE(box->getRendererBackground()->isVisible());  // the disabled one shows instead
  tap(Vec2(100.f, 100.f));
  EXPECT_FALSE(box->isSelected());
  EXPECT_TRUE(events_.empty());
}

}  // namespace
}  // namespace engine::ui
