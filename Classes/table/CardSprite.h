// One card of the player's own hand: the card face, its raised ("pulled") state and the touch
// handling by which the player picks cards, by a tap on one card or a slide across several.
// The table layer puts the cards under its card node with tag 800 + hand slot and lays the row
// out; every selectable card follows every touch, so a slide reaches all the cards it crosses.
// Engine thread only.
#pragma once

#include <cstdint>

#include "engine/sprites/Sprite.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class CardSpriteHost;

class CardSprite : public engine::Sprite {
 public:
  // Tags: the card of hand slot k is 800 + k under the card node; children of a card below.
  static constexpr int kSlotTagBase = 800;
  static constexpr int kHandSlots = 20;
  static constexpr int kTagMask = 200;
  static constexpr int kTagSuit = 201;  // the suit mark, or the wildcard mark
  static constexpr int kTagRank = 202;  // the rank label
  static constexpr int kMaskZ = 30;

  // Heights of the row (y of the card's centre, points) and the raise animation.
  static constexpr float kDownY = 131.f;
  static constexpr float kPulledY = 151.f;
  static constexpr float kPullSeconds = 1.f / 12.f;

  // Gesture thresholds, in whole points of distance from the touch's start.
  static constexpr int kMoveMinDx = 20;       // a move counts only beyond this
  static constexpr int kSlideMinDx = 30;      // an end beyond this is a slide ...
  static constexpr int kMaxSlideDy = 119;     // ... when it stayed within this height
  static constexpr int kTapMaxDistance = 30;  // an end below this both ways is a tap
  // A tap on the table above the hand (beyond both) counts toward a double tap.
  static constexpr float kTableMinX = 202.f;
  static constexpr float kTableMinY = 350.f;
  static constexpr int64_t kDoubleTapMillis = 99;

  static constexpr const char* kSelectSound = "SpecSelectCard.mp3";

  /// A card showing the blank frame "card_bk.png" (an empty sprite with a log line when the
  /// atlases lack it; never null), not selectable, not pulled, without mask; autoreleased. The
  /// face follows when the card enters the stage. With `touchable` the card registers its touch
  /// listener then. The two trailing flags change nothing.
  static CardSprite* create(int card, bool touchable, bool, bool);

  /// Records the target position and the visible right edge from the current position,
  /// registers the touch listener (once) and adds the face (once). An id outside 1..54 adds no
  /// face, reports the analytics event "CardException" ("error" = "invalid card m_iPoker") and
  /// asks the table connection to close.
  void onEnter() override;
  /// Ends a gesture in progress: the mask goes and the slide is forgotten.
  void onExit() override;

  /// The card id, 1..54 for a real card.
  [[nodiscard]] int getCard() const { return m_iPoker; }

  /// Stops the card's actions and moves it to y 151 (pulled) or 131, x unchanged: over 1/12 s
  /// with `animate`, else at once. Records the flag.
  void setPulled(bool pulled, bool animate);
  [[nodiscard]] bool isPulled() const { return m_bPulled; }

  /// On: shows the mask "card_mask.png" (tag 200, z 30, at the card's centre), made at the first
  /// use; off: hides it. Records the flag.
  void setMask(bool on);
  [[nodiscard]] bool isMaskShown() const { return m_bMask; }

  /// An unselectable card ignores touches (initially false).
  void setCanSelect(bool canSelect) { m_bCanSelect = canSelect; }
  [[nodiscard]] bool getCanSelect() const { return m_bCanSelect; }
  /// The row position the layout gave the card (points, in the card node's space).
  void setTargetPosition(const engine::Vec2& position) { m_oTargetPosition = position; }
  [[nodiscard]] const engine::Vec2& getTargetPosition() const { return m_oTargetPosition; }

  /// Recomputes the visible right edge and the neighbour flags from the other cards of the hand
  /// (by their target positions and z orders): the edge is the nearest left edge of a card
  /// drawn above this one that starts inside it, else the card's own right edge. Needs the
  /// card's grandparent to be the table layer (a CardSpriteHost); otherwise it logs
  /// "Can't find card BaseGameLayer " and keeps the previous values.
  void caclVisibleRect();
  /// The x where the visible part of the card ends (points).
  [[nodiscard]] float getVisibleRight() const { return m_fVisibleRight; }
  /// Whether some other card of the hand is drawn below (left) or above (right) this one.
  [[nodiscard]] bool hasLeftNeighbour() const { return m_bHasLeft; }
  [[nodiscard]] bool hasRightNeighbour() const { return m_bHasRight; }

  /// Gives a suited card the wildcard look when its point equals the point of `laiziCard`:
  /// the mark "laizi.png" and the rank label "card_laizi_%02d.png". Otherwise nothing. Before
  /// the card has entered the stage the look is kept and drawn with the face.
  void changeLaiziShow(int laiziCard);
  [[nodiscard]] bool isLaiziShow() const { return m_bLaiziLook; }

  /// The tap outcome at the end point `point` (GL points): on the visible part the card toggles
  /// (animated), plays the selection sound and the layer's invalid-play picture goes; on the
  /// table above the hand a second tap within 99 ms puts a pulled card down.
  void beClicked(engine::Touch* touch, const engine::Vec2& point);
  /// The slide outcome from the start point to `point`: a card the slide covered toggles
  /// (animated, no sound).
  void beSlided(engine::Touch* touch, const engine::Vec2& point);

  // The card's touch listener (scene-graph priority, not swallowing).
  bool onTouchBegan(engine::Touch* touch, engine::Event* event);
  void onTouchMoved(engine::Touch* touch, engine::Event* event);
  void onTouchEnded(engine::Touch* touch, engine::Event* event);
  /// As the end of a touch, without an outcome.
  void onTouchCancelled(engine::Touch* touch, engine::Event* event);

  /// Milliseconds of a monotonic clock, for the double tap. Null restores the steady clock; tests
  /// install their own. Engine thread.
  using TapClock = int64_t (*)();
  static void setTapClock(TapClock clock);

 protected:
  CardSprite() = default;
  ~CardSprite() override = default;

 private:
  void addFace();
  void addLaiziFace();
  void registerTouchListener();
  void endGesture();
  CardSpriteHost* findHost() const;
  [[nodiscard]] float left() const;
  [[nodiscard]] float bottom() const;
  [[nodiscard]] float top() const;
  [[nodiscard]] bool isInVisiblePart(const engine::Vec2& point) const;

  int m_iPoker = 0;              // the card id, 1..54
  bool m_bTouchEnabled = false;  // fixed at creation
  bool m_bPulled = false;
  bool m_bMask = false;
  bool m_bCanSelect = false;
  bool m_bFaceAdded = false;
  bool m_bLaiziLook = false;
  engine::Vec2 m_oTargetPosition;
  float m_fVisibleRight = 0.f;
  bool m_bHasLeft = false;
  bool m_bHasRight = false;

  // The gesture in progress (GL points).
  engine::Vec2 m_oTouchStart;
  bool m_bStartedOnCard = false;
  // The x values a slide recorded while it passed over the card's height. Only whether one lies
  // left of the card and one right of it matters, so the extremes stand for the whole set.
  bool m_bSlideRecorded = false;
  float m_fSlideMinX = 0.f;
  float m_fSlideMaxX = 0.f;
  bool m_bHasTapped = false;  // m_lLastTapTime holds a tap
  int64_t m_lLastTapTime = 0;
};
