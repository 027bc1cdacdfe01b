// Vocabulary of the rule library: card-id and point ranges, the hand record `SCard`, the classified
// play `SPaiType` and the pattern codes `EPaiType`. Standard library only; every call is pure.
#pragma once

// ---- Card ids -------------------------------------------------------------------------------
// Ids 1..52 are the suited cards (rank digit id % 13: 0 king, 1 ace, 2 two, 3..12 the rest),
// 53 the small joker, 54 the big joker. 0 marks an empty slot of a hand array.
constexpr int kCardIdEmpty = 0;
constexpr int kCardIdMin = 1;
constexpr int kRanksPerSuit = 13;
constexpr int kSuits = 4;
constexpr int kCardIdSuitedMax = kRanksPerSuit * kSuits;  // 52
constexpr int kCardIdSmallJoker = kCardIdSuitedMax + 1;   // 53
constexpr int kCardIdBigJoker = kCardIdSuitedMax + 2;     // 54
constexpr int kCardIdMax = kCardIdBigJoker;

// ---- Points (comparison values) -------------------------------------------------------------
constexpr int kPointInvalid = 0;  // what an id outside 1..54 maps to; never part of a valid play
constexpr int kPointMin = 3;      // the 3
constexpr int kPointKing = 13;
constexpr int kPointAce = 14;  // the highest point a chain or plane may reach
constexpr int kPointTwo = 15;
constexpr int kPointSmallJoker = 16;
constexpr int kPointBigJoker = 17;
constexpr int kPointMax = kPointBigJoker;
constexpr int kPointTableSize = kPointMax + 1;  // arrays indexed by point 0..17
constexpr int kPointChainMax = kPointAce;

// ---- Hands and plays ------------------------------------------------------------------------
constexpr int kHandSlots = 20;             // 17 dealt cards plus the 3 bottom cards
constexpr int kMaxPlayCards = kHandSlots;  // no play is longer than a full hand

/// Play pattern codes, the values of `SPaiType::type`. 12 and 14 occur only in the wildcard game.
enum EPaiType {
  kPaiNone = 0,
  kPaiSingle = 1,
  kPaiOnePair = 2,
  kPaiFlower = 3,      // straight, 5..12 cards
  kPaiFlowerPair = 4,  // consecutive pairs, 3..10 pairs
  kPaiThreeRepeated = 5,
  kPaiThreeAndOne = 6,
  kPaiThreeAndPair = 7,
  kPaiThreeFlower = 8,     // plane of 2..6 triples, nothing attached
  kPaiPlaneWithWings = 9,  // plane with k singles (attach 1) or k pairs (attach 2)
  kPaiFourAndOne = 10,     // four with two other cards
  kPaiFourAndPair = 11,    // four with two pairs
  kPaiSoftBomb = 12,       // four of a kind made with wildcards
  kPaiBomb = 13,
  kPaiLaiziBomb = 14,  // the four wildcards alone
  kPaiRocket = 15,     // both jokers
};

/// Kinds of attached cards in `SPaiType::attach`.
enum EPaiAttach {
  kAttachNone = 0,
  kAttachSingles = 1,
  kAttachPairs = 2,
};

/// One card of a hand as the hint code sees it.
struct SCard {
  int point = kPointInvalid;  // 3..17
  int slot = 0;               // index 0..19 in the 20-slot hand array it came from
  int cardid = kCardIdEmpty;  // 1..54
};

/// A classified play. All fields zero means "not a valid play"; test validity by `type` alone.
struct SPaiType {
  int type = kPaiNone;  // an EPaiType code
  int point = 0;        // key point: highest card of a chain, the triple's or four's point, ...
  int count = 0;        // chain length (cards, pairs or triples); 1 for every other pattern
  int attach = 0;       // an EPaiAttach code
};

inline bool operator==(const SPaiType& a, const SPaiType& b) {
  return a.type == b.type && a.point == b.point && a.count == b.count && a.attach == b.attach;
}
inline bool operator!=(const SPaiType& a, const SPaiType& b) {
  return !(a == b);
}

/// Sort predicate, descending by point (the played-cards row). Ignores slot and card id.
bool comparison(SCard a, SCard b);

/// Sort predicate, ascending by point (the hint engines). Ignores slot and card id.
bool comparisonxiaoyu(SCard a, SCard b);
