// The own figure at the bottom left of the table: the boy or girl before the landlord is known,
// then the landlord or farmer. A short tap on it (one that stays within 19 points, ends on the
// figure and on none of the own cards) opens the player-info popup for the own player through
// the table layer it stands on. It claims touches without swallowing them, so the own cards
// that overlap it still take their taps. Engine thread only.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/events/IMEDelegate.h"
#include "engine/sprites/Sprite.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class SelfSprite : public engine::Sprite, public engine::IMEDelegate {
 public:
  /// A move of this many whole points or more on either axis is a drag.
  static constexpr int kDragPoints = 20;

  /// "boy.png" / "girl.png"; null (a log line) when the atlases lack the picture.
  static SelfSprite* create(bool male);
  /// "m_dizhu.png" / "f_dizhu.png" for the landlord, "m_nongming.png" / "f_nongming.png" for a
  /// farmer; null when the picture is missing.
  static SelfSprite* create(bool male, bool landlord);
  /// The picture the figure of that kind shows.
  [[nodiscard]] static const char* pictureOf(bool male);
  [[nodiscard]] static const char* pictureOf(bool male, bool landlord);

  /// Starts listening to touches.
  void onEnter() override;
  /// Stops listening.
  void onExit() override;

 protected:
  SelfSprite() = default;
  ~SelfSprite() override;

 private:
  static SelfSprite* createShowing(const char* frame);
  void onTouchEnded(const engine::Touch& touch);

  engine::Vec2 m_oTouchStart;                                 // GL points
  engine::EventListenerTouchOneByOne* m_pListener = nullptr;  // owned by the dispatcher
};
