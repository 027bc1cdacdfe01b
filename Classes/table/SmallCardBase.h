// The small face-up card that ShowCardSprite and SmallCardSprite both draw: the blank small card
// "card_bk_s.png" with the suit (or wildcard) mark and the rank label, or a joker's whole face,
// added when the card enters the stage. Engine thread only.
#pragma once

#include "engine/sprites/Sprite.h"

class SmallCardBase : public engine::Sprite {
 public:
  static constexpr const char* kBlankFrame = "card_bk_s.png";

  /// Adds the face (once).
  void onEnter() override;

  /// The card id, 1..54.
  [[nodiscard]] int getCard() const { return m_iCard; }
  /// Whether the card wears the wildcard look.
  [[nodiscard]] bool isLaiziLook() const { return m_bLaiziLook; }

 protected:
  SmallCardBase() = default;
  ~SmallCardBase() override = default;

  /// Sets up a new card of a subclass: refuses (false, a log line naming `className`) an id
  /// outside 1..54; otherwise keeps the values and shows the blank frame (an empty sprite with a
  /// log line when the atlases lack it).
  bool initWithCard(const char* className, int card, bool laiziLook);

 private:
  int m_iCard = 0;
  bool m_bLaiziLook = false;
  bool m_bFaceAdded = false;
};

/// Creates T (a SmallCardBase with a protected default constructor that befriends this) for
/// `card`, autoreleased, or null for an id outside 1..54.
template <typename T>
T* createSmallCard(const char* className, int card, bool laiziLook) {
  T* sprite = new T();
  if (!sprite->initWithCard(className, card, laiziLook)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}
