// Shared by the rule tests and benchmarks: hands and plays written in rank notation, and seeded
// random deals and plays of every pattern. Built without the code under test, so it can serve as
// an independent source of inputs and expectations.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace cardtest {

// Points written out by hand, independent of the library's constants.
constexpr int kThree = 3, kTen = 10, kJack = 11, kQueen = 12, kKing = 13, kAce = 14, kTwo = 15;
constexpr int kSmall = 16, kBig = 17;
constexpr int kSlots = 20;

/// Point of one rank token: 3..10 (or T), J, Q, K, A, 2, SJ (small joker), BJ (big joker).
inline int tokenPoint(const std::string& token) {
  static const struct {
    const char* token;
    int point;
  } kTokens[] = {
      {"3", 3},    {"4", 4},     {"5", 5},       {"6", 6},     {"7", 7},      {"8", 8},
      {"9", 9},    {"10", kTen}, {"T", kTen},    {"J", kJack}, {"Q", kQueen}, {"K", kKing},
      {"A", kAce}, {"2", kTwo},  {"SJ", kSmall}, {"BJ", kBig},
  };
  for (const auto& t : kTokens) {
    if (token == t.token) return t.point;
  }
  throw std::invalid_argument("unknown rank token: " + token);
}

/// Card id of the k-th suit (0..3) of a point: 3..12 are the digit (+13 per suit), the king's
/// digit is 0 so it is 13 (+13), the ace 1 and the two 2 (+13); jokers 53 and 54.
inline int cardId(int point, int suit) {
  if (point == kSmall) return 53;
  if (point == kBig) return 54;
  if (point == kAce) return 1 + 13 * suit;
  if (point == kTwo) return 2 + 13 * suit;
  return point + 13 * suit;  // 3..13 (king 13, 26, 39, 52)
}

/// The points of a notation, in the order written ("A A A K" -> 14 14 14 13).
inline std::vector<int> points(const std::string& notation) {
  std::istringstream in(notation);
  std::vector<int> out;
  for (std::string token; in >> token;) out.push_back(tokenPoint(token));
  return out;
}

/// Card ids of a notation; repeated ranks take the next suit, so ids never repeat.
inline std::vector<int> ids(const std::string& notation) {
  int used[kBig + 1] = {};
  std::vector<int> out;
  for (int point : points(notation)) {
    const int suit = used[point]++;
    if (suit >= ((point >= kSmall) ? 1 : 4))
      throw std::invalid_argument("too many cards: " + notation);
    out.push_back(cardId(point, suit));
  }
  return out;
}

/// A 20-slot hand array. Cards fill slots from `firstSlot` on, every `stride`-th slot.
struct Hand {
  int slots[kSlots] = {};
};

inline Hand handOf(const std::vector<int>& cardIds, int firstSlot = 0, int stride = 1) {
  Hand hand;
  int slot = firstSlot;
  for (int id : cardIds) {
    if (slot >= kSlots) throw std::invalid_argument("hand does not fit 20 slots");
    hand.slots[slot] = id;
    slot += stride;
  }
  return hand;
}

inline Hand hand(const std::string& notation) {
  return handOf(ids(notation));
}

/// Point of a card id, worked out independently of the library.
inline int pointOfId(int id) {
  if (id == 53) return kSmall;
  if (id == 54) return kBig;
  const int digit = id % 13;
  if (digit == 0) return kKing;
  if (digit == 1) return kAce;
  if (digit == 2) return kTwo;
  return digit;
}

/// The points of a candidate (slot list) in candidate order.
inline std::vector<int> candidatePoints(const Hand& hand, const std::vector<int>& slots) {
  std::vector<int> out;
  for (int slot : slots) out.push_back(pointOfId(hand.slots[slot]));
  return out;
}

inline std::vector<std::vector<int>> candidatePoints(const Hand& hand,
                                                     const std::vector<std::vector<int>>& cands) {
  std::vector<std::vector<int>> out;
  for (const auto& c : cands) out.push_back(candidatePoints(hand, c));
  return out;
}

inline std::vector<std::vector<int>> pointsList(const std::vector<std::string>& notations) {
  std::vector<std::vector<int>> out;
  for (const auto& n : notations) out.push_back(points(n));
  return out;
}

/// The card ids at a candidate's slots.
inline std::vector<int> candidateIds(const Hand& hand, const std::vector<int>& slots) {
  std::vector<int> out;
  for (int slot : slots) out.push_back(hand.slots[slot]);
  return out;
}

// ---- Seeded random workloads ------------------------------------------------------------------

using Rng = std::mt19937;

/// 0..n-1 (n > 0); modulo keeps the sequence identical across standard libraries.
inline int pick(Rng& rng, int n) {
  return static_cast<int>(rng() % static_cast<uint32_t>(n));
}

/// A shuffled 54-card deck (Fisher-Yates with `pick`).
inline std::vector<int> shuffledDeck(Rng& rng) {
  std::vector<int> deck;
  for (int id = 1; id <= 54; ++id) deck.push_back(id);
  for (int i = 53; i > 0; --i) std::swap(deck[i], deck[pick(rng, i + 1)]);
  return deck;
}

