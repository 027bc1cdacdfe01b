// Easing curves: exact ends, values worked out by hand, and the wrappers passing eased progress.
#include "engine/actions/EaseActions.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/MoveActions.h"
#include "tests/engine/actions/ActionFixture.h"
#include "tests/engine/support/SceneProbes.h"

namespace engine::testing {
namespace {

using EaseActionsTest = ActionFixture;

// One check of one curve: `make` wraps a given inner action in the ease, and the ease must turn
// progress `t` into `expected`. The function type returns the base class, so rows that build
// different ease classes fit in one table.
struct Curve {
  const char* name;
  std::function<ActionEase*(ActionInterval*)> make;
  float t;
  // May lie outside 0..1, since elastic and back curves overshoot: 1.015625 and -0.0876975 below.
  float expected;
};

// Each row: the curve at one point, worked out from its formula.
const Curve kCurves[] = {
    {"EaseIn 2", [](ActionInterval* a) { return EaseIn::create(a, 2.f); }, 0.5f, 0.25f},
    {"EaseOut 2", [](ActionInterval* a) { return EaseOut::create(a, 2.f); }, 0.25f, 0.5f},
    {"EaseInOut 2", [](ActionInterval* a) { return EaseInOut::create(a, 2.f); }, 0.25f, 0.125f},
    // 1 - cos(pi/4) = 0.29289322
    {"SineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.5f, 0.29289322f},
    {"SineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.5f, 0.70710678f},
    {"SineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.5f, 0.5f},
    {"QuadIn", [](ActionInterval* a) { return EaseQuadraticActionIn::create(a); }, 0.5f, 0.25f},
    {"QuadOut", [](ActionInterval* a) { return EaseQuadraticActionOut::create(a); }, 0.5f, 0.75f},
    {"QuadInOut", [](ActionInterval* a) { return EaseQuadraticActionInOut::create(a); }, 0.25f, 0.125f},
    {"CubicIn", [](ActionInterval* a) { return EaseCubicActionIn::create(a); }, 0.5f, 0.125f},
    {"CubicOut", [](ActionInterval* a) { return EaseCubicActionOut::create(a); }, 0.5f, 0.875f},
    {"CubicInOut", [](ActionInterval* a) { return EaseCubicActionInOut::create(a); }, 0.25f, 0.0625f},
    {"QuartIn", [](ActionInterval* a) { return EaseQuarticActionIn::create(a); }, 0.5f, 0.0625f},
    {"QuartOut", [](ActionInterval* a) { return EaseQuarticActionOut::create(a); }, 0.5f, 0.9375f},
    // t = 1.5 - 2 = -0.5: -0.5 · (0.0625 - 2) = 0.96875
    {"QuartInOut", [](ActionInterval* a) { return EaseQuarticActionInOut::create(a); }, 0.75f, 0.96875f},
    {"QuintIn", [](ActionInterval* a) { return EaseQuinticActionIn::create(a); }, 0.5f, 0.03125f},
    {"QuintOut", [](ActionInterval* a) { return EaseQuinticActionOut::create(a); }, 0.5f, 0.96875f},
    {"QuintInOut", [](ActionInterval* a) { return EaseQuinticActionInOut::create(a); }, 0.75f, 0.984375f},
    {"ExpoIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, 0.5f, 0.03125f},
    {"ExpoOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 0.5f, 0.96875f},
    {"ExpoInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }, 0.25f, 0.015625f},
    // 1 - sqrt(1 - 0.36) = 0.2
    {"CircIn", [](ActionInterval* a) { return EaseCircleActionIn::create(a); }, 0.6f, 0.2f},
    {"CircOut", [](ActionInterval* a) { return EaseCircleActionOut::create(a); }, 0.4f, 0.8f},
    {"CircInOut", [](ActionInterval* a) { return EaseCircleActionInOut::create(a); }, 0.3f, 0.1f},
    // period 0.3: 2^-5 · sin(5π/6) + 1 = 1.015625; In: -2^-5 · sin(π/6) = -0.015625
    {"ElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }, 0.5f, 1.015625f},
    {"ElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); }, 0.5f, -0.015625f},
    // 2t - 1 = 0: 2^0 · sin(-0.075 · 2π / 0.3) · 0.5 + 1 = sin(-π/2) · 0.5 + 1 = 0.5
    {"ElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); }, 0.5f, 0.5f},
    // overshoot s = 1.70158: 0.25 · (2.70158 · 0.5 - 1.70158) = -0.0876975
    {"BackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, 0.5f, -0.0876975f},
    {"BackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.5f, 1.0876975f},
    {"BackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, 0.5f, 0.5f},
    // second arc: 7.5625 · (0.5 - 1.5/2.75)^2 + 0.75 = 0.765625
    {"BounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.5f, 0.765625f},
    {"BounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, 0.5f, 0.234375f},
    {"BounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }, 0.25f, 0.1171875f},
};

// Drives each ease by hand instead of through the scene. The probe stands as the inner action and
// keeps the last progress it was handed, which is the eased value; calling update directly gives
// exactly `t`, free of frame rounding.
TEST_F(EaseActionsTest, CurvesMatchTheirFormulas) {
  for (const Curve& c : kCurves) {
    ProbeAction* probe = ProbeAction::create(1.f, nullptr);
    ActionEase* ease = c.make(probe);
    // Starting comes before any update, in the order a running action would see.
    ease->startWithTarget(node_);
    ease->update(c.t);
    EXPECT_NEAR(probe->last(), c.expected, 1e-5) << c.name;
  }
}

// The ends are compared exactly because a formula alone can miss them: 2^(10 · (t - 1)), the usual
// exponential ease-in, gives about 0.00098 at t = 0. A miss at 1 would leave an eased move beside
// its destination.
TEST_F(EaseActionsTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (const Curve& c : kCurves) {
    // A new probe for each curve, so that last() cannot hold a value from the curve before.
    ProbeAction* probe = ProbeAction::create(1.f, nullptr);
    ActionEase* ease = c.make(probe);
    ease->startWithTarget(node_);
    ease->update(0.f);
    EXPECT_EQ(probe->last(), 0.f) << c.name;
    ease->update(1.f);
    EXPECT_EQ(probe->last(), 1.f) << c.name;
  }
}

TEST_F(EaseActionsTest, AnEasedMoveLandsExactlyOnTime) {
  // Ease-in of rate 0.5 over the lobby's 0.5 s slide: at 0.25 s the progress is sqrt(0.5).
  node_->setPosition(0, 0);
  // Linear progress at 0.25 s is 0.25 / 0.5 = 0.5, and ease-in raises it to the rate: 0.5^0.5 =
  // 0.7071. A rate below 1 thus makes the start fast, and x is already about -724 of -1024.
  runFor(EaseIn::create(MoveTo::create(0.5f, Vec2(-1024, 0)), 0.5f), 0.25f);
  EXPECT_NEAR(node_->getPositionX(), -1024.f * 0.70710678f, 1e-2);
  advance(0.25f);
  // The end is compared exactly, while the halfway point is allowed 0.01 for rounding.
  EXPECT_EQ(node_->getPosition(), Vec2(-1024, 0));
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

// 0.3 is the period when none is given, and the elastic rows of the table above were worked out
// with it; changing the default would break those rows too.
TEST_F(EaseActionsTest, ElasticPeriodIsAParameter) {
  EXPECT_EQ(EaseElasticOut::create(DelayTime::create(1.f))->getPeriod(), 0.3f);
  EXPECT_EQ(EaseElasticOut::create(DelayTime::create(1.f), 0.45f)->getPeriod(), 0.45f);
}

// Two things have to turn round. The cast shows that the curve became its mirror, sine-out for
// sine-in; the move from x = 10 back to 0 shows that the inner MoveBy of +10 became -10.
TEST_F(EaseActionsTest, ReversingMirrorsTheCurveAndReversesTheInnerAction) {
  ActionEase* back = EaseSineIn::create(MoveBy::create(1.f, Vec2(10, 0)))->reverse();
  ASSERT_NE(dynamic_cast<EaseSineOut*>(back), nullptr);
  node_->setPosition(10, 0);
  runFor(back, 1.f);
  // At the end the eased progress is 1 for either curve, so this line tests the inner action
  // alone.
  EXPECT_NEAR(node_->getPositionX(), 0.f, 1e-4);
  // An ease can be reversed only if its inner action can: MoveTo has no reverse, so the wrapper
  // gives null rather than an ease around nothing.
  EXPECT_EQ(EaseSineIn::create(MoveTo::create(1.f, Vec2(1, 1)))->reverse(), nullptr);
  // Creating an ease around a null action gives null as well.
  EXPECT_EQ(EaseIn::create(nullptr, 2.f), nullptr);
}

}  // namespace
}  // namespace engine::testing
