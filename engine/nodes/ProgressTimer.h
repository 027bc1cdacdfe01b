// A progress timer: shows part of a sprite, as a sweep (radial) or a bar, by a percentage.
// Engine thread only.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

/// Anchor (0.5, 0.5); the content size is its sprite's. The sprite is drawn by the timer, not
/// added as a child. Setters normalise: the percentage into 0..100, the midpoint and the bar
/// change rate into 0..1 per axis.
class ProgressTimer : public Node {
 public:
  enum class Type { RADIAL, BAR };

  /// A radial timer at 0 % over `sprite` (retained; null gives a timer without a sprite).
  static ProgressTimer* create(Sprite* sprite);

  bool initWithSprite(Sprite* sprite);

  void setSprite(Sprite* sprite);
  [[nodiscard]] Sprite* getSprite() const { return sprite_; }
  void setType(Type type) { type_ = type; }
  [[nodiscard]] Type getType() const { return type_; }
  void setPercentage(float percentage);
  [[nodiscard]] float getPercentage() const { return percentage_; }
  /// Where a radial sweep turns, or where a bar grows from (default (0.5, 0.5)).
  void setMidpoint(const Vec2& midpoint);
  [[nodiscard]] const Vec2& getMidpoint() const { return midpoint_; }
  /// How much each axis of a bar grows with the percentage (default (1, 1)).
  void setBarChangeRate(const Vec2& rate);
  [[nodiscard]] const Vec2& getBarChangeRate() const { return barChangeRate_; }
  /// Runs the other way (counter-clockwise, or shrinking) when on (default off).
  void setReverseDirection(bool reverse) { reverseDirection_ = reverse; }
  [[nodiscard]] bool isReverseDirection() const { return reverseDirection_; }

  /// Colour and opacity go to the sprite too.
  void setColor(const Color3B& color) override;
  void setOpacity(uint8_t opacity) override;

 protected:
  ProgressTimer() = default;
  ~ProgressTimer() override;

 private:
  RefPtr<Sprite> sprite_;
  Type type_ = Type::RADIAL;
  float percentage_ = 0.f;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 barChangeRate_{1.f, 1.f};
  bool reverseDirection_ = false;
};

}  // namespace engine
