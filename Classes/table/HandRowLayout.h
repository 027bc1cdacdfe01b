// Where the cards of the own hand stand in their row: the spacing that fits n cards into the
// visible width, and the x of the i-th card in sorted order for the two arrangements (left-aligned
// when the bottom cards join the landlord's hand, centred after a play and on reconnection).
// The table layers place their CardSprites by it. Pure functions; any thread.
#pragma once

class HandRowLayout {
 public:
  HandRowLayout() = delete;

  /// The cards' z order and tag base: the i-th card in sorted order takes z 800 + i.
  static constexpr int kZBase = 800;
  /// Up to this many cards share one spacing, so a short hand does not spread out.
  static constexpr int kFixedSpacingCards = 17;
  /// x of the first card of the left-aligned row (points).
  static constexpr float kLeftAlignedX = 183.f;
  /// x from which the centred row counts its slots (points).
  static constexpr float kCentredX = 203.f;
  /// The centred row stands this much tighter than the left-aligned one (points).
  static constexpr float kCentredTighter = 5.f;

  /// base = trunc(visibleWidth - 110) - 20; spacing = (base - 126) / (n - 1) for n above 17,
  /// else (base - 126) / 16 (points).
  [[nodiscard]] static float spacing(float visibleWidth, int cardCount);
  /// x of card `index` (0-based, sorted order) of `cardCount` in the left-aligned row: 183 + i s.
  [[nodiscard]] static float leftAlignedX(float visibleWidth, int cardCount, int index);
  /// x of card `index` in the centred row: with s' = s - 5 and first = 0 above 17 cards, else
  /// ((18 for an even count, 17 for an odd one) - n) / 2 - 1 in whole numbers,
  /// 203 + (first + i) s', plus s' / 2 for an odd count. Up to 17 cards centre on 203 + 7.5 s'.
  [[nodiscard]] static float centredX(float visibleWidth, int cardCount, int index);
};
