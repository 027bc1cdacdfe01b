// The table server's side of the wildcard game: the wild rank of a hand, every reading of a play
// that the server accepts, the readings offered to the player when they differ, and the bots'
// answers from the wildcard hints. Pure; engine-free; the hints use process-wide counters, so
// bots' answers are for one thread (the table's).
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

  /// A bot's answer to the trick `toBeat` (its cards as announced, `trickCards`): the first
  /// wildcard hint the server accepts, else the first classic hint it accepts; empty (a pass)
  /// when none is.
  [[nodiscard]] static std::vector<int> chooseAnswer(const int hand[kHandSlots],
                                                     const std::vector<int>& trickCards,
                                                     const SPaiType& toBeat, int laizi);
};

}  // namespace devserver
