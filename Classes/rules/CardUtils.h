// Per-card conversions of the rule library: comparison point and sound number of a card id.
// Pure static functions; any thread.
#pragma once

#include <vector>

#include "rules/CardTypes.h"

class CardUtils {
 public:
  CardUtils() = delete;

  /// Comparison point of a card id: 3..12 by rank digit, king 13, ace 14, two 15, small joker
  /// 16, big joker 17. An id outside 1..54 gives kPointInvalid (0).
  static int getCardCaclPoint(int cardId);

  /// Sound number naming a card's voice file: the point, except ace 1, two 2, small joker 14,
  /// big joker 15 (so 1..15). An id outside 1..54 gives 0.
  static int getCardEffectPoint(int cardId);

  /// True when value occurs in values.
  static bool contain(const std::vector<int>& values, int value);

  /// True when cardId is a real card (1..54), not an empty slot or garbage.
  static bool isValidCardId(int cardId) { return cardId >= kCardIdMin && cardId <= kCardIdMax; }
};
