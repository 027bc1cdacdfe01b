// Classification of a play by fixed positional checks on its sorted points, and the comparison
// and validation built on it. Nothing here allocates except the vector-filling sortValueCards.
#include "rules/CardRules.h"

#include <algorithm>  // std::sort

#include "rules/CardPointsInternal.h"
#include "rules/CardUtils.h"

namespace {

constexpr int kPairWidth = 2;
constexpr int kTripleWidth = 3;
constexpr int kFourWidth = 4;
constexpr int kPlaneWithSinglesWidth = kTripleWidth + 1;         // each triple brings one single
constexpr int kPlaneWithPairsWidth = kTripleWidth + kPairWidth;  // each triple brings one pair

// The fixed-size patterns with a four.
constexpr int kFourAndOneCards = kFourWidth + 2;                // 6
constexpr int kFourAndPairCards = kFourWidth + 2 * kPairWidth;  // 8

constexpr SPaiType kInvalidPlay{};

using card_internal::pointOfId;

// True when p[0..n) rise by exactly one each step and end at most at the ace.
bool isStraight(const int* p, int n) {
  if (n <= 0 || p[n - 1] > kPointChainMax) return false;
  for (int i = 1; i < n; ++i) {
    if (p[i] != p[i - 1] + 1) return false;
  }
  return true;
}

// True when p[0..n) is n / width groups of width equal points, each group one above the one
// before, ending at most at the ace.
bool isGroupRun(const int* p, int n, int width) {
  if (n <= 0 || n % width != 0 || p[n - 1] > kPointChainMax) return false;
  for (int g = 0; g < n; g += width) {
    if (p[g + width - 1] != p[g]) return false;  // sorted, so the ends decide
    if (g > 0 && p[g] != p[g - width] + 1) return false;
  }
  return true;
}

// True when p[s .. s + 3k) holds k triples of consecutive points (the top is not checked).
bool isTripleRunAt(const int* p, int s, int k) {
  for (int j = 0; j < k; ++j) {
    const int g = s + j * kTripleWidth;
    if (p[g + kTripleWidth - 1] != p[g]) return false;
    if (j > 0 && p[g] != p[g - kTripleWidth] + 1) return false;
  }
  return true;
}

// True when the cards outside p[s .. s + 3k), read in sorted order, pair up two by two.
bool wingsArePairs(const int* p, int n, int s, int k) {
  int wings[kMaxPlayCards];
  int w = 0;
  for (int i = 0; i < n; ++i) {
    if (i < s || i >= s + k * kTripleWidth) wings[w++] = p[i];
  }
  for (int i = 0; i + 1 < w; i += kPairWidth) {
    if (wings[i] != wings[i + 1]) return false;
  }
  return true;
}

// Outcome of a plane-with-wings check: no usable run (later checks may still match), a run
// whose top is above the ace (the whole play is invalid), or the plane itself.
enum class WingCheck { kNoRun, kTopTooHigh, kFound };

// Plane with k = n / 4 singles: the lowest triple run decides; any cards may be wings.
WingCheck checkPlaneWithSingles(const int* p, int n, SPaiType& out) {
  const int k = n / kPlaneWithSinglesWidth;
  for (int s = 0; s + k * kTripleWidth <= n; ++s) {
    if (!isTripleRunAt(p, s, k)) continue;
    const int top = p[s + k * kTripleWidth - 1];
    if (top > kPointChainMax) return WingCheck::kTopTooHigh;
    out = {kPaiPlaneWithWings, top, k, kAttachSingles};
    return WingCheck::kFound;
  }
  return WingCheck::kNoRun;
}

// Plane with k = n / 5 pairs: the lowest triple run whose other cards pair up decides.
WingCheck checkPlaneWithPairs(const int* p, int n, SPaiType& out) {
  const int k = n / kPlaneWithPairsWidth;
  for (int s = 0; s + k * kTripleWidth <= n; ++s) {
    if (!isTripleRunAt(p, s, k) || !wingsArePairs(p, n, s, k)) continue;
    const int top = p[s + k * kTripleWidth - 1];
    if (top > kPointChainMax) return WingCheck::kTopTooHigh;
    out = {kPaiPlaneWithWings, top, k, kAttachPairs};
    return WingCheck::kFound;
  }
  return WingCheck::kNoRun;
}

SPaiType straightOf(const int* p, int n) {
  return {kPaiFlower, p[n - 1], n, kAttachNone};
}
SPaiType pairsRunOf(const int* p, int n) {
  return {kPaiFlowerPair, p[n - 1], n / kPairWidth, kAttachNone};
}
SPaiType planeOf(const int* p, int n) {
  return {kPaiThreeFlower, p[n - 1], n / kTripleWidth, kAttachNone};
}

// Six cards: a four at position 0, 1 or 2 with any two other cards.
bool checkFourAndOne(const int* p, SPaiType& out) {
  for (int s = 0; s + kFourWidth <= kFourAndOneCards; ++s) {
    if (p[s] == p[s + kFourWidth - 1]) {
      out = {kPaiFourAndOne, p[s], 1, kAttachSingles};
      return true;
    }
  }
  return false;
}

// Eight cards: a four at position 0, 2 or 4 whose other four cards are two pairs.
bool checkFourAndPair(const int* p, SPaiType& out) {
  for (int s = 0; s + kFourWidth <= kFourAndPairCards; s += kPairWidth) {
    if (p[s] != p[s + kFourWidth - 1]) continue;
    int rest[kFourWidth];
    int r = 0;
    for (int i = 0; i < kFourAndPairCards; ++i) {
      if (i < s || i >= s + kFourWidth) rest[r++] = p[i];
    }
    if (rest[0] == rest[1] && rest[2] == rest[3]) {
      out = {kPaiFourAndPair, p[s], 1, kAttachPairs};
      return true;
    }
  }
  return false;
}

// Runs a plane-with-wings check that may not be the last for its count. Returns true when it
// decided the play: out is the plane, or invalid when the run it found is topped by the two.
// With no run at all it returns false and the later checks try.
bool wingsDecide(WingCheck (*check)(const int*, int, SPaiType&), const int* p, int n,
                 SPaiType& out) {
  switch (check(p, n, out)) {
    case WingCheck::kFound:
      return true;
    case WingCheck::kTopTooHigh:
      out = kInvalidPlay;
      return true;
    case WingCheck::kNoRun:
      break;
  }
  return false;
}

// The classification proper; p holds n points in 3..17, sorted ascending, 0 < n <= 20.
SPaiType classifySorted(const int* p, int n) {
  SPaiType result;
  switch (n) {
    case 1:
      return {kPaiSingle, p[0], 1, kAttachNone};
    case 2:
      if (p[0] == kPointSmallJoker && p[1] == kPointBigJoker) {
        return {kPaiRocket, kPointSmallJoker, 1, kAttachNone};
      }
      if (p[0] == p[1]) return {kPaiOnePair, p[0], 1, kAttachNone};
      return kInvalidPlay;
    case 3:
      if (p[0] == p[2]) return {kPaiThreeRepeated, p[0], 1, kAttachNone};
      return kInvalidPlay;
    case 4:
      if (p[0] == p[3]) return {kPaiBomb, p[0], 1, kAttachNone};
      // Either way the middle cards belong to the three.
      if (p[0] == p[2] || p[1] == p[3]) return {kPaiThreeAndOne, p[1], 1, kAttachSingles};
      return kInvalidPlay;
    case 5:
      if (isStraight(p, n)) return straightOf(p, n);
      if (p[0] == p[1] && p[2] == p[4]) return {kPaiThreeAndPair, p[2], 1, kAttachPairs};
      if (p[0] == p[2] && p[3] == p[4]) return {kPaiThreeAndPair, p[0], 1, kAttachPairs};
      return kInvalidPlay;
    case 6:
      if (isStraight(p, n)) return straightOf(p, n);
      if (isGroupRun(p, n, kPairWidth)) return pairsRunOf(p, n);
      if (isGroupRun(p, n, kTripleWidth)) return planeOf(p, n);
      if (checkFourAndOne(p, result)) return result;
      return kInvalidPlay;
    case 7:
    case 11:
      return isStraight(p, n) ? straightOf(p, n) : kInvalidPlay;
    case 8:
      if (isStraight(p, n)) return straightOf(p, n);
      if (isGroupRun(p, n, kPairWidth)) return pairsRunOf(p, n);
      if (wingsDecide(checkPlaneWithSingles, p, n, result)) return result;
      if (checkFourAndPair(p, result)) return result;
      return kInvalidPlay;
    case 9:
      if (isStraight(p, n)) return straightOf(p, n);
      if (isGroupRun(p, n, kTripleWidth)) return planeOf(p, n);
      return kInvalidPlay;
    case 10:
      if (isStraight(p, n)) return straightOf(p, n);
      if (isGroupRun(p, n, kPairWidth)) return pairsRunOf(p, n);
      if (wingsDecide(checkPlaneWithPairs, p, n, result)) return result;
      return kInvalidPlay;
    case 12:
      if (isStraight(p, n)) return straightOf(p, n);
      if (isGroupRun(p, n, kPairWidth)) return pairsRunOf(p, n);
      if (isGroupRun(p, n, kTripleWidth)) return planeOf(p, n);
      if (wingsDecide(checkPlaneWithSingles, p, n, result)) return result;
      return kInvalidPlay;
    case 14:
      return isGroupRun(p, n, kPairWidth) ? pairsRunOf(p, n) : kInvalidPlay;
    case 15:
      if (isGroupRun(p, n, kTripleWidth)) return planeOf(p, n);
      if (wingsDecide(checkPlaneWithPairs, p, n, result)) return result;
      return kInvalidPlay;
    case 16:
      if (isGroupRun(p, n, kPairWidth)) return pairsRunOf(p, n);
      if (wingsDecide(checkPlaneWithSingles, p, n, result)) return result;
      return kInvalidPlay;
    case 18:
      if (isGroupRun(p, n, kPairWidth)) return pairsRunOf(p, n);
      if (isGroupRun(p, n, kTripleWidth)) return planeOf(p, n);
      return kInvalidPlay;
    case 20:
      if (isGroupRun(p, n, kPairWidth)) return pairsRunOf(p, n);
      if (wingsDecide(checkPlaneWithPairs, p, n, result)) return result;
      if (wingsDecide(checkPlaneWithSingles, p, n, result)) return result;
      return kInvalidPlay;
    default:  // 13, 17, 19 cards never form a play
      return kInvalidPlay;
  }
}

// Like-for-like comparison rows of isBigType.
bool sameShapeBeats(const SPaiType& prev, const SPaiType& next) {
  switch (next.type) {
    case kPaiSingle:
    case kPaiOnePair:
    case kPaiThreeRepeated:
    case kPaiThreeAndOne:
    case kPaiThreeAndPair:
    case kPaiFourAndOne:
    case kPaiFourAndPair:
      return prev.type == next.type && next.point > prev.point;
    case kPaiFlower:
    case kPaiFlowerPair:
    case kPaiThreeFlower:
      return prev.type == next.type && prev.count == next.count && next.point > prev.point;
    case kPaiPlaneWithWings:
      return prev.type == next.type && prev.count == next.count && prev.attach == next.attach &&
             next.point > prev.point;
    default:
      return false;
  }
}

}  // namespace

