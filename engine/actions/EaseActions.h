// Easing wrappers: an ActionEase runs an inner interval action with its progress reshaped by an
// easing curve. Every curve maps 0 to 0 and 1 to 1; back and elastic overshoot in between.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

/// The easing curves as plain functions of progress t in [0, 1].
namespace tween {
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);
float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);
float quartIn(float t);
float quartOut(float t);
float quartInOut(float t);
float quintIn(float t);
float quintOut(float t);
float quintInOut(float t);
float expoIn(float t);
float expoOut(float t);
float expoInOut(float t);
float circIn(float t);
float circOut(float t);
float circInOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
}  // namespace tween

/// Holds (retains) the inner action; its duration is the inner one's.
class ActionEase : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;
  void stop() override;
  /// inner->update(ease(t)), with ease(0) = 0 and ease(1) = 1 exactly.
  void update(float t) override;
  [[nodiscard]] ActionInterval* getInnerAction() const { return inner_; }

 protected:
  ActionEase() = default;
  ~ActionEase() override;
  /// False (log line) for a null action.
  bool initWithAction(ActionInterval* action);
  /// The curve; the default is linear.
  [[nodiscard]] virtual float ease(float t) const { return t; }

 private:
  RefPtr<ActionInterval> inner_;
};

/// An ease with a rate parameter (EaseIn: t^rate).
class EaseRateAction : public ActionEase {
 public:
  [[nodiscard]] float getRate() const { return rate_; }
  void setRate(float rate) { rate_ = rate; }

 protected:
  EaseRateAction() = default;
  bool initWithAction(ActionInterval* action, float rate);

 private:
  float rate_ = 2.f;
};

/// An ease with a period (elastic; default 0.3).
class EaseElastic : public ActionEase {
 public:
  [[nodiscard]] float getPeriod() const { return period_; }
  void setPeriod(float period) { period_ = period; }

 protected:
  EaseElastic() = default;
  bool initWithAction(ActionInterval* action, float period);

 private:
  float period_ = 0.3f;
};

#define ENGINE_DECLARE_EASE(Kind)                              \
  class Kind : public ActionEase {                             \
   public:                                                     \
    static Kind* create(ActionInterval* action);               \
    [[nodiscard]] Kind* clone() const override;                \
    [[nodiscard]] ActionEase* reverse() const override;        \
                                                               \
   protected:                                                  \
    Kind() = default;                                          \
    [[nodiscard]] float ease(float t) const override;          \
  };

#define ENGINE_DECLARE_RATE_EASE(Kind)                          \
  class Kind : public EaseRateAction {                          \
   public:                                                      \
    static Kind* create(ActionInterval* action, float rate);    \
    [[nodiscard]] Kind* clone() const override;                 \
    [[nodiscard]] EaseRateAction* reverse() const override;     \
                                                                \
   protected:                                                   \
    Kind() = default;                                           \
    [[nodiscard]] float ease(float t) const override;           \
  };

#define ENGINE_DECLARE_ELASTIC_EASE(Kind)                                  \
  class Kind : public EaseElastic {                                        \
   public:                                                                 \
    static Kind* create(ActionInterval* action, float period = 0.3f);      \
    [[nodiscard]] Kind* clone() const override;                            \
    [[nodiscard]] EaseElastic* reverse() const override;                   \
                                                                           \
   protected:                                                              \
    Kind() = default;                                                      \
    [[nodiscard]] float ease(float t) const override;                      \
  };

// create() returns null (with a log line) for a null action. reverse() wraps the reversed inner
// action in the mirrored ease (In <-> Out, InOut stays), null when the inner has no reverse.
ENGINE_DECLARE_RATE_EASE(EaseIn)
ENGINE_DECLARE_RATE_EASE(EaseOut)
ENGINE_DECLARE_RATE_EASE(EaseInOut)
ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseQuadraticActionIn)
ENGINE_DECLARE_EASE(EaseQuadraticActionOut)
ENGINE_DECLARE_EASE(EaseQuadraticActionInOut)
ENGINE_DECLARE_EASE(EaseCubicActionIn)
ENGINE_DECLARE_EASE(EaseCubicActionOut)
ENGINE_DECLARE_EASE(EaseCubicActionInOut)
ENGINE_DECLARE_EASE(EaseQuarticActionIn)
ENGINE_DECLARE_EASE(EaseQuarticActionOut)
ENGINE_DECLARE_EASE(EaseQuarticActionInOut)
ENGINE_DECLARE_EASE(EaseQuinticActionIn)
ENGINE_DECLARE_EASE(EaseQuinticActionOut)
ENGINE_DECLARE_EASE(EaseQuinticActionInOut)
ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)
ENGINE_DECLARE_EASE(EaseExponentialInOut)
ENGINE_DECLARE_EASE(EaseCircleActionIn)
ENGINE_DECLARE_EASE(EaseCircleActionOut)
ENGINE_DECLARE_EASE(EaseCircleActionInOut)
ENGINE_DECLARE_ELASTIC_EASE(EaseElasticIn)
ENGINE_DECLARE_ELASTIC_EASE(EaseElasticOut)
ENGINE_DECLARE_ELASTIC_EASE(EaseElasticInOut)
ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseBackInOut)
ENGINE_DECLARE_EASE(EaseBounceIn)
ENGINE_DECLARE_EASE(EaseBounceOut)
ENGINE_DECLARE_EASE(EaseBounceInOut)

#undef ENGINE_DECLARE_EASE
#undef ENGINE_DECLARE_RATE_EASE
#undef ENGINE_DECLARE_ELASTIC_EASE

}  // namespace engine
