// Wildcard classification: every multiset of ranks for a play's wildcards is merged into the
// sorted points of its natural cards and classified by the classic positional checks; the best
// reading wins. Validation for the wildcard table sits on top.
#include "rules/LaiziCardRules.h"

#include <cstddef>  // size_t

#include "rules/CardRules.h"
#include "rules/CardUtils.h"
#include "rules/LaiziReadings.h"

namespace {

using laizi_detail::RankMultiset;

// Ace 14 and two 15 become the rank ids 1 and 2 when a substitute id is formed.
constexpr int kRankOffsetAceTwo = kRanksPerSuit;

// Points of natural card ids, sorted ascending into out. Refuses more than 20 cards or an id
// outside 1..54, so every later index into a point array is checked.
bool sortedPointsOf(const std::vector<int>& cards, int* out, int& count) {
  count = 0;
  if (cards.size() > static_cast<size_t>(kMaxPlayCards)) return false;
  for (int id : cards) {
    const int point = CardUtils::getCardCaclPoint(id);
    if (point == kPointInvalid) return false;
    int i = count++;
    for (; i > 0 && out[i - 1] > point; --i) out[i] = out[i - 1];  // at most 20: insertion
    out[i] = point;
  }
  return true;
}

// Calls visit(reading, ranks) for every reading of wildCount wildcards beside the natural points
// (sorted ascending), in multiset order, until visit returns false. A reading that makes a four of
// a kind is a soft bomb: with a wildcard in the play no four can be all natural. Plays longer than
// 20 cards have no reading and visit nothing.
template <typename Visit>
void forEachReading(const int* naturalPoints, int naturalCount, int wildCount, Visit&& visit) {
  const int total = naturalCount + wildCount;
  if (wildCount < 1 || wildCount > laizi_detail::kMaxWildcards || total > kMaxPlayCards) return;
  RankMultiset ranks = laizi_detail::firstMultiset(wildCount);
  int points[kMaxPlayCards];
  do {
    // The substitutes' points, ascending (rank order is not point order: ace and two are high).
    int subs[laizi_detail::kMaxWildcards];
    for (int k = 0; k < wildCount; ++k) {
      const int point = laizi_detail::rankPoint(ranks.ranks[k]);
      int i = k;
      for (; i > 0 && subs[i - 1] > point; --i) subs[i] = subs[i - 1];
      subs[i] = point;
    }
    int a = 0;
    int b = 0;
    for (int i = 0; i < total; ++i) {
      points[i] = (b == wildCount || (a < naturalCount && naturalPoints[a] <= subs[b]))
                      ? naturalPoints[a++]
                      : subs[b++];
    }
    SPaiType reading = CardRules::checkCards(points, total);
    if (reading.type == kPaiBomb) reading.type = kPaiSoftBomb;
    if (!visit(reading, ranks)) return;
  } while (laizi_detail::nextMultiset(ranks));
}

// The best reading of naturals with wildCount wildcards; fills trueCards only when one is valid.
SPaiType searchReadings(const std::vector<int>& naturals, int wildCount,
                        std::vector<int>& trueCards, int preferred) {
  int points[kMaxPlayCards];
  int naturalCount = 0;
  if (!sortedPointsOf(naturals, points, naturalCount)) return SPaiType{};
  SPaiType best{};
  RankMultiset bestRanks;
  bool found = false;
  forEachReading(points, naturalCount, wildCount,
                 [&](const SPaiType& reading, const RankMultiset& ranks) {
                   if (LaiziCardRules::isOverType(best, reading, preferred)) {
                     best = reading;
                     bestRanks = ranks;
                     found = true;
                   }
                   return true;
                 });
  if (found) {
    trueCards = naturals;
    for (int k = 0; k < bestRanks.size; ++k) {
      trueCards.push_back(LaiziCardRules::caclTrueCard(bestRanks.ranks[k], k));
    }
  }
  return best;
}

// True when cards can be classified at all: 1..20 real card ids.
bool isPlayableInput(const std::vector<int>& cards) {
  if (cards.empty() || cards.size() > static_cast<size_t>(kMaxPlayCards)) return false;
  for (int id : cards) {
    if (!CardUtils::isValidCardId(id)) return false;
  }
  return true;
}

// True when some reading of next's wildcards beats prevType (a play without wildcards has one).
bool someReadingBeats(const SPaiType& prevType, const std::vector<int>& next, int laizi) {
  std::vector<int> naturals;
  int wildCount = 0;
  LaiziCardRules::splitLaiziAndNormal(next, laizi, naturals, wildCount);
  if (wildCount == 0 || naturals.empty()) {
    SPaiType nextType;
    std::vector<int> trueCards;
    LaiziCardRules::getType(next, laizi, nextType, trueCards, -1);
    return CardRules::isBigType(prevType, nextType);
  }
  int points[kMaxPlayCards];
  int naturalCount = 0;
  if (!sortedPointsOf(naturals, points, naturalCount)) return false;
  bool beats = false;
  forEachReading(points, naturalCount, wildCount,
                 [&](const SPaiType& reading, const RankMultiset&) {
                   beats = CardRules::isBigType(prevType, reading);
                   return !beats;
                 });
  return beats;
}

}  // namespace