void CardRules::sortValueCards(const std::vector<int>& cards, std::vector<int>& out) {
  out.clear();
  out.reserve(cards.size());
  for (int id : cards) out.push_back(CardUtils::getCardCaclPoint(id));
  std::sort(out.begin(), out.end());
}

bool CardRules::isShunzi(const std::vector<int>& points) {
  return isStraight(points.data(), static_cast<int>(points.size()));
}

SPaiType CardRules::checkCards(const std::vector<int>& points) {
  if (points.size() > static_cast<size_t>(kMaxPlayCards)) return kInvalidPlay;
  return checkCards(points.data(), static_cast<int>(points.size()));
}

SPaiType CardRules::checkCards(const int* points, int count) {
  if (points == nullptr || count <= 0 || count > kMaxPlayCards) return kInvalidPlay;
  for (int i = 0; i < count; ++i) {
    if (points[i] < kPointMin || points[i] > kPointMax) return kInvalidPlay;
    if (i > 0 && points[i] < points[i - 1]) return kInvalidPlay;
  }
  return classifySorted(points, count);
}

SPaiType CardRules::getType(const std::vector<int>& cards) {
  if (cards.size() > static_cast<size_t>(kMaxPlayCards)) return kInvalidPlay;
  return getType(cards.data(), static_cast<int>(cards.size()));
}

