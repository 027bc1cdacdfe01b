// The classic hint engine. A hand is indexed in one pass per request: for every point the slots
// holding it, and for every count 1..4 the points held at least that often, both as bit masks.
// The generators walk those sets and hand each candidate, built in a fixed-size array, to a sink
// that checks it against the play to beat and stores it into the caller's list, reusing the
// list's storage.
#include "rules/CardPhase.h"

#include <climits>  // INT_MAX
#include <cstddef>  // std::size_t
#include <cstdint>  // uint32_t
#include <cstring>  // std::memset
#include <utility>  // std::move

#include "rules/CardPointsInternal.h"
#include "rules/CardRules.h"
#include "rules/CardUtils.h"

int CardPhase::counted = 0;
std::vector<int> CardPhase::lastothervaluecards;

namespace {

constexpr int kPairWidth = 2;
constexpr int kTripleWidth = 3;
constexpr int kFourWidth = 4;
constexpr int kFourWings = 2;  // four with two singles or two pairs

// ---- Bit sets ---------------------------------------------------------------------------------

// A set of points, bit p for point p; and a set of slots, bit s for slot s.
using PointSet = uint32_t;
using SlotSet = uint32_t;

constexpr PointSet pointRange(int low, int high) {
  return low > high ? 0 : ((PointSet{2} << high) - 1) & ~((PointSet{1} << low) - 1);
}
constexpr PointSet kCardPoints = pointRange(kPointMin, kPointMax);
constexpr PointSet kChainPoints = pointRange(kPointMin, kPointChainMax);

// The points strictly above prevPoint (for any int).
PointSet pointsAbove(int prevPoint) {
  if (prevPoint < kPointMin) return kCardPoints;
  if (prevPoint >= kPointMax) return 0;
  return kCardPoints & ~pointRange(0, prevPoint);
}

// Index of the lowest set bit of a non-zero set.
inline int lowestBit(uint32_t set) {
  return __builtin_ctz(set);
}

// Drops the lowest `count` members of a set.
inline uint32_t dropLowest(uint32_t set, int count) {
  for (int k = 0; k < count && set != 0; ++k) set &= set - 1;
  return set;
}

// The lowest `count` members of a set (all of them when it has fewer).
inline uint32_t lowest(uint32_t set, int count) {
  return set & ~dropLowest(set, count);
}

// The members of a set, ascending, walked by a range-for over membersOf(set).
class SetMembers {
 public:
  class Iterator {
   public:
    explicit Iterator(uint32_t set) : m_iSet(set) {}
    int operator*() const { return lowestBit(m_iSet); }
    Iterator& operator++() {
      m_iSet &= m_iSet - 1;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return m_iSet != other.m_iSet; }

   private:
    uint32_t m_iSet = 0;  // the members not walked yet
  };

  explicit SetMembers(uint32_t set) : m_iSet(set) {}
  Iterator begin() const { return Iterator(m_iSet); }
  Iterator end() const { return Iterator(0); }

 private:
  uint32_t m_iSet = 0;
};

inline SetMembers membersOf(uint32_t set) {
  return SetMembers(set);
}

// Members of a set of at most 24 bits (points or slots), without a per-bit loop.
inline int countOf(uint32_t set) {
  set -= (set >> 1) & 0x55555555u;
  set = (set & 0x33333333u) + ((set >> 2) & 0x33333333u);
  set = (set + (set >> 4)) & 0x0F0F0F0Fu;
  return static_cast<int>((set + (set >> 8) + (set >> 16)) & 0x3Fu);
}

// ---- The hand index ---------------------------------------------------------------------------

constexpr int kHeldLevels = kSuits;  // held counts the generators ask about: 1..4

// A hand (or a selection) by point. Cards of one point are taken in slot order. A substituted
// hand of the wildcard engine may hold a point more than four times.
struct SHandIndex {
  const int* ids;                         // the 20 slots the masks refer to
  SlotSet slotsOf[kPointTableSize];       // the slots holding each point
  PointSet heldAtLeast[kHeldLevels + 1];  // [k]: points held k times or more (k = 1..4)
  int size;                               // cards in the index

