// The extension slider control: a background track, a progress picture and a thumb, for a value
// between a minimum and a maximum. Engine thread only.
#pragma once

#include <string>

#include "engine/extension/Control.h"

namespace engine {
class Sprite;
}

namespace engine::extension {

/// Anchor (0.5, 0.5); the content size is the background's. The thumb stands at the value's
/// fraction of the width and the progress picture is cut to that fraction. VALUE_CHANGED is
/// sent on every setValue (also when the value does not change) and so on every step of a
/// touch: a touch that begins on the control (or within half a thumb of either end) sets the
/// value from its x position, and moving it keeps doing so.
class ControlSlider : public Control {
 public:
  /// Pictures from image files; a missing file leaves that picture empty (logged by the
  /// sprite). Never null.
  static ControlSlider* create(const std::string& backgroundFile, const std::string& progressFile,
                               const std::string& thumbFile);
  /// Null (log line) when a sprite is null.
  static ControlSlider* create(Sprite* background, Sprite* progress, Sprite* thumb);
  bool initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb);

  /// Brought into minimum .. maximum; then VALUE_CHANGED.
  void setValue(float value);
  [[nodiscard]] float getValue() const { return value_; }
  /// Also the lowest value a touch can give. A minimum at or above the maximum moves the
  /// maximum to minimum + 1. The value is set again (VALUE_CHANGED).
  void setMinimumValue(float value);
  [[nodiscard]] float getMinimumValue() const { return minimumValue_; }
  /// Also the highest value a touch can give. A maximum at or below the minimum moves the
  /// minimum to maximum - 1. The value is set again (VALUE_CHANGED).
  void setMaximumValue(float value);
  [[nodiscard]] float getMaximumValue() const { return maximumValue_; }
  /// Limits what a touch can give, inside minimum .. maximum.
  void setMinimumAllowedValue(float value) { minimumAllowedValue_ = value; }
  [[nodiscard]] float getMinimumAllowedValue() const { return minimumAllowedValue_; }
  void setMaximumAllowedValue(float value) { maximumAllowedValue_ = value; }
  [[nodiscard]] float getMaximumAllowedValue() const { return maximumAllowedValue_; }

  [[nodiscard]] Sprite* getBackgroundSprite() const { return background_; }
  [[nodiscard]] Sprite* getProgressSprite() const { return progress_; }
  [[nodiscard]] Sprite* getThumbSprite() const { return thumb_; }

  [[nodiscard]] bool isTouchInside(const Touch* touch) const override;
  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;
  void setEnabled(bool enabled) override;

 protected:
  ControlSlider() = default;

 private:
  /// The value a point of the control's space stands for, within the allowed range.
  [[nodiscard]] float valueForLocation(const Vec2& location) const;
  void layout();

  Sprite* background_ = nullptr;  // children
  Sprite* progress_ = nullptr;
  Sprite* thumb_ = nullptr;
  Rect progressRect_;  // the progress picture's full texture rectangle
  float value_ = 0.f;
  float minimumValue_ = 0.f;
  float maximumValue_ = 1.f;
  float minimumAllowedValue_ = 0.f;
  float maximumAllowedValue_ = 1.f;
};

}  // namespace engine::extension
