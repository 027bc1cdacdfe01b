// Fade, tint and blink actions.
#include "engine/actions/ColorActions.h"

#include <gtest/gtest.h>

#include "tests/engine/actions/ActionFixture.h"

namespace engine::testing {
namespace {

using ColorActionsTest = ActionFixture;

TEST_F(ColorActionsTest, FadesStartFromTheCurrentOpacity) {
  struct Case {
    const char* what;
    uint8_t start;
    int kind;  // 0 FadeIn, 1 FadeOut, 2 FadeTo 200
    uint8_t atHalf, atEnd;
  };
  const Case cases[] = {
      {"FadeIn from 55", 55, 0, 155, 255},   // 55 + 200 · 0.5
      {"FadeOut from 100", 100, 1, 50, 0},
      {"FadeTo 200 from 0", 0, 2, 100, 200},
  };
  // The cases share one node, so each sets its own start opacity first, and the two halves of 0.5
  // s let its fade finish before the next case begins.
  for (const Case& c : cases) {
    node_->setOpacity(c.start);
    // The casts give the branches of the conditional one common type; pointers to different fade
    // classes would not compile together.
    Action* action = c.kind == 0   ? static_cast<Action*>(FadeIn::create(1.f))
                     : c.kind == 1 ? static_cast<Action*>(FadeOut::create(1.f))
                                   : static_cast<Action*>(FadeTo::create(1.f, 200));
    runFor(action, 0.5f);
    EXPECT_EQ(node_->getOpacity(), c.atHalf) << c.what;
    advance(0.5f);
    EXPECT_EQ(node_->getOpacity(), c.atEnd) << c.what;
  }
}

TEST_F(ColorActionsTest, FadeInAndFadeOutReverseIntoEachOther) {
  EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1.f)->reverse()), nullptr);
  EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1.f)->reverse()), nullptr);
  // FadeTo knows only its target opacity, not where it began, so it has no reverse and gives null.
  EXPECT_EQ(FadeTo::create(1.f, 3)->reverse(), nullptr);
}

TEST_F(ColorActionsTest, TintToAndTintBy) {
  node_->setColor(Color3B{0, 100, 200});
  runFor(TintTo::create(1.f, 200, 100, 0), 0.5f);
  // Halfway in each channel: 0 + 200 · 0.5, 100 unchanged, 200 - 200 · 0.5.
  EXPECT_EQ(node_->getColor(), (Color3B{100, 100, 100}));
  advance(0.5f);
  EXPECT_EQ(node_->getColor(), (Color3B{200, 100, 0}));
  // By (+100, -50, +10), clamped at 255 and 0: (255, 50, 10).
  runFor(TintBy::create(0.5f, 100, -50, 10), 0.5f);
  EXPECT_EQ(node_->getColor(), (Color3B{255, 50, 10}));
}

TEST_F(ColorActionsTest, BlinkTogglesAndRestoresVisibility) {
  // Two blinks over 1 s: hidden for the first half of each half second.
  node_->runAction(Blink::create(1.f, 2));
  std::vector<bool> seen;
  // Each entry is the time added since the previous look, not a time from the start.
  for (float t : {0.1f, 0.2f, 0.2f, 0.1f, 0.1f, 0.3f}) {  // at 0.1, 0.3, 0.5, 0.6, 0.7, 1.0
    advance(t);
    seen.push_back(node_->isVisible());
  }
  // t = 0.1 -> 0.1 in slice 0.5 (< 0.25: hidden); 0.3 -> 0.3 (shown); 0.5 -> 0.0 (hidden);
  // 0.6 -> 0.1 (hidden); 0.7 -> 0.2 (hidden); the end restores the original (visible).
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, false, false, true}));
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ColorActionsTest, StoppingABlinkRestoresVisibility) {
  node_->setVisible(true);
  // One blink over 1 s hides the node for the first 0.5 s, so at 0.1 s it is stopped while hidden.
  node_->runAction(Blink::create(1.f, 1));
  advance(0.1f);
  EXPECT_FALSE(node_->isVisible());
  node_->stopAllActions();
  // Stopping has to put the visibility back itself: no action is left that would show the node
  // again.
  EXPECT_TRUE(node_->isVisible());
}

}  // namespace
}  // namespace engine::testing