  int firstSlot(int point) const { return lowestBit(slotsOf[point]); }
  // Points held exactly once: their cards are the lone cards.
  PointSet lone() const { return heldAtLeast[1] & ~heldAtLeast[2]; }
  PointSet exactlyThree() const { return heldAtLeast[3] & ~heldAtLeast[4]; }
};

// Counts one more card of the point `bit` into the sets of points held at least once, twice,
// three and four times: each level takes the point from the level below, so the counts need no
// per-point memory (which would chain one card's update to the next).
inline void countCard(PointSet& once, PointSet& twice, PointSet& thrice, PointSet& four,
                      PointSet bit) {
  four |= thrice & bit;
  thrice |= twice & bit;
  twice |= once & bit;
  once |= bit;
}
static_assert(kHeldLevels == 4, "countCard spells out the four levels");

// Starts an empty index over the slot table ids.
void clearIndex(const int* ids, SHandIndex& h) {
  h.ids = ids;
  std::memset(h.slotsOf, 0, sizeof h.slotsOf);
  std::memset(h.heldAtLeast, 0, sizeof h.heldAtLeast);
  h.size = 0;
}

// Enters the card of one slot.
void addCard(SHandIndex& h, int slot, int point) {
  PointSet* held = h.heldAtLeast;
  countCard(held[1], held[2], held[3], held[4], PointSet{1} << point);
  h.slotsOf[point] |= SlotSet{1} << slot;
  ++h.size;
}

// Indexes the 20 slots of a hand in one pass. Refuses a null hand or an id outside 0..54.
bool indexHand(const int* hand, SHandIndex& h) {
  if (hand == nullptr) return false;
  clearIndex(hand, h);
  PointSet once = 0, twice = 0, thrice = 0, four = 0;  // kept in registers through the loop
  unsigned highest = 0;
  // Unrolled, every slot's bit is a constant.
#pragma GCC unroll 20
  for (int slot = 0; slot < kHandSlots; ++slot) {
    const unsigned id = static_cast<unsigned>(hand[slot]);
    highest = id > highest ? id : highest;
    // Empty slots (and refused ids) land on point 0, which is no card's point.
    const int point = card_internal::kPointOfId[id <= static_cast<unsigned>(kCardIdMax) ? id : 0];
    countCard(once, twice, thrice, four, PointSet{1} << point);
    h.slotsOf[point] |= SlotSet{1} << slot;
  }
  const bool valid = highest <= static_cast<unsigned>(kCardIdMax);
  h.heldAtLeast[1] = once & kCardPoints;
  h.heldAtLeast[2] = twice & kCardPoints;
  h.heldAtLeast[3] = thrice & kCardPoints;
  h.heldAtLeast[4] = four & kCardPoints;
  h.size = kHandSlots - countOf(h.slotsOf[kPointInvalid]);
  return valid;
}

// Indexes a caller-built sorted hand, with ids as the slot table it fills. Refuses more than 20
// cards, a slot outside 0..19 or given twice, or a point that does not match its card id, so
// nothing downstream indexes by an unchecked value.
bool indexSortedHand(const std::vector<SCard>& sorted, SHandIndex& h, int (&ids)[kHandSlots]) {
  if (sorted.size() > static_cast<std::size_t>(kHandSlots)) return false;
  clearIndex(ids, h);
  SlotSet seen = 0;
  for (const SCard& c : sorted) {
    if (c.slot < 0 || c.slot >= kHandSlots) return false;
    if (c.point == kPointInvalid || c.point != CardUtils::getCardCaclPoint(c.cardid)) return false;
    const SlotSet bit = SlotSet{1} << c.slot;
    if ((seen & bit) != 0) return false;
    seen |= bit;
    ids[c.slot] = c.cardid;
    addCard(h, c.slot, c.point);
  }
  return true;
}

// ---- Candidates -------------------------------------------------------------------------------

// One candidate under construction: slots and card ids, main group first.
struct SPick {
  int slots[kMaxPlayCards];
  int ids[kMaxPlayCards];
  int size = 0;

  void add(const SHandIndex& h, int slot) {
    if (size < kMaxPlayCards) {
      slots[size] = slot;
      ids[size] = h.ids[slot];
      ++size;
    }
  }
  // Adds the first `width` cards of a point.
  void addGroup(const SHandIndex& h, int point, int width) {
    SlotSet slots = h.slotsOf[point];
    for (int k = 0; k < width && slots != 0; ++k, slots &= slots - 1) add(h, lowestBit(slots));
  }
};

// Receives candidates, keeps those that really beat the play and writes them into the caller's
// list. In replacing mode the list's old entries are overwritten in place (their storage reused)
// and the rest trimmed by finish(); in appending mode new entries go after the old ones.
class CandidateSink {
 public:
  enum class Mode { kReplace, kAppend };

  CandidateSink(std::vector<std::vector<int>>& out, const SPaiType& beat, Mode mode)
      : m_vOut(out), m_stBeat(beat), m_iUsed(mode == Mode::kReplace ? 0 : out.size()) {}
  CandidateSink(const CandidateSink&) = delete;
  CandidateSink& operator=(const CandidateSink&) = delete;
  ~CandidateSink() { finish(); }

  // True when pick classifies as a play that beats the target.
  bool beats(const SPick& pick) const {
    return CardRules::isBigType(m_stBeat, CardRules::getType(pick.ids, pick.size));
  }

  // Stores pick when it beats the target.
  void offer(const SPick& pick) {
    if (beats(pick)) store(pick);
  }

  // Stores pick, which is `play` by construction, when that beats the target. For the plays
  // whose reading does not depend on how attached cards fall, so classifying them again would
  // tell nothing new.
  void offer(const SPick& pick, const SPaiType& play) {
    if (CardRules::isBigType(m_stBeat, play)) store(pick);
  }

  // Stores pick, already known to beat the target.
  void store(const SPick& pick) {
    if (m_iUsed < m_vOut.size()) {
      m_vOut[m_iUsed].assign(pick.slots, pick.slots + pick.size);
    } else {
      m_vOut.emplace_back(pick.slots, pick.slots + pick.size);
    }
    ++m_iUsed;
  }

