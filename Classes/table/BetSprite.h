// The pop-up of a new table multiplier: "betchenyi.png" with the multiplier in large digits that
// shrink into place over half a second; then the pop-up removes itself. Engine thread only.
#pragma once

#include "engine/sprites/Sprite.h"

class BetSprite : public engine::Sprite {
 public:
  static constexpr const char* kFrame = "betchenyi.png";
  /// The digit sheet of the multiplier: cells of 26 x 50 points from the digit 0.
  static constexpr const char* kDigitSheet = "num_leave.png";
  static constexpr int kDigitWidth = 26;
  static constexpr int kDigitHeight = 50;
  /// Tag of the multiplier label under the pop-up.
  static constexpr int kTagLabel = 1;
  static constexpr float kShrinkSeconds = 0.5f;

  /// The pop-up of `multiplier`, to be added to the table layer at z 4; autoreleased. Null (a
  /// log line) when the atlases lack "betchenyi.png".
  static BetSprite* create(int multiplier);

  /// Places the pop-up left of the centre and starts the digits.
  void onEnter() override;
  /// Removes the pop-up (with cleanup). Warning: the pop-up may be freed by the call.
  void onDone();

  [[nodiscard]] int getMultiplier() const { return m_iMultiplier; }

 protected:
  BetSprite() = default;
  ~BetSprite() override = default;

 private:
  int m_iMultiplier = 0;
};
