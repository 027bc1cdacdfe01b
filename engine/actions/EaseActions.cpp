// Easing curves and the wrappers that apply them.
#include "engine/actions/EaseActions.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {
namespace tween {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBackOvershoot = 1.70158f;           // about 10% overshoot
// The in-out curve halves the height of each half, so it needs a larger constant to keep the
// overshoot near 10%: about 2.595 dips to roughly -0.2, which is halved to -0.1.
constexpr float kBackInOutOvershoot = 1.70158f * 1.525f;

// Since 7.5625 is 2.75 squared, the first arc reaches exactly 1 at t = 1 / 2.75. Each later arc is
// centred between its joints and dips to 0.75, 0.9375 and 0.984375. For t = 0.5 the second arc
// applies: t becomes about -0.0455, and the result is 0.015625 + 0.75 = 0.765625.
float bounceTime(float t) {
  // Four parabolic arcs of decreasing height, joined at 1/2.75, 2/2.75 and 2.5/2.75.
  if (t < 1.f / 2.75f) return 7.5625f * t * t;
  if (t < 2.f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

}  // namespace

// With rate 2, 0.5 gives 0.25. The rate must be positive, since pow(0, 0) is 1 and the curve would
// no longer begin at 0.
float easeIn(float t, float rate) { return std::pow(t, rate); }
// This is the inverse function of easeIn, not its mirror image: with rate 2, 0.25 gives 0.5, and
// 0.5 gives about 0.707 where quadOut gives 0.75.
float easeOut(float t, float rate) { return std::pow(t, 1.f / rate); }
// Doubling t makes each half a full curve scaled to half height; the second half is the first
// turned about the midpoint. With rate 3, 0.25 gives 0.0625 and 0.75 gives 0.9375.
float easeInOut(float t, float rate) {
  t *= 2.f;
  if (t < 1.f) return 0.5f * std::pow(t, rate);
  return 1.f - 0.5f * std::pow(2.f - t, rate);
}

// A quarter of a cosine wave, flat at the start: 0.5 gives about 0.293.
float sineIn(float t) { return 1.f - std::cos(t * kPi / 2.f); }
float sineOut(float t) { return std::sin(t * kPi / 2.f); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1.f); }

float quadIn(float t) { return t * t; }
// Equal to 1 - (1 - t)^2, the mirror of quadIn: 0.5 gives 0.75.
float quadOut(float t) { return -t * (t - 2.f); }
float quadInOut(float t) {
  t *= 2.f;
  if (t < 1.f) return 0.5f * t * t;
  // The second half is shifted to run from 0 to 1. For an input of 0.75, t is 0.5 here and the
  // result is 0.875.
  t -= 1.f;
  return -0.5f * (t * (t - 2.f) - 1.f);
}

float cubicIn(float t) { return t * t * t; }
float cubicOut(float t) {
  // Moves t to -1..0, where the cube runs from -1 to 0; adding 1 brings it back to 0..1. An input
  // of 0.5 gives -0.125 + 1 = 0.875.
  t -= 1.f;
  return t * t * t + 1.f;
}
float cubicInOut(float t) {
  t *= 2.f;
  if (t < 1.f) return 0.5f * t * t * t;
  // After doubling, t lies in 1..2, and this moves it to -1..0 so the same power serves for the
  // closing half. An input of 0.75 gives 0.5 * (-0.125 + 2) = 0.9375.
  t -= 2.f;
  return 0.5f * (t * t * t + 2.f);
}

float quartIn(float t) { return t * t * t * t; }
float quartOut(float t) {
  t -= 1.f;
  // An even power loses the sign of the shifted t, so the result is negated, unlike in the cubic
  // and quintic versions. An input of 0.5 gives 1 - 0.0625 = 0.9375.
  return -(t * t * t * t - 1.f);
}
float quartInOut(float t) {
  t *= 2.f;
  if (t < 1.f) return 0.5f * t * t * t * t;
  t -= 2.f;
  return -0.5f * (t * t * t * t - 2.f);
}

float quintIn(float t) { return t * t * t * t * t; }
float quintOut(float t) {
  t -= 1.f;
  return t * t * t * t * t + 1.f;
}
float quintInOut(float t) {
  t *= 2.f;
  if (t < 1.f) return 0.5f * t * t * t * t * t;
  t -= 2.f;
  return 0.5f * (t * t * t * t * t + 2.f);
}

// The formula gives 2^-10, about 0.001, at t = 0, so the start is pinned to 0; expoOut pins its
// end for the same reason.
float expoIn(float t) { return t <= 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f)); }
float expoOut(float t) { return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t); }
float expoInOut(float t) {
  if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
  // Both halves give 0.5 at the midpoint, so the curve has no jump there. An input of 0.25 gives
  // 0.5 * 2^-5 = 0.015625.
  if (t < 0.5f) return 0.5f * std::pow(2.f, 10.f * (t * 2.f - 1.f));
  return 0.5f * (2.f - std::pow(2.f, -10.f * (t * 2.f - 1.f)));
}

