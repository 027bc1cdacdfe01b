// A mood animation over a figure: the landlord's or a farmer's normal, smile or cry frames at
// 0.22 s a frame. The normal mood plays once and goes; smile and cry hold their first frame for
// 1 s, then repeat until the sprite removes itself 2.5 s after it entered the stage. The caller
// adds it as a child of the figure; it centres itself there and is mirrored on the right seat.
// Engine thread only.
#pragma once

#include "engine/sprites/Sprite.h"
#include "table/TableParts.h"
#include "table/model/TableSeats.h"

class AvatarAnimate : public engine::Sprite {
 public:
  static constexpr float kSecondsPerFrame = 0.22f;
  static constexpr float kHoldSeconds = 1.f;
  static constexpr float kLifeSeconds = 2.5f;

  /// One set of frames: the printf name of frame k (1-based) and the number of frames.
  struct FrameSet {
    const char* format;
    int count;
  };
  /// The frames of a figure in a mood; a mood outside the three gives the normal set.
  [[nodiscard]] static FrameSet framesOf(bool male, bool landlord, EAvatarType mood);

  /// The sprite showing frame 01 of its set; null (a log line) when that frame is missing.
  static AvatarAnimate* create(bool male, bool landlord, EAvatarType mood, EPosition seat);

  /// Places itself at its parent's centre and starts the animation.
  void onEnter() override;

  [[nodiscard]] bool isMale() const { return m_bMale; }
  [[nodiscard]] bool isLandlord() const { return m_bLandlord; }
  [[nodiscard]] EAvatarType getMood() const { return m_eMood; }
  [[nodiscard]] EPosition getSeat() const { return m_eSeat; }

 protected:
  AvatarAnimate() = default;
  ~AvatarAnimate() override = default;

 private:
  bool m_bMale = true;
  bool m_bLandlord = false;
  EAvatarType m_eMood = kAvatarNormal;
  EPosition m_eSeat = kPosSelf;
  bool m_bStarted = false;
};