  // The play a candidate must beat.
  void setTarget(const SPaiType& beat) { m_stBeat = beat; }

  // The whole list, entries from before this sink included, is empty.
  bool empty() const { return m_iUsed == 0; }
  // Entries of the list so far.
  std::size_t size() const { return m_iUsed; }

  void finish() {
    if (m_vOut.size() > m_iUsed) m_vOut.resize(m_iUsed);
  }

 private:
  std::vector<std::vector<int>>& m_vOut;
  SPaiType m_stBeat;
  std::size_t m_iUsed = 0;  // entries of m_vOut that hold this request's (or earlier) candidates
};

// ---- Picking cards off the index --------------------------------------------------------------

// The members of a point set, ascending, whose first card's slot is not excluded. Returns how many.
int collectPoints(const SHandIndex& h, PointSet points, const std::vector<int>* excluded,
                  int* out) {
  int n = 0;
  for (int point : membersOf(points)) {
    if (excluded != nullptr && CardUtils::contain(*excluded, h.firstSlot(point))) continue;
    out[n++] = point;
  }
  return n;
}

// ---- Generators -------------------------------------------------------------------------------

void genRocket(const SHandIndex& h, CandidateSink& sink) {
  constexpr PointSet kJokers = pointRange(kPointSmallJoker, kPointBigJoker);
  if ((h.heldAtLeast[1] & kJokers) != kJokers) return;
  SPick pick;
  pick.addGroup(h, kPointSmallJoker, 1);
  pick.addGroup(h, kPointBigJoker, 1);
  sink.offer(pick, {kPaiRocket, kPointSmallJoker, 1, kAttachNone});
}

void genBombsAbove(const SHandIndex& h, int prevPoint, CandidateSink& sink) {
  for (int point : membersOf(h.heldAtLeast[kFourWidth] & pointsAbove(prevPoint))) {
    SPick pick;
    pick.addGroup(h, point, kFourWidth);
    sink.offer(pick, {kPaiBomb, point, 1, kAttachNone});
  }
}

// Every bomb of the hand, lowest first, else the rocket.
void genEveryBombOrRocket(const SHandIndex& h, CandidateSink& sink) {
  const std::size_t before = sink.size();
  genBombsAbove(h, kPointInvalid, sink);
  if (sink.size() == before) genRocket(h, sink);
}

// When nothing of the pattern was found (the list is still empty): every bomb, else the rocket.
void fallback(const SHandIndex& h, CandidateSink& sink) {
  if (sink.empty()) genEveryBombOrRocket(h, sink);
}

void genBomb(const SHandIndex& h, int prevPoint, CandidateSink& sink) {
  genBombsAbove(h, prevPoint, sink);
  if (sink.empty()) genRocket(h, sink);
}

void genSingle(const SHandIndex& h, int prevPoint, CandidateSink& sink) {
  const PointSet above = pointsAbove(prevPoint);
  const PointSet lone = h.lone() & above;
  for (int point : membersOf(lone)) {
    SPick pick;
    pick.addGroup(h, point, 1);
    sink.offer(pick, {kPaiSingle, point, 1, kAttachNone});
  }
  if (lone != 0) return;
  // No lone card beats it: break up pairs, triples and bombs, one card at a time.
  for (int point : membersOf(h.heldAtLeast[1] & above)) {
    for (int slot : membersOf(h.slotsOf[point])) {
      SPick pick;
      pick.add(h, slot);
      sink.offer(pick, {kPaiSingle, point, 1, kAttachNone});
    }
  }
}

// One candidate per point above prevPoint held at least width times: its first width cards, the
// play `type` (a pair or three) of that point.
void genGroups(const SHandIndex& h, int prevPoint, int width, EPaiType type, CandidateSink& sink) {
  for (int point : membersOf(h.heldAtLeast[width] & pointsAbove(prevPoint))) {
    SPick pick;
    pick.addGroup(h, point, width);
    sink.offer(pick, {type, point, 1, kAttachNone});
  }
}

void genThreeAndOne(const SHandIndex& h, int prevPoint, CandidateSink& sink) {
  const PointSet lone = h.lone();
  for (int point : membersOf(h.heldAtLeast[kTripleWidth] & pointsAbove(prevPoint))) {
    const SPaiType threeAndOne{kPaiThreeAndOne, point, 1, kAttachSingles};
    SPick base;
    base.addGroup(h, point, kTripleWidth);
    if (lone != 0) {
      for (int single : membersOf(lone)) {
        SPick pick = base;
        pick.addGroup(h, single, 1);
        sink.offer(pick, threeAndOne);
      }
      continue;
    }
    // No lone card anywhere: any card outside the triple, its own fourth card included (which
    // makes a bomb of it).
    for (int other : membersOf(h.heldAtLeast[1])) {
      const bool own = other == point;
      const SlotSet slots = own ? dropLowest(h.slotsOf[other], kTripleWidth) : h.slotsOf[other];
      const SPaiType play = own ? SPaiType{kPaiBomb, point, 1, kAttachNone} : threeAndOne;
      for (int slot : membersOf(slots)) {
        SPick pick = base;
        pick.add(h, slot);
        sink.offer(pick, play);
      }
    }
  }
}

void genThreeAndPair(const SHandIndex& h, int prevPoint, CandidateSink& sink) {
  for (int point : membersOf(h.heldAtLeast[kTripleWidth] & pointsAbove(prevPoint))) {
    for (int pair : membersOf(h.heldAtLeast[kPairWidth] & ~(PointSet{1} << point))) {
      SPick pick;
      pick.addGroup(h, point, kTripleWidth);
      pick.addGroup(h, pair, kPairWidth);
      sink.offer(pick, {kPaiThreeAndPair, point, 1, kAttachPairs});
    }
  }
}

// Offers base with the first choice of `wanted` cards out of rest[0..n) (ascending) that the
// sink takes, choices in lexicographic order of their positions; returns whether one was taken.
// Only points decide whether a play beats another, so of equal cards at one place only the first
// is tried: every multiset of points once, by its lowest positions.
bool offerFirstTaken(const SHandIndex& h, const SPick& base, const SCard* rest, int n, int wanted,
                     CandidateSink& sink) {
  if (wanted <= 0) {
    if (!sink.beats(base)) return false;
    sink.store(base);
    return true;
  }
  for (int i = 0; i + wanted <= n; ++i) {
    if (i > 0 && rest[i].point == rest[i - 1].point) continue;
    SPick pick = base;
    pick.add(h, rest[i].slot);
    if (offerFirstTaken(h, pick, rest + i + 1, n - i - 1, wanted - 1, sink)) return true;
  }
  return false;
}

// Offers base with `wanted` singles: the first lone cards when there are enough (lone cards never
// join the main group into a longer one), else cards of the rest of the hand (all but the first
// `width` cards of each point of the main group), the first ones that keep the play of its
// pattern. The first rest cards could complete a further triple next to a plane, which then
// reads as a longer plain plane.
void offerWithSingleWings(const SHandIndex& h, PointSet group, int width, int wanted,
                          const SPick& base, CandidateSink& sink) {
  const PointSet lone = h.lone();
  if (countOf(lone) >= wanted) {
    SPick pick = base;
    for (int single : membersOf(lowest(lone, wanted))) pick.addGroup(h, single, 1);
    sink.offer(pick);
    return;
  }
  SCard rest[kHandSlots];
  int n = 0;
  for (int point : membersOf(h.heldAtLeast[1])) {
    const bool inGroup = ((group >> point) & 1) != 0;
    for (int slot : membersOf(inGroup ? dropLowest(h.slotsOf[point], width) : h.slotsOf[point])) {
      rest[n++] = SCard{point, slot, h.ids[slot]};
    }
  }
  offerFirstTaken(h, base, rest, n, wanted, sink);
}

// Adds the first `wanted` pairs of points outside `skip`. When those points give too few, a four
// counts as two pairs, as the classification reads four equal wing cards; only fours above
// doubleAbove do, since a four with a lower four reads as that lower four's play.
bool addPairWings(const SHandIndex& h, PointSet skip, int doubleAbove, int wanted, SPick& pick) {
  const PointSet pairs = h.heldAtLeast[kPairWidth] & ~skip;
  const int pairCount = countOf(pairs);
  PointSet doubled = 0;
  if (pairCount < wanted) {
    doubled = pairs & h.heldAtLeast[kFourWidth] & pointsAbove(doubleAbove);
    if (pairCount + countOf(doubled) < wanted) return false;
  }
  int taken = 0;
  for (int point : membersOf(pairs)) {
    if (taken == wanted) break;
    const bool both = ((doubled >> point) & 1) != 0 && taken + 1 < wanted;
    pick.addGroup(h, point, both ? kFourWidth : kPairWidth);
    taken += both ? 2 : 1;
  }
  return true;
}

enum class FourWings { kSingles, kPairs };

void genFourWith(const SHandIndex& h, int prevPoint, FourWings wings, CandidateSink& sink) {
  for (int point : membersOf(h.heldAtLeast[kFourWidth] & pointsAbove(prevPoint))) {
    const PointSet own = PointSet{1} << point;
    SPick pick;
    pick.addGroup(h, point, kFourWidth);
    if (wings == FourWings::kSingles) {
      offerWithSingleWings(h, own, kFourWidth, kFourWings, pick, sink);
    } else if (addPairWings(h, own, point, kFourWings, pick)) {
      sink.offer(pick);
    }
  }
}

// Which points may take part in a chain, and how many cards of each it takes.
enum class ChainKind { kStraight, kPairs, kTriples };

int chainWidth(ChainKind kind) {
  switch (kind) {
    case ChainKind::kStraight:
      return 1;
    case ChainKind::kPairs:
      return kPairWidth;
    case ChainKind::kTriples:
      return kTripleWidth;
  }
  return 1;
}

PointSet chainEligible(const SHandIndex& h, ChainKind kind) {
  // A point held four times is no part of a plane: the fourth card would break its run.
  const PointSet held =
      kind == ChainKind::kTriples ? h.exactlyThree() : h.heldAtLeast[chainWidth(kind)];
  return held & kChainPoints;
}

// Lowest points of every run of `length` consecutive eligible points whose top beats prevPoint
// (lowest run first; runs overlap), as a point set.
PointSet findChains(const SHandIndex& h, int prevPoint, int length, ChainKind kind) {
  if (length < 1 || length > kPointChainMax - kPointMin + 1) return 0;
  const PointSet eligible = chainEligible(h, kind);
  PointSet lows = eligible;  // after step k: the points p with p .. p + k all eligible
  for (int k = 1; k < length && lows != 0; ++k) lows &= eligible >> k;
  // The top p + length - 1 must lie above prevPoint (a prevPoint below every card leaves all).
  return prevPoint < kPointMin ? lows : lows & pointsAbove(prevPoint - length + 1);
}

void addChain(const SHandIndex& h, int low, int length, ChainKind kind, SPick& pick) {
  for (int point = low; point < low + length; ++point) pick.addGroup(h, point, chainWidth(kind));
}

// The play a chain of `length` groups topped by `top` reads as, or the invalid play for a length
// the classification gives no chain of that kind (then the candidate is classified instead).
SPaiType chainPlay(ChainKind kind, int top, int length) {
  constexpr int kStraightMin = 5, kStraightMax = 12;  // cards
  constexpr int kPairsMin = 3, kPairsMax = 10;        // pairs
  constexpr int kPlaneMin = 2, kPlaneMax = 6;         // triples
  switch (kind) {
    case ChainKind::kStraight:
      if (length < kStraightMin || length > kStraightMax) return {};
      return {kPaiFlower, top, length, kAttachNone};
    case ChainKind::kPairs:
      if (length < kPairsMin || length > kPairsMax) return {};
      return {kPaiFlowerPair, top, length, kAttachNone};
    case ChainKind::kTriples:
      if (length < kPlaneMin || length > kPlaneMax) return {};
      return {kPaiThreeFlower, top, length, kAttachNone};
  }
  return {};
}

void genChains(const SHandIndex& h, int prevPoint, int length, ChainKind kind,
               CandidateSink& sink) {
  for (int low : membersOf(findChains(h, prevPoint, length, kind))) {
    SPick pick;
    addChain(h, low, length, kind, pick);
    const SPaiType play = chainPlay(kind, low + length - 1, length);
    if (play.type != kPaiNone) {
      sink.offer(pick, play);
    } else {
      sink.offer(pick);
    }
  }
}

void genPlaneWith(const SHandIndex& h, int prevPoint, int length, EPaiAttach attach,
                  CandidateSink& sink) {
  for (int low : membersOf(findChains(h, prevPoint, length, ChainKind::kTriples))) {
    const PointSet plane = pointRange(low, low + length - 1);
    SPick pick;
    addChain(h, low, length, ChainKind::kTriples, pick);
    if (attach == kAttachSingles) {
      offerWithSingleWings(h, plane, kTripleWidth, length, pick, sink);
    } else if (addPairWings(h, plane, kPointInvalid, length, pick)) {
      sink.offer(pick);
    }
  }
}

// Appends prev's own-pattern candidates; with the fallback, bombs or the rocket when none.
void generate(const SHandIndex& h, const SPaiType& prev, CandidateSink& sink, bool withFallback) {
  const int point = prev.point;
  const int length = prev.count;
  switch (prev.type) {
    case kPaiSingle:
      genSingle(h, point, sink);
      break;
    case kPaiOnePair:
      genGroups(h, point, kPairWidth, kPaiOnePair, sink);
      break;
    case kPaiThreeRepeated:
      genGroups(h, point, kTripleWidth, kPaiThreeRepeated, sink);
      break;
    case kPaiThreeAndOne:
      genThreeAndOne(h, point, sink);
      break;
    case kPaiThreeAndPair:
      genThreeAndPair(h, point, sink);
      break;
    case kPaiFlower:
      genChains(h, point, length, ChainKind::kStraight, sink);
      break;
    case kPaiFlowerPair:
      genChains(h, point, length, ChainKind::kPairs, sink);
      break;
    case kPaiThreeFlower:
      genChains(h, point, length, ChainKind::kTriples, sink);
      break;
    case kPaiPlaneWithWings:
      genPlaneWith(h, point, length, prev.attach == kAttachPairs ? kAttachPairs : kAttachSingles,
                   sink);
      break;
    case kPaiFourAndOne:
      genFourWith(h, point, FourWings::kSingles, sink);
      break;
    case kPaiFourAndPair:
      genFourWith(h, point, FourWings::kPairs, sink);
      break;
    case kPaiSoftBomb:
    case kPaiBomb:
      if (withFallback) {
        genBomb(h, point, sink);
      } else {
        genBombsAbove(h, point, sink);
      }
      return;
    case kPaiLaiziBomb:
      if (withFallback) genRocket(h, sink);
      return;
    default:  // the rocket and invalid plays: nothing beats them here
      return;
  }
  if (withFallback) fallback(h, sink);
}

// Runs the generator for `beat` over a caller-built sorted hand: append mode, fallback included.
void runOnSortedHand(const std::vector<SCard>& sortedHand, const SPaiType& beat,
                     std::vector<std::vector<int>>& out) {
  SHandIndex h;
  int ids[kHandSlots] = {};
  if (!indexSortedHand(sortedHand, h, ids)) return;
  CandidateSink sink(out, beat, CandidateSink::Mode::kAppend);
  generate(h, beat, sink, true);
}

// Appends the first `width` cards of a point to out.
void appendGroup(const SHandIndex& h, int point, int width, std::vector<int>& out) {
  for (int slot : membersOf(lowest(h.slotsOf[point], width))) out.push_back(slot);
}

// Appends the first `width` cards of each point above prevPoint of `points` whose first card is
// not excluded, one candidate per point.
void appendGroups(const SHandIndex& h, PointSet points, int prevPoint, int width,
                  const std::vector<int>& excluded, std::vector<std::vector<int>>& out) {
  int listed[kPointTableSize];
  const int n = collectPoints(h, points & pointsAbove(prevPoint), &excluded, listed);
  for (int i = 0; i < n; ++i) {
    std::vector<int> candidate;
    appendGroup(h, listed[i], width, candidate);
    out.push_back(std::move(candidate));
  }
}

// Appends the slots of the first `wanted` groups that appendGroups would list, only when there
// are that many.
void appendFirstGroups(const SHandIndex& h, PointSet points, int prevPoint, int wanted, int width,
                       const std::vector<int>& excluded, std::vector<int>& out) {
  int listed[kPointTableSize];
  const int n = collectPoints(h, points & pointsAbove(prevPoint), &excluded, listed);
  if (wanted < 0 || n < wanted) return;
  for (int i = 0; i < wanted; ++i) appendGroup(h, listed[i], width, out);
}

// ---- Cycling ----------------------------------------------------------------------------------

// The counter rule: the same last play again advances the hint index, any other restarts it.
// Tip calls advance it without wrapping, so it wraps at INT_MAX here rather than overflow.
void applyCounterRule(const std::vector<int>& prev) {
  if (prev == CardPhase::lastothervaluecards) {
    CardPhase::counted = CardPhase::counted < INT_MAX ? CardPhase::counted + 1 : 0;
  } else {
    CardPhase::counted = 0;
  }
}

// True when points[0..n) rise by exactly one each step.
bool risesByOne(const int* points, int n) {
  for (int i = 1; i < n; ++i) {
    if (points[i] != points[i - 1] + 1) return false;
  }
  return true;
}

// Which cards of a point a chain picked from a selection takes.
enum class TakeCards { kFirst, kLast };

// Tries a chain of groups of `width` cards of the points below the two that the selection holds
// at least `width` times; fills out when there are at least minGroups of them, all consecutive.
bool pickChainFromSelection(const SHandIndex& sel, int width, int minGroups, TakeCards take,
                            std::vector<int>& out) {
  int points[kPointTableSize];
  const int n = collectPoints(sel, sel.heldAtLeast[width] & kChainPoints, nullptr, points);
  if (n < minGroups || !risesByOne(points, n)) return false;
  for (int i = 0; i < n; ++i) {
    SlotSet slots = sel.slotsOf[points[i]];
    if (take == TakeCards::kLast) slots = dropLowest(slots, countOf(slots) - width);
    for (int slot : membersOf(lowest(slots, width))) out.push_back(slot);
  }
  return true;
}

}  // namespace

