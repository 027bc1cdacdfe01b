// The tip a room item shows for two seconds when the player's coins do not fit the room: a
// crying face over "minscore.png" for too few coins, a smiling one over "maxscore.png" for too
// many, on the room-card picture "btn_room_bk.png". Engine thread only.
#pragma once

#include "engine/sprites/Sprite.h"

enum EScoreTipType : int {
  kScoreTipMax = 0,  ///< the coins exceed the room's maximum
  kScoreTipMin = 1,  ///< the coins are below the room's minimum
};

class ScoreTipSprite : public engine::Sprite {
 public:
  /// Seconds a tip stays before it removes itself.
  static constexpr float kShowSeconds = 2.f;

  /// A tip of `type` on its card picture; null when initialisation fails.
  static ScoreTipSprite* create(EScoreTipType type);
  using engine::Sprite::init;
  bool init(EScoreTipType type);
  /// Adds the face and the text picture and starts the countdown the first time.
  void onEnter() override;

  [[nodiscard]] EScoreTipType getType() const { return m_eType; }

 protected:
  ScoreTipSprite() = default;

 private:
  EScoreTipType m_eType = kScoreTipMax;
  bool m_bBuilt = false;
};

/// A face that cries (four frames "cry1.png".."cry4.png", 0.15 s each) until it is removed.
class AnimateCry : public engine::Sprite {
 public:
  static constexpr float kSecondsPerFrame = 0.15f;
  static AnimateCry* create();
  void onEnter() override;

 protected:
  AnimateCry() = default;

 private:
  bool m_bStarted = false;
};

/// A face that smiles once ("smile2.png", then "smile1.png", 0.15 s each) and stays smiling.
class AnimateSmile : public engine::Sprite {
 public:
  static constexpr float kSecondsPerFrame = 0.15f;
  static AnimateSmile* create();
  void onEnter() override;

 protected:
  AnimateSmile() = default;

 private:
  bool m_bStarted = false;
};
