// Opacity, tint and blinking over time. Opacity values 0..255; intermediate values round to the
// nearest integer.
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"

namespace engine {

/// From the opacity at start to `opacity`.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  [[nodiscard]] FadeTo* clone() const override;
  [[nodiscard]] FadeTo* reverse() const override;  // null

 protected:
  FadeTo() = default;
  bool initWithDuration(float duration, uint8_t opacity);

  uint8_t to_ = 255;
  uint8_t from_ = 255;
};

/// To 255 from the current opacity.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  [[nodiscard]] FadeIn* clone() const override;
  [[nodiscard]] FadeTo* reverse() const override;  // a FadeOut

 protected:
  FadeIn() = default;
};

/// To 0 from the current opacity.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  [[nodiscard]] FadeOut* clone() const override;
  [[nodiscard]] FadeTo* reverse() const override;  // a FadeIn

 protected:
  FadeOut() = default;
};

class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
  static TintTo* create(float duration, const Color3B& color);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  [[nodiscard]] TintTo* clone() const override;
  [[nodiscard]] TintTo* reverse() const override;  // null

 protected:
  TintTo() = default;

 private:
  Color3B to_;
  Color3B from_;
};

/// Adds (dr, dg, db) to the start colour, clamped to 0..255.
class TintBy : public ActionInterval {
 public:
  static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  [[nodiscard]] TintBy* clone() const override;
  [[nodiscard]] TintBy* reverse() const override;

 protected:
  TintBy() = default;

 private:
  int16_t deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
  Color3B from_;
};

/// Toggles visibility `times` times over the duration: in each of the `times` equal slices the
/// target is hidden for the first half and shown for the second. The visibility at start is
/// restored when the action stops.
class Blink : public ActionInterval {
 public:
  static Blink* create(float duration, int times);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  [[nodiscard]] Blink* clone() const override;
  [[nodiscard]] Blink* reverse() const override;

 protected:
  Blink() = default;

 private:
  int times_ = 0;
  bool originalVisible_ = true;
};

}  // namespace engine