int LaiziCardRules::caclValue(int card) {
  return CardUtils::getCardCaclPoint(card);
}

int LaiziCardRules::caclTrueCard(int pointOrRank, int index) {
  if (index < 0 || index >= kSuits) return kCardIdEmpty;
  if (pointOrRank == kPointBigJoker) return kCardIdBigJoker;
  if (pointOrRank == kPointSmallJoker) return kCardIdSmallJoker;
  const int suitOffset = kRanksPerSuit * index;
  if (pointOrRank >= kCardIdMin && pointOrRank < kPointAce) return pointOrRank + suitOffset;
  if (pointOrRank == kPointAce || pointOrRank == kPointTwo) {
    return pointOrRank - kRankOffsetAceTwo + suitOffset;
  }
  return kCardIdEmpty;
}

void LaiziCardRules::splitLaiziAndNormal(const std::vector<int>& cards, int laizi,
                                         std::vector<int>& normals, int& laiziCount) {
  if (!laizi_detail::hasWildcard(laizi)) {
    normals.insert(normals.end(), cards.begin(), cards.end());
    return;
  }
  const int wildPoint = caclValue(laizi);
  int taken = 0;
  for (int id : cards) {
    if (caclValue(id) == wildPoint && taken < laizi_detail::kMaxWildcards) {
      ++taken;
    } else {
      normals.push_back(id);
    }
  }
  laiziCount += taken;
}

bool LaiziCardRules::isOverType(const SPaiType& best, const SPaiType& candidate, int preferred) {
  if (preferred > kPaiNone && preferred <= kPaiRocket) {
    const bool candidatePreferred = candidate.type == preferred;
    const bool bestPreferred = best.type == preferred;
    if (candidatePreferred != bestPreferred) return candidatePreferred;
    if (candidatePreferred) return candidate.point > best.point;
  }
  return candidate.type > best.type ||
         (candidate.type == best.type && candidate.point > best.point);
}

SPaiType LaiziCardRules::laizi1(const std::vector<int>& naturals, std::vector<int>& trueCards,
                                int preferred) {
  return searchReadings(naturals, 1, trueCards, preferred);
}

SPaiType LaiziCardRules::laizi2(const std::vector<int>& naturals, std::vector<int>& trueCards,
                                int preferred) {
  return searchReadings(naturals, 2, trueCards, preferred);
}

SPaiType LaiziCardRules::laizi3(const std::vector<int>& naturals, std::vector<int>& trueCards,
                                int preferred) {
  return searchReadings(naturals, 3, trueCards, preferred);
}

SPaiType LaiziCardRules::laizi4(const std::vector<int>& naturals, std::vector<int>& trueCards,
                                int preferred) {
  return searchReadings(naturals, 4, trueCards, preferred);
}

void LaiziCardRules::getType(const std::vector<int>& cards, int laizi, SPaiType& out,
                             std::vector<int>& trueCards, int preferred) {
  out = SPaiType{};
  trueCards.clear();
  if (!isPlayableInput(cards)) return;
  std::vector<int> naturals;
  naturals.reserve(cards.size());
  int wildCount = 0;
  splitLaiziAndNormal(cards, laizi, naturals, wildCount);
  if (wildCount == 0) {
    out = CardRules::getType(naturals);
    trueCards = naturals;
    return;
  }
  if (!naturals.empty()) {
    out = searchReadings(naturals, wildCount, trueCards, preferred);
    return;
  }
  // Wildcards alone stand as their own rank.
  const int wildPoint = caclValue(laizi);
  out = laizi_detail::wildcardsAlone(wildCount, wildPoint);
  if (wildCount == 1) {
    trueCards.push_back(laizi);
    return;
  }
  for (int k = 0; k < wildCount; ++k) trueCards.push_back(caclTrueCard(wildPoint, k));
}

bool LaiziCardRules::canChu(const std::vector<int>& cards, int laizi) {
  if (cards.empty()) return false;
  SPaiType type;
  std::vector<int> trueCards;
  getType(cards, laizi, type, trueCards, -1);
  return type.type != kPaiNone;
}

bool LaiziCardRules::canDayu(const std::vector<int>& prev, const std::vector<int>& next,
                             int laizi) {
  if (prev.empty()) return true;
  if (next.empty() || !isPlayableInput(next)) return false;
  SPaiType prevType;
  std::vector<int> trueCards;
  getType(prev, laizi, prevType, trueCards, -1);
  return someReadingBeats(prevType, next, laizi);
}