// A quarter circle: 0.6 gives 1 - 0.8 = 0.2. Progress must stay within -1..1, as beyond that the
// square root is of a negative number and yields NaN.
float circIn(float t) { return 1.f - std::sqrt(1.f - t * t); }
float circOut(float t) {
  t -= 1.f;
  return std::sqrt(1.f - t * t);
}
float circInOut(float t) {
  t *= 2.f;
  if (t < 1.f) return -0.5f * (std::sqrt(1.f - t * t) - 1.f);
  t -= 2.f;
  return 0.5f * (std::sqrt(1.f - t * t) + 1.f);
}

// A sine wave whose amplitude grows from about 0.001 to 1. The shift s is a quarter period, which
// puts the sine at -1 when t reaches 1, so the negated product ends at 1. The period is a divisor
// and must not be 0.
float elasticIn(float t, float period) {
  if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
  const float s = period / 4.f;
  t -= 1.f;
  return -std::pow(2.f, 10.f * t) * std::sin((t - s) * 2.f * kPi / period);
}
float elasticOut(float t, float period) {
  if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
  const float s = period / 4.f;
  // At t near 0 the sine is -1, so the curve leaves from 0; the swing then dies down around 1, and
  // a remainder of up to about 0.001 is why t = 1 is handled above.
  return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / period) + 1.f;
}
float elasticInOut(float t, float period) {
  if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
  const float s = period / 4.f;
  // Maps progress to -1..1, with the growing wave below 0 and the decaying one above. Both
  // branches give 0.5 at the midpoint.
  t = t * 2.f - 1.f;
  if (t < 0.f) return -0.5f * std::pow(2.f, 10.f * t) * std::sin((t - s) * 2.f * kPi / period);
  return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / period) * 0.5f + 1.f;
}

// Falls below 0 first, to about -0.1 near t = 0.42, then rises to 1. An inner action under this
// curve therefore receives negative progress for a while.
float backIn(float t) { return t * t * ((kBackOvershoot + 1.f) * t - kBackOvershoot); }
float backOut(float t) {
  t -= 1.f;
  return t * t * ((kBackOvershoot + 1.f) * t + kBackOvershoot) + 1.f;
}
float backInOut(float t) {
  t *= 2.f;
  if (t < 1.f) return 0.5f * (t * t * ((kBackInOutOvershoot + 1.f) * t - kBackInOutOvershoot));
  t -= 2.f;
  return 0.5f * (t * t * ((kBackInOutOvershoot + 1.f) * t + kBackInOutOvershoot) + 2.f);
}

// The bounce played backwards and upside down: 0.5 gives 1 - 0.765625 = 0.234375.
float bounceIn(float t) { return 1.f - bounceTime(1.f - t); }
float bounceOut(float t) { return bounceTime(t); }
float bounceInOut(float t) {
  if (t < 0.5f) return (1.f - bounceTime(1.f - t * 2.f)) * 0.5f;
  return bounceTime(t * 2.f - 1.f) * 0.5f + 0.5f;
}

}  // namespace tween