// ---- Table entry points -----------------------------------------------------------------------

void CardPhase::getAllOverCards(const int hand[kHandSlots], const std::vector<int>& prev,
                                std::vector<std::vector<int>>& out) {
  CandidateSink sink(out, SPaiType{}, CandidateSink::Mode::kReplace);  // out ends up cleared
  SHandIndex h;
  if (prev.empty() || !indexHand(hand, h) || h.size == 0) return;
  applyCounterRule(prev);
  const SPaiType prevType = CardRules::getType(prev);
  sink.setTarget(prevType);
  generate(h, prevType, sink, true);
}

void CardPhase::getAllOverCards(const int hand[kHandSlots], const SPaiType& prev,
                                std::vector<std::vector<int>>& out) {
  CandidateSink sink(out, prev, CandidateSink::Mode::kReplace);
  SHandIndex h;
  if (!indexHand(hand, h)) return;
  generate(h, prev, sink, true);
}

void CardPhase::getOverCards(const int hand[kHandSlots], const std::vector<int>& prev,
                             std::vector<int>& out) {
  out.clear();
  std::vector<std::vector<int>> candidates;
  getAllOverCards(hand, prev, candidates);
  if (candidates.empty()) return;
  if (counted < 0 || static_cast<std::size_t>(counted) >= candidates.size()) counted = 0;
  out = candidates[static_cast<std::size_t>(counted)];
  lastothervaluecards = prev;
}