/// Cards by point, for building plays out of what is left of a deck (fixed arrays: no heap).
struct Pool {
  int byPoint[kBig + 1][4] = {};
  int count[kBig + 1] = {};

  explicit Pool(const std::vector<int>& cardIds) {
    for (int id : cardIds) {
      const int p = pointOfId(id);
      if (count[p] < 4) byPoint[p][count[p]++] = id;
    }
  }
  int held(int point) const { return count[point]; }
  // Moves n cards of a point into out; false (nothing moved) when there are fewer.
  bool take(int point, int n, std::vector<int>& out) {
    if (point < kThree || point > kBig || held(point) < n) return false;
    for (int i = 0; i < n; ++i) out.push_back(byPoint[point][--count[point]]);
    return true;
  }
};

/// Play shapes the generator can build.
enum class Shape {
  kSingle,
  kPair,
  kStraight,
  kPairsRun,
  kThree,
  kThreeOne,
  kThreePair,
  kPlane,
  kPlaneSingles,
  kPlanePairs,
  kFourTwo,
  kFourTwoPairs,
  kBomb,
  kRocket,
  kCount
};

constexpr int kShapeCount = static_cast<int>(Shape::kCount);

/// Tries to build a play of `shape` from the pool's cards (points and lengths chosen at random).
/// Returns the ids, or an empty vector when the pool could not supply one in a few tries. The
/// result is only meant to be of that shape; callers classify it before use.
inline std::vector<int> randomPlay(Rng& rng, const std::vector<int>& available, Shape shape) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    Pool pool(available);
    std::vector<int> play;
    auto chain = [&](int width, int minLen, int maxLen) {
      const int len = minLen + pick(rng, maxLen - minLen + 1);
      const int low = kThree + pick(rng, kAce - kThree - len + 2);
      for (int p = low; p < low + len; ++p) {
        if (!pool.take(p, width, play)) return 0;
      }
      return len;
    };
    auto wings = [&](int width, int n, int avoidLo, int avoidHi) {
      for (int i = 0; i < n; ++i) {
        bool done = false;
        for (int tries = 0; tries < 20 && !done; ++tries) {
          const int p = kThree + pick(rng, kBig - kThree + 1);
          if (p >= avoidLo && p <= avoidHi) continue;
          done = pool.take(p, width, play);
        }
        if (!done) return false;
      }
      return true;
    };
    const int p = kThree + pick(rng, kTwo - kThree + 1);
    bool ok = false;
    switch (shape) {
      case Shape::kSingle:
        ok = pool.take(kThree + pick(rng, kBig - kThree + 1), 1, play);
        break;
      case Shape::kPair:
        ok = pool.take(p, 2, play);
        break;
      case Shape::kThree:
        ok = pool.take(p, 3, play);
        break;
      case Shape::kBomb:
        ok = pool.take(p, 4, play);
        break;
      case Shape::kRocket:
        ok = pool.take(kSmall, 1, play) && pool.take(kBig, 1, play);
        break;
      case Shape::kThreeOne:
        ok = pool.take(p, 3, play) && wings(1, 1, p, p);
        break;
      case Shape::kThreePair:
        ok = pool.take(p, 3, play) && wings(2, 1, p, p);
        break;
      case Shape::kFourTwo:
        ok = pool.take(p, 4, play) && wings(1, 2, p, p);
        break;
      case Shape::kFourTwoPairs:
        ok = pool.take(p, 4, play) && wings(2, 2, p, p);
        break;
      case Shape::kStraight:
        ok = chain(1, 5, 12) > 0;
        break;
      case Shape::kPairsRun:
        ok = chain(2, 3, 10) > 0;
        break;
      case Shape::kPlane:
        ok = chain(3, 2, 6) > 0;
        break;
      case Shape::kPlaneSingles: {
        const int len = chain(3, 2, 5);
        ok = len > 0 && wings(1, len, 0, 0);
        break;
      }
      case Shape::kPlanePairs: {
        const int len = chain(3, 2, 4);
        ok = len > 0 && wings(2, len, 0, 0);
        break;
      }
      case Shape::kCount:
        break;
    }
    if (ok) return play;
  }
  return {};
}

/// Any random subset of the given cards with `size` cards (mostly not a valid play).
inline std::vector<int> randomSubset(Rng& rng, std::vector<int> cards, int size) {
  for (int i = static_cast<int>(cards.size()) - 1; i > 0; --i)
    std::swap(cards[i], cards[pick(rng, i + 1)]);
  cards.resize(std::min<std::size_t>(cards.size(), static_cast<std::size_t>(size)));
  return cards;
}

/// A deal: `handSize` cards in slots 0.., and the rest of the deck to build last plays from.
struct Deal {
  Hand hand;
  std::vector<int> rest;
};

inline Deal randomDeal(Rng& rng, int handSize) {
  std::vector<int> deck = shuffledDeck(rng);
  Deal deal;
  deal.hand = handOf(std::vector<int>(deck.begin(), deck.begin() + handSize));
  deal.rest.assign(deck.begin() + handSize, deck.end());
  return deal;
}

}  // namespace cardtest
