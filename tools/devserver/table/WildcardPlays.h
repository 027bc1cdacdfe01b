// The table server's side of the wildcard game: every reading of a play that the server accepts,
// from which the readings offered to the player when they differ are taken. Pure; any thread.
#pragma once

#include "rules/CardTypes.h"

#include <vector>

namespace devserver {

/// One way the server counts a play: its pattern and, per card in play order, the id it
/// counts as and the own card it comes from (the same id for a natural card; for a wildcard a
/// card of the rank it stands for that the play itself does not hold).
struct WildcardReading {
  SPaiType type;
  std::vector<int> counted;
  std::vector<int> own;
};

class WildcardPlays {
 public:
  WildcardPlays() = delete;

  /// Readings a choice offers at most.
  static constexpr int kMaxOffered = 2;
  /// The wild ranks a hand may draw: the rank ids 1..13 (ace .. king).
  static constexpr int kFirstRank = 1;
  static constexpr int kLastRank = kRanksPerSuit;

  /// Every reading of `cards` (own ids, checked by the caller) with the rank of `laizi` wild
  /// that may be played: as a lead when `toBeat` is null, else over *toBeat. One reading per
  /// pattern and point, best first (higher pattern code, then higher point), each with the first
  /// rank multiset that reaches it (aces first). Wildcards alone, or a play without wildcards,
  /// have their one reading. Empty when nothing is accepted.
  [[nodiscard]] static std::vector<WildcardReading> acceptedReadings(const std::vector<int>& cards,
                                                                     int laizi,
                                                                     const SPaiType* toBeat);

  /// True when `a` and `b` differ enough to let the player choose: pattern or point.
  [[nodiscard]] static bool differ(const SPaiType& a, const SPaiType& b);
};

}  // namespace devserver
