// Internal to the wildcard rules (LaiziCardRules, LaiziCardPhase, and the table server's list of
// a play's readings, which must walk them the same way): which card ids are wild, the ranks a
// wildcard may stand for, and the walk over the ways a group of wildcards can be read.
// Standard library only; pure and allocation-free.
#pragma once

#include "rules/CardTypes.h"

namespace laizi_detail {

// A play or hand uses at most four cards as wildcards; any further card of the wildcard's point
// stands as itself.
constexpr int kMaxWildcards = kSuits;  // 4

// Wildcards stand for the rank ids 1..13 (ace, two, 3 .. queen, king), never for a joker.
constexpr int kRankFirst = 1;
constexpr int kRankLast = kRanksPerSuit;  // 13

/// Point of a rank id 1..13: ace 14, two 15, the others their own value (3..13).
constexpr int rankPoint(int rankId) {
  return rankId == 1 ? kPointAce : rankId == 2 ? kPointTwo : rankId;
}

/// True when laizi names a real card, so that cards of its point are wild. 0 and below (and
/// garbage above 54) mean "no wildcard": the play is read classically.
constexpr bool hasWildcard(int laizi) {
  return laizi >= kCardIdMin && laizi <= kCardIdMax;
}

/// The wildcards of a play are interchangeable, so a reading is a multiset of rank ids. It is
/// kept as a non-decreasing tuple and visited in lexicographic order of those tuples:
/// (1,1,1,1), (1,1,1,2), ..., (13,13,13,13). Multisets of n ranks out of 13 number
/// C(13 + n - 1, n): 13, 91, 455 and 1,820 for n = 1..4, against 13^n ordered tuples.
///
/// Why this order keeps "first in search order": the full search walks the 13^n tuples in
/// lexicographic order. Every tuple has the same classification as its sorted form (the same
/// multiset), and the sorted form is the lexicographically smallest arrangement of that
/// multiset. So the first tuple of the full walk that reaches any given result is already
/// sorted, and this walk meets it at the same place relative to every other first result.
struct RankMultiset {
  int ranks[kMaxWildcards] = {};
  int size = 0;
};

/// The first multiset of n ranks (all aces). n is clamped to 0..4; n = 0 is the one empty reading.
inline RankMultiset firstMultiset(int n) {
  RankMultiset m;
  m.size = n < 0 ? 0 : n > kMaxWildcards ? kMaxWildcards : n;
  for (int i = 0; i < m.size; ++i) m.ranks[i] = kRankFirst;
  return m;
}

/// Advances m to the next multiset in the order above; false (m unchanged) after the last.
inline bool nextMultiset(RankMultiset& m) {
  int k = m.size - 1;
  while (k >= 0 && m.ranks[k] == kRankLast) --k;
  if (k < 0) return false;
  const int raised = m.ranks[k] + 1;
  for (int i = k; i < m.size; ++i) m.ranks[i] = raised;  // keep the tuple non-decreasing
  return true;
}

/// The reading of wildcards played without natural cards: they stand as their own rank w.
/// One is a single, two a pair, three a triple, four the four-wildcard bomb; other counts none.
constexpr SPaiType wildcardsAlone(int count, int wildPoint) {
  switch (count) {
    case 1:
      return {kPaiSingle, wildPoint, 1, kAttachNone};
    case 2:
      return {kPaiOnePair, wildPoint, 1, kAttachNone};
    case 3:
      return {kPaiThreeRepeated, wildPoint, 1, kAttachNone};
    case kMaxWildcards:
      return {kPaiLaiziBomb, wildPoint, 1, kAttachNone};
    default:
      return {};
  }
}

}  // namespace laizi_detail
