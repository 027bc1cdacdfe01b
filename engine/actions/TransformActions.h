// Scale and rotation over time.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// Scales to (sx, sy).
class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  [[nodiscard]] ScaleTo* clone() const override;
  [[nodiscard]] ScaleTo* reverse() const override;  // null

 protected:
  ScaleTo() = default;
  bool initWithDuration(float duration, float scaleX, float scaleY);

  float endX_ = 1.f, endY_ = 1.f;
  float startX_ = 1.f, startY_ = 1.f;
};

/// Multiplies the start scale by (sx, sy).
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float scale);
  static ScaleBy* create(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  [[nodiscard]] ScaleBy* clone() const override;
  [[nodiscard]] ScaleBy* reverse() const override;  // by (1/sx, 1/sy)

 protected:
  ScaleBy() = default;

 private:
  float byX_ = 1.f, byY_ = 1.f;
};

/// Rotates to `degrees` the short way round (at most 180 degrees either way).
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  [[nodiscard]] RotateTo* clone() const override;
  [[nodiscard]] RotateTo* reverse() const override;  // null

 protected:
  RotateTo() = default;

 private:
  float end_ = 0.f;
  float start_ = 0.f;
  float diff_ = 0.f;
};

/// Adds `degrees` (clockwise when positive).
class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  [[nodiscard]] RotateBy* clone() const override;
  [[nodiscard]] RotateBy* reverse() const override;

 protected:
  RotateBy() = default;

 private:
  float delta_ = 0.f;
  float start_ = 0.f;
};

}  // namespace engine