void CardPhase::getTipOverCards(const int hand[kHandSlots], const std::vector<int>& prev,
                                const std::vector<int>& pulled, std::vector<int>& out,
                                bool& found) {
  out.clear();
  if (prev.empty()) {
    found = true;
    return;
  }
  std::vector<std::vector<int>> candidates;
  getAllOverCards(hand, prev, candidates);
  // Every stored candidate was checked to beat prev, so any one of them means a real answer.
  found = !candidates.empty();
  if (!found || pulled.empty()) return;
  std::vector<int> pulledSlots;
  for (int slot = 0; slot < kHandSlots; ++slot) {
    if (hand[slot] != kCardIdEmpty && CardUtils::contain(pulled, hand[slot]))
      pulledSlots.push_back(slot);
  }
  for (const std::vector<int>& candidate : candidates) {
    if (isIncludeVector(candidate, pulledSlots)) {
      out = candidate;
      return;
    }
  }
}

bool CardPhase::getFirstTipCards(const int hand[kHandSlots], const std::vector<int>& selected,
                                 std::vector<int>& out) {
  out.clear();
  if (selected.empty() || hand == nullptr) return false;
  SHandIndex sel;
  clearIndex(hand, sel);
  for (int slot = 0; slot < kHandSlots; ++slot) {
    if (hand[slot] == kCardIdEmpty || !CardUtils::contain(selected, hand[slot])) continue;
    const int point = CardUtils::getCardCaclPoint(hand[slot]);
    if (point == kPointInvalid) return false;
    addCard(sel, slot, point);
  }
  const int n = sel.size;
  constexpr int kPlaneSelectionMin = 6;  // fewer cards cannot hold two triples or three pairs
  constexpr int kPlaneMinTriples = 2;
  constexpr int kPairsRunMinPairs = 3;
  constexpr int kStraightMinCards = 5;
  if (n >= kPlaneSelectionMin) {
    if (pickChainFromSelection(sel, kTripleWidth, kPlaneMinTriples, TakeCards::kLast, out))
      return true;
    if (pickChainFromSelection(sel, kPairWidth, kPairsRunMinPairs, TakeCards::kLast, out))
      return true;
  }
  return pickChainFromSelection(sel, 1, kStraightMinCards, TakeCards::kFirst, out);
}

