// Internal to the rule library (no other layer includes it): the point of every card id as a
// compile-time table, so the hot paths convert an id with one bounds check and one load.
#pragma once

#include <array>

#include "rules/CardTypes.h"

namespace card_internal {

// Rank digits (id % 13) that do not read as their own value.
constexpr int kDigitKing = 0;
constexpr int kDigitAce = 1;
constexpr int kDigitTwo = 2;

// The point formula: jokers 16 and 17; digit 0 the king 13, 1 the ace 14, 2 the two 15, else
// the digit itself (3..12); anything outside 1..54 is kPointInvalid.
constexpr int pointFormula(int id) {
  if (id < kCardIdMin || id > kCardIdMax) return kPointInvalid;
  if (id == kCardIdBigJoker) return kPointBigJoker;
  if (id == kCardIdSmallJoker) return kPointSmallJoker;
  const int digit = id % kRanksPerSuit;
  if (digit == kDigitKing) return kPointKing;
  if (digit == kDigitAce) return kPointAce;
  if (digit == kDigitTwo) return kPointTwo;
  return digit;
}

// kPointOfId[id] = pointFormula(id) for id 0..54.
constexpr std::array<int, kCardIdMax + 1> makePointTable() {
  std::array<int, kCardIdMax + 1> table{};
  for (int id = 0; id <= kCardIdMax; ++id) table[id] = pointFormula(id);
  return table;
}
inline constexpr std::array<int, kCardIdMax + 1> kPointOfId = makePointTable();

// Point of any int: the table for 0..54, kPointInvalid for everything else.
inline int pointOfId(int id) {
  return static_cast<unsigned>(id) <= static_cast<unsigned>(kCardIdMax) ? kPointOfId[id]
                                                                        : kPointInvalid;
}

static_assert(pointFormula(13) == kPointKing && pointFormula(14) == kPointAce &&
              pointFormula(41) == kPointTwo);

}  // namespace card_internal
