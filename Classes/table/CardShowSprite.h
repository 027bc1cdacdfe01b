// The cards of one play (or the cards a seat still held when the hand ended) as an overlapping
// row of small cards in front of that seat, highest point first. In the wildcard game the
// wildcards of a play are shown as the cards they stand for, with the wildcard look, so that
// the play reads as its pattern. Engine thread only.
#pragma once

#include <vector>

#include "engine/sprites/Sprite.h"
#include "table/model/TableSeats.h"

class CardShowSprite : public engine::Sprite {
 public:
  /// Tag given at creation; the table layer replaces it with its own when it adds the row.
  static constexpr int kDefaultTag = 445;
  // Geometry of the row (points): each card is scaled to 62 x 81 and overlaps the previous one,
  // 28 points on; a side seat shows 11 or more cards in two lines of up to ten.
  static constexpr float kCardWidth = 62.f;
  static constexpr float kCardHeight = 81.f;
  static constexpr float kCardStep = 28.f;
  static constexpr int kCardsPerLine = 10;
  static constexpr int kCardZBase = 700;
  static constexpr float kTwoLineWidth = 314.f;
  static constexpr float kTwoLineHeight = 129.f;

  /// A row of `cards` for `seat` (kPosShangjia left, kPosXiajia right, kPosSelf own), a
  /// leftover row when `leftover`, with `laiziCard` the card whose rank is wild (negative for
  /// none); autoreleased, never null. Ids outside 1..54 are left out of the row, each with a log
  /// line. The content size is (28 (n - 1) + 62) x 81 for n cards, or 314 x 129 for a side seat
  /// with 11 or more. The fifth argument changes nothing. The cards are added when the row
  /// enters the stage.
  static CardShowSprite* create(const std::vector<int>& cards, EPosition seat, bool leftover,
                                int laiziCard, int);

  /// A play row of `cards` as they are counted, with the wildcard look on card i when
  /// `marked[i]`: no wildcard is read or substituted (a reading the player chose names its
  /// counted ids itself). Ids outside 1..54 are left out with their marks.
  static CardShowSprite* createCounted(const std::vector<int>& cards,
                                       const std::vector<bool>& marked, EPosition seat);

  /// Builds the row (once) and places it in front of its seat.
  void onEnter() override;

  /// The ids the wildcards of a play stand for, in the order of the wildcards: walking
  /// `trueCards` (a classification's natural cards then the wildcards' readings), a value seen
  /// once is taken as it is; a repeated suited value v takes the first of its rank's four ids
  /// r + 13j (r = (v - 1) % 13 + 1, j = 0..3) not taken yet, or nothing when all four are (a
  /// repeated value outside 1..52 takes nothing). The ids of `cards` themselves are then left
  /// out.
  [[nodiscard]] static std::vector<int> findLaizi(const std::vector<int>& cards,
                                                  const std::vector<int>& trueCards);

  /// The row's cards as shown (wildcards replaced by what they stand for) and which of them wear
  /// the wildcard look, in play order.
  [[nodiscard]] const std::vector<int>& getCards() const { return m_vCards; }
  [[nodiscard]] const std::vector<bool>& getMarked() const { return m_vMarked; }
  [[nodiscard]] EPosition getSeat() const { return m_eSeat; }
  [[nodiscard]] bool isLeftover() const { return m_bLeftover; }

 protected:
  CardShowSprite() = default;
  ~CardShowSprite() override = default;

 private:
  void substituteLaizi();
  [[nodiscard]] bool isTwoLines() const;
  void addCards();
  void placeRow();

  std::vector<int> m_vCards;
  std::vector<bool> m_vMarked;
  EPosition m_eSeat = kPosNone;
  bool m_bLeftover = false;
  int m_iLaiziCard = -1;
  bool m_bBuilt = false;
};