// ---- Building blocks --------------------------------------------------------------------------

void CardPhase::getPatternOverCards(const int hand[kHandSlots], const SPaiType& prev,
                                    std::vector<std::vector<int>>& out) {
  SHandIndex h;
  if (!indexHand(hand, h)) return;
  CandidateSink sink(out, prev, CandidateSink::Mode::kAppend);
  generate(h, prev, sink, false);
}

void CardPhase::getFallbackOverCards(const int hand[kHandSlots],
                                     std::vector<std::vector<int>>& out) {
  SHandIndex h;
  if (!indexHand(hand, h)) return;
  // Bombs and the rocket beat every play that is not itself a bomb or the rocket.
  const SPaiType anySingle{kPaiSingle, kPointInvalid, 1, kAttachNone};
  CandidateSink sink(out, anySingle, CandidateSink::Mode::kAppend);
  genEveryBombOrRocket(h, sink);
}

bool CardPhase::sortHand(const int hand[kHandSlots], std::vector<SCard>& out) {
  out.clear();
  SHandIndex h;
  if (!indexHand(hand, h)) return false;
  out.reserve(static_cast<std::size_t>(h.size));
  for (int point : membersOf(h.heldAtLeast[1])) {
    for (int slot : membersOf(h.slotsOf[point])) out.push_back(SCard{point, slot, hand[slot]});
  }
  return true;
}