// --- bases --------------------------------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* action) {
  if (action == nullptr) {
    log("Ease: the inner action is null");
    return false;
  }
  inner_ = action;
  // Taking over the inner duration lets this wrapper do the timekeeping; the inner action receives
  // only update() calls from it, not step().
  return ActionInterval::initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() = default;

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void ActionEase::stop() {
  if (inner_->getTarget() != nullptr) inner_->stop();
  ActionInterval::stop();
}

// Values between the ends are passed on without clamping, so back and elastic curves can hand the
// inner action progress below 0 or above 1.
void ActionEase::update(float t) {
  // The ends are exact whatever rounding the curve has, so eased actions land on their targets.
  inner_->update(t == 0.f ? 0.f : t == 1.f ? 1.f : ease(t));
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
  rate_ = rate;
  // The two-argument version hides the base one, so the call has to name ActionEase.
  return ActionEase::initWithAction(action);
}

bool EaseElastic::initWithAction(ActionInterval* action, float period) {
  period_ = period;
  return ActionEase::initWithAction(action);
}

// --- kinds --------------------------------------------------------------------------------------

// Kind, the kind its reverse uses, and the curve.
#define ENGINE_DEFINE_EASE(Kind, Mirror, curve)                                 \
  Kind* Kind::create(ActionInterval* action) {                                  \
    auto* ease = new Kind();                                                    \
    return autoreleaseIfInitialised(ease, ease->initWithAction(action));        \
  }                                                                             \
  Kind* Kind::clone() const {                                                   \
    ActionInterval* inner = getInnerAction()->clone();                          \
    return inner == nullptr ? nullptr : Kind::create(inner);                    \
  }                                                                             \
  ActionEase* Kind::reverse() const {                                           \
    ActionInterval* inner = getInnerAction()->reverse();                        \
    return inner == nullptr ? nullptr : Mirror::create(inner);                  \
  }                                                                             \
  float Kind::ease(float t) const { return tween::curve(t); }

// Clone and reverse read getRate() when called, so a rate changed through setRate carries over.
// Mirror must also be a rate ease, because its create takes the rate and its result is returned as
// an EaseRateAction.
#define ENGINE_DEFINE_RATE_EASE(Kind, Mirror, curve)                            \
  Kind* Kind::create(ActionInterval* action, float rate) {                      \
    auto* ease = new Kind();                                                    \
    return autoreleaseIfInitialised(ease, ease->initWithAction(action, rate));  \
  }                                                                             \
  Kind* Kind::clone() const {                                                   \
    ActionInterval* inner = getInnerAction()->clone();                          \
    return inner == nullptr ? nullptr : Kind::create(inner, getRate());         \
  }                                                                             \
  EaseRateAction* Kind::reverse() const {                                       \
    ActionInterval* inner = getInnerAction()->reverse();                        \
    return inner == nullptr ? nullptr : Mirror::create(inner, getRate());       \
  }                                                                             \
  float Kind::ease(float t) const { return tween::curve(t, getRate()); }

// The same pattern with the period in place of the rate; Mirror must derive from EaseElastic.
#define ENGINE_DEFINE_ELASTIC_EASE(Kind, Mirror, curve)                          \
  Kind* Kind::create(ActionInterval* action, float period) {                     \
    auto* ease = new Kind();                                                     \
    return autoreleaseIfInitialised(ease, ease->initWithAction(action, period)); \
  }                                                                              \
  Kind* Kind::clone() const {                                                    \
    ActionInterval* inner = getInnerAction()->clone();                           \
    return inner == nullptr ? nullptr : Kind::create(inner, getPeriod());        \
  }                                                                              \
  EaseElastic* Kind::reverse() const {                                           \
    ActionInterval* inner = getInnerAction()->reverse();                         \
    return inner == nullptr ? nullptr : Mirror::create(inner, getPeriod());      \
  }                                                                              \
  float Kind::ease(float t) const { return tween::curve(t, getPeriod()); }