SPaiType CardRules::getType(const int* cards, int count) {
  if (cards == nullptr || count <= 0 || count > kMaxPlayCards) return kInvalidPlay;
  // Counting sort by point: the held count of each point, then the points in order between
  // the lowest and the highest seen.
  int held[kPointTableSize] = {};
  int low = kPointMax;
  int high = kPointMin;
  for (int i = 0; i < count; ++i) {
    const int point = pointOfId(cards[i]);
    if (point == kPointInvalid) return kInvalidPlay;
    ++held[point];
    low = point < low ? point : low;
    high = point > high ? point : high;
  }
  // Each point writes a full group of four and advances by its count, which avoids a
  // data-dependent inner loop; only duplicated ids (more than four of a point) need one.
  int sorted[kMaxPlayCards + kSuits];
  int n = 0;
  for (int point = low; point <= high; ++point) {
    const int c = held[point];
    if (c > kSuits) {
      for (int k = 0; k < c; ++k) sorted[n + k] = point;
    } else {
      sorted[n] = sorted[n + 1] = sorted[n + 2] = sorted[n + 3] = point;
    }
    n += c;
  }
  return classifySorted(sorted, n);
}

bool CardRules::isBigType(const SPaiType& prev, const SPaiType& next) {
  if (next.type == kPaiNone) return false;
  if (next.type == kPaiRocket) return true;
  if (prev.type == kPaiNone || prev.type == kPaiRocket) return false;
  switch (next.type) {
    // Bombs: the same kind compares points (equal beats), otherwise the strength order
    // soft bomb < bomb < four-wildcard bomb decides, above every non-bomb play.
    case kPaiSoftBomb:
      if (prev.type == kPaiSoftBomb) return next.point >= prev.point;
      return prev.type != kPaiBomb && prev.type != kPaiLaiziBomb;
    case kPaiBomb:
      if (prev.type == kPaiBomb) return next.point >= prev.point;
      return prev.type != kPaiLaiziBomb;
    case kPaiLaiziBomb:
      return true;
    default:
      return sameShapeBeats(prev, next);
  }
}

bool CardRules::canChu(const std::vector<int>& cards) {
  return !cards.empty() && getType(cards).type != kPaiNone;
}

bool CardRules::canDayu(const std::vector<int>& prev, const std::vector<int>& next) {
  if (prev.empty()) return true;
  if (next.empty()) return false;
  return isBigType(getType(prev), getType(next));
}