// ---- Generators over a sorted hand ------------------------------------------------------------

void CardPhase::getSingle(int prevPoint, const std::vector<SCard>& sortedHand,
                          std::vector<std::vector<int>>& out) {
  runOnSortedHand(sortedHand, {kPaiSingle, prevPoint, 1, kAttachNone}, out);
}

void CardPhase::getOnePair(int prevPoint, const std::vector<SCard>& sortedHand,
                           std::vector<std::vector<int>>& out) {
  runOnSortedHand(sortedHand, {kPaiOnePair, prevPoint, 1, kAttachNone}, out);
}

void CardPhase::getThreeRepeated(int prevPoint, const std::vector<SCard>& sortedHand,
                                 std::vector<std::vector<int>>& out) {
  runOnSortedHand(sortedHand, {kPaiThreeRepeated, prevPoint, 1, kAttachNone}, out);
}

void CardPhase::getThreeAndOne(int prevPoint, const std::vector<SCard>& sortedHand,
                               std::vector<std::vector<int>>& out) {
  runOnSortedHand(sortedHand, {kPaiThreeAndOne, prevPoint, 1, kAttachSingles}, out);
}

void CardPhase::getThreeAndPair(int prevPoint, const std::vector<SCard>& sortedHand,
                                std::vector<std::vector<int>>& out) {
  runOnSortedHand(sortedHand, {kPaiThreeAndPair, prevPoint, 1, kAttachPairs}, out);
}