// Each line generates create, clone, reverse and ease for one class. The third argument is looked
// up in tween, so it must name a function there with matching parameters. In and Out kinds name
// each other as mirror, and InOut kinds name themselves. A new kind also needs its declaration
// line in the header.
ENGINE_DEFINE_RATE_EASE(EaseIn, EaseOut, easeIn)
ENGINE_DEFINE_RATE_EASE(EaseOut, EaseIn, easeOut)
ENGINE_DEFINE_RATE_EASE(EaseInOut, EaseInOut, easeInOut)
ENGINE_DEFINE_EASE(EaseSineIn, EaseSineOut, sineIn)
ENGINE_DEFINE_EASE(EaseSineOut, EaseSineIn, sineOut)
ENGINE_DEFINE_EASE(EaseSineInOut, EaseSineInOut, sineInOut)
ENGINE_DEFINE_EASE(EaseQuadraticActionIn, EaseQuadraticActionOut, quadIn)
ENGINE_DEFINE_EASE(EaseQuadraticActionOut, EaseQuadraticActionIn, quadOut)
ENGINE_DEFINE_EASE(EaseQuadraticActionInOut, EaseQuadraticActionInOut, quadInOut)
ENGINE_DEFINE_EASE(EaseCubicActionIn, EaseCubicActionOut, cubicIn)
ENGINE_DEFINE_EASE(EaseCubicActionOut, EaseCubicActionIn, cubicOut)
ENGINE_DEFINE_EASE(EaseCubicActionInOut, EaseCubicActionInOut, cubicInOut)
ENGINE_DEFINE_EASE(EaseQuarticActionIn, EaseQuarticActionOut, quartIn)
ENGINE_DEFINE_EASE(EaseQuarticActionOut, EaseQuarticActionIn, quartOut)
ENGINE_DEFINE_EASE(EaseQuarticActionInOut, EaseQuarticActionInOut, quartInOut)
ENGINE_DEFINE_EASE(EaseQuinticActionIn, EaseQuinticActionOut, quintIn)
ENGINE_DEFINE_EASE(EaseQuinticActionOut, EaseQuinticActionIn, quintOut)
ENGINE_DEFINE_EASE(EaseQuinticActionInOut, EaseQuinticActionInOut, quintInOut)
ENGINE_DEFINE_EASE(EaseExponentialIn, EaseExponentialOut, expoIn)
ENGINE_DEFINE_EASE(EaseExponentialOut, EaseExponentialIn, expoOut)
ENGINE_DEFINE_EASE(EaseExponentialInOut, EaseExponentialInOut, expoInOut)
ENGINE_DEFINE_EASE(EaseCircleActionIn, EaseCircleActionOut, circIn)
ENGINE_DEFINE_EASE(EaseCircleActionOut, EaseCircleActionIn, circOut)
ENGINE_DEFINE_EASE(EaseCircleActionInOut, EaseCircleActionInOut, circInOut)
ENGINE_DEFINE_ELASTIC_EASE(EaseElasticIn, EaseElasticOut, elasticIn)
ENGINE_DEFINE_ELASTIC_EASE(EaseElasticOut, EaseElasticIn, elasticOut)
ENGINE_DEFINE_ELASTIC_EASE(EaseElasticInOut, EaseElasticInOut, elasticInOut)
ENGINE_DEFINE_EASE(EaseBackIn, EaseBackOut, backIn)
ENGINE_DEFINE_EASE(EaseBackOut, EaseBackIn, backOut)
ENGINE_DEFINE_EASE(EaseBackInOut, EaseBackInOut, backInOut)
ENGINE_DEFINE_EASE(EaseBounceIn, EaseBounceOut, bounceIn)
ENGINE_DEFINE_EASE(EaseBounceOut, EaseBounceIn, bounceOut)
ENGINE_DEFINE_EASE(EaseBounceInOut, EaseBounceInOut, bounceInOut)

#undef ENGINE_DEFINE_EASE
#undef ENGINE_DEFINE_RATE_EASE
#undef ENGINE_DEFINE_ELASTIC_EASE

}  // namespace engine