void CardPhase::getFourAndOne(int prevPoint, const std::vector<SCard>& sortedHand,
                              std::vector<std::vector<int>>& out) {
  runOnSortedHand(sortedHand, {kPaiFourAndOne, prevPoint, 1, kAttachSingles}, out);
}

void CardPhase::getFourAndPair(int prevPoint, const std::vector<SCard>& sortedHand,
                               std::vector<std::vector<int>>& out) {
  runOnSortedHand(sortedHand, {kPaiFourAndPair, prevPoint, 1, kAttachPairs}, out);
}

void CardPhase::getBomb(int prevPoint, const std::vector<SCard>& sortedHand,
                        std::vector<std::vector<int>>& out) {
  runOnSortedHand(sortedHand, {kPaiBomb, prevPoint, 1, kAttachNone}, out);
}

void CardPhase::getFlower(int prevPoint, int prevCount, const std::vector<SCard>& sortedHand,
                          std::vector<std::vector<int>>& out) {
  runOnSortedHand(sortedHand, {kPaiFlower, prevPoint, prevCount, kAttachNone}, out);
}

void CardPhase::getFlowerPair(int prevPoint, int prevCount, const std::vector<SCard>& sortedHand,
                              std::vector<std::vector<int>>& out) {
  runOnSortedHand(sortedHand, {kPaiFlowerPair, prevPoint, prevCount, kAttachNone}, out);
}

void CardPhase::getThreeFlower(int prevPoint, int prevCount, const std::vector<SCard>& sortedHand,
                               std::vector<std::vector<int>>& out) {
  runOnSortedHand(sortedHand, {kPaiThreeFlower, prevPoint, prevCount, kAttachNone}, out);
}

void CardPhase::getPlaneAndOne(int prevPoint, int prevCount, const std::vector<SCard>& sortedHand,
                               std::vector<std::vector<int>>& out) {
  runOnSortedHand(sortedHand, {kPaiPlaneWithWings, prevPoint, prevCount, kAttachSingles}, out);
}

void CardPhase::getPlaneAndPair(int prevPoint, int prevCount, const std::vector<SCard>& sortedHand,
                                std::vector<std::vector<int>>& out) {
  runOnSortedHand(sortedHand, {kPaiPlaneWithWings, prevPoint, prevCount, kAttachPairs}, out);
}

void CardPhase::getRocket(const std::vector<SCard>& sortedHand,
                          std::vector<std::vector<int>>& out) {
  // The four-wildcard bomb is answered by the rocket alone, which is exactly this generator.
  runOnSortedHand(sortedHand, {kPaiLaiziBomb, 0, 1, kAttachNone}, out);
}

// ---- Picking attached cards -------------------------------------------------------------------

void CardPhase::getAbsSingle(int prevPoint, const std::vector<int>& excluded,
                             const std::vector<SCard>& sortedHand,
                             std::vector<std::vector<int>>& out) {
  SHandIndex h;
  int ids[kHandSlots] = {};
  if (!indexSortedHand(sortedHand, h, ids)) return;
  appendGroups(h, h.lone(), prevPoint, 1, excluded, out);
}

void CardPhase::getAbsSingle(int prevPoint, int wanted, const std::vector<int>& excluded,
                             const std::vector<SCard>& sortedHand, std::vector<int>& out) {
  SHandIndex h;
  int ids[kHandSlots] = {};
  if (!indexSortedHand(sortedHand, h, ids)) return;
  appendFirstGroups(h, h.lone(), prevPoint, wanted, 1, excluded, out);
}

void CardPhase::getAbsPair(int prevPoint, const std::vector<int>& excluded,
                           const std::vector<SCard>& sortedHand,
                           std::vector<std::vector<int>>& out) {
  SHandIndex h;
  int ids[kHandSlots] = {};
  if (!indexSortedHand(sortedHand, h, ids)) return;
  appendGroups(h, h.heldAtLeast[kPairWidth], prevPoint, kPairWidth, excluded, out);
}

void CardPhase::getAbsPair(int prevPoint, int wanted, const std::vector<int>& excluded,
                           const std::vector<SCard>& sortedHand, std::vector<int>& out) {
  SHandIndex h;
  int ids[kHandSlots] = {};
  if (!indexSortedHand(sortedHand, h, ids)) return;
  appendFirstGroups(h, h.heldAtLeast[kPairWidth], prevPoint, wanted, kPairWidth, excluded, out);
}

void CardPhase::getAbsThree(int prevPoint, const std::vector<int>& excluded,
                            const std::vector<SCard>& sortedHand,
                            std::vector<std::vector<int>>& out) {
  SHandIndex h;
  int ids[kHandSlots] = {};
  if (!indexSortedHand(sortedHand, h, ids)) return;
  appendGroups(h, h.heldAtLeast[kTripleWidth], prevPoint, kTripleWidth, excluded, out);
}

bool CardPhase::isIncludeVector(const std::vector<int>& a, const std::vector<int>& b) {
  for (int value : b) {
    if (!CardUtils::contain(a, value)) return false;
  }
  return true;
}
