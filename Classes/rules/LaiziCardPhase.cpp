// The wildcard hint engine. The hand is split into natural cards and (at most four) wildcards;
// for every multiset of ranks the wildcards can take, the classic pattern generators run on the
// hand with the wildcards so substituted, and their candidates (slot lists of the real hand) are
// collected without repeats. Bombs are listed by this file itself, because soft bombs, natural
// bombs and the four wildcards rank differently.
#include "rules/LaiziCardPhase.h"

#include <climits>  // INT_MAX
#include <cstddef>  // size_t
#include <cstdint>  // uint32_t, uint64_t

#include "rules/CardPhase.h"
#include "rules/CardRules.h"
#include "rules/CardUtils.h"
#include "rules/LaiziCardRules.h"
#include "rules/LaiziReadings.h"

int LaiziCardPhase::counted = 0;
std::vector<int> LaiziCardPhase::lastothervaluecards;

namespace {

using laizi_detail::kMaxWildcards;
using laizi_detail::RankMultiset;

constexpr int kBombWidth = 4;

// The hand split by role. Wildcards are the first four cards (slot order) of the laizi card's
// point; every other card is natural.
struct LaiziHand {
  const int* ids = nullptr;    // the caller's 20 slots
  bool wild[kHandSlots] = {};  // slot holds one of the wildcards
  int wildSlots[kMaxWildcards] = {};
  int wildCount = 0;
  int naturalSlots[kHandSlots] = {};
  int naturalCount = 0;
  int wildPoint = kPointInvalid;  // the wildcards' own point, 0 without a wildcard

  bool empty() const { return wildCount == 0 && naturalCount == 0; }
};

// Splits hand. Refuses a null hand or a slot outside 0..54.
bool readHand(const int* hand, int laizi, LaiziHand& h) {
  h = LaiziHand{};
  if (hand == nullptr) return false;
  h.ids = hand;
  h.wildPoint =
      laizi_detail::hasWildcard(laizi) ? CardUtils::getCardCaclPoint(laizi) : kPointInvalid;
  for (int slot = 0; slot < kHandSlots; ++slot) {
    const int id = hand[slot];
    if (id == kCardIdEmpty) continue;
    const int point = CardUtils::getCardCaclPoint(id);
    if (point == kPointInvalid) return false;
    if (point == h.wildPoint && h.wildCount < kMaxWildcards) {
      h.wild[slot] = true;
      h.wildSlots[h.wildCount++] = slot;
    } else {
      h.naturalSlots[h.naturalCount++] = slot;
    }
  }
  return true;
}

// The candidate list of one request: appends a candidate unless one with the same set of slots
// is already listed, so that cycling reaches every distinct play once.
class CandidateSet {
 public:
  explicit CandidateSet(std::vector<std::vector<int>>& out) : m_vOut(out), m_vSeen(kMaskWords, 0) {}

  void add(const std::vector<int>& slots) {
    uint32_t mask = 0;
    for (int slot : slots) {
      if (slot < 0 || slot >= kHandSlots) return;  // never produced; refuse rather than index
      mask |= uint32_t{1} << slot;
    }
    uint64_t& word = m_vSeen[mask / kWordBits];
    const uint64_t bit = uint64_t{1} << (mask % kWordBits);
    if ((word & bit) != 0) return;
    word |= bit;
    m_vOut.push_back(slots);
  }

  bool empty() const { return m_vOut.empty(); }
  size_t size() const { return m_vOut.size(); }
  const std::vector<std::vector<int>>& list() const { return m_vOut; }

 private:
  // One bit per possible set of the 20 slots: 2^20 bits in 64-bit words (128 KiB).
  static constexpr uint32_t kWordBits = 64;
  static constexpr uint32_t kMaskWords = (uint32_t{1} << kHandSlots) / kWordBits;

  std::vector<std::vector<int>>& m_vOut;
  std::vector<uint64_t> m_vSeen;
};

// Slots of the natural cards of one point, in slot order. Returns how many.
int naturalsOf(const LaiziHand& h, int point, int* slots) {
  int n = 0;
  for (int i = 0; i < h.naturalCount; ++i) {
    const int slot = h.naturalSlots[i];
    if (CardUtils::getCardCaclPoint(h.ids[slot]) == point) slots[n++] = slot;
  }
  return n;
}

// Four natural cards of one point, for every point above `above`, lowest first.
void addNaturalBombs(const LaiziHand& h, int above, CandidateSet& set) {
  for (int point = kPointMin; point <= kPointMax; ++point) {
    if (point <= above) continue;
    int slots[kHandSlots];
    if (naturalsOf(h, point, slots) < kBombWidth) continue;
    set.add(std::vector<int>(slots, slots + kBombWidth));
  }
}

// Soft bombs of every point from `atLeast` up, lowest first: all natural cards of the point (one
// to three) completed to four by the first wildcards. Four wildcards alone are no soft bomb.
void addSoftBombs(const LaiziHand& h, int atLeast, CandidateSet& set) {
  for (int point = kPointMin; point <= kPointTwo; ++point) {  // the ranks a wildcard can take
    if (point < atLeast) continue;
    int slots[kHandSlots];
    const int naturals = naturalsOf(h, point, slots);
    if (naturals == 0 || naturals >= kBombWidth || naturals + h.wildCount < kBombWidth) continue;
    std::vector<int> bomb(slots, slots + naturals);
    for (int k = 0; naturals + k < kBombWidth; ++k) bomb.push_back(h.wildSlots[k]);
    set.add(bomb);
  }
}

void addFourWildcards(const LaiziHand& h, CandidateSet& set) {
  if (h.wildCount == kMaxWildcards)
    set.add(std::vector<int>(h.wildSlots, h.wildSlots + kMaxWildcards));
}

// Both natural jokers (a joker that is the wildcard makes no rocket).
void addRocket(const LaiziHand& h, CandidateSet& set) {
  int small[kHandSlots];
  int big[kHandSlots];
  if (naturalsOf(h, kPointSmallJoker, small) > 0 && naturalsOf(h, kPointBigJoker, big) > 0) {
    set.add({small[0], big[0]});
  }
}

// Every bomb of the hand by strength (soft, natural, the four wildcards), lower first.
void addEveryBomb(const LaiziHand& h, int softAtLeast, CandidateSet& set) {
  addSoftBombs(h, softAtLeast, set);
  addNaturalBombs(h, kPointInvalid, set);
  addFourWildcards(h, set);
}

// Plays of prev's own pattern: the classic generators (without their bomb fallback) on the hand
// with the wildcards substituted, once per multiset of ranks. The substituted hand lists the
// natural cards first and the wildcards after them, so that among cards of one point a candidate
// takes natural cards before wildcards (keeping wildcards for where they are needed) and a
// wildcard of a lower slot before a later one; its slots are mapped back to the real hand.
//
// Against the walk over all 13^i ordered tuples: with this tie order every arrangement of one
// multiset shows the generators the same sequence of (point, natural or wild), so they pick the
// same positions and only the wildcard slots at those positions differ. The first tuple at which
// any play (its natural slots and how many wildcards) appears is therefore a sorted one, and each
// play first appears here with the same slots and in the same order as in the full walk. What the
// full walk adds later are variants of a play already listed that swap one wildcard card for
// another; most of those are not produced here, which is the point of walking multisets.
void addPatternPlays(const LaiziHand& h, const SPaiType& pai, CandidateSet& set) {
  std::vector<std::vector<int>> found;
  if (h.naturalCount == 0 || h.wildCount == 0) {
    // Nothing to substitute: wildcards alone stand as their own rank.
    CardPhase::getPatternOverCards(h.ids, pai, found);
    for (const std::vector<int>& candidate : found) set.add(candidate);
    return;
  }
  int substituted[kHandSlots] = {};
  int realSlot[kHandSlots] = {};
  for (int i = 0; i < h.naturalCount; ++i) {
    substituted[i] = h.ids[h.naturalSlots[i]];
    realSlot[i] = h.naturalSlots[i];
  }
  const int firstWild = h.naturalCount;
  for (int k = 0; k < h.wildCount; ++k) realSlot[firstWild + k] = h.wildSlots[k];
  RankMultiset ranks = laizi_detail::firstMultiset(h.wildCount);
  std::vector<int> mapped;
  do {
    // A rank id 1..13 is itself a card of that rank, which is all the generators look at.
    for (int k = 0; k < h.wildCount; ++k) substituted[firstWild + k] = ranks.ranks[k];
    found.clear();
    CardPhase::getPatternOverCards(substituted, pai, found);
    for (const std::vector<int>& candidate : found) {
      mapped.clear();
      for (int slot : candidate) mapped.push_back(realSlot[slot]);
      set.add(mapped);
    }
  } while (laizi_detail::nextMultiset(ranks));
}

// True when the candidate, played, beats pai. Any candidate holding a natural card was checked
// against it when generated; wildcards played alone stand as their own rank, which may not beat
// what the substituted rank did.
bool isPlayable(const LaiziHand& h, const SPaiType& pai, const std::vector<int>& candidate) {
  for (int slot : candidate) {
    if (slot < 0 || slot >= kHandSlots) return false;
    if (!h.wild[slot]) return true;
  }
  const SPaiType alone =
      laizi_detail::wildcardsAlone(static_cast<int>(candidate.size()), h.wildPoint);
  return CardRules::isBigType(pai, alone);
}

bool anyPlayable(const LaiziHand& h, const SPaiType& pai, const CandidateSet& set) {
  for (const std::vector<int>& candidate : set.list()) {
    if (isPlayable(h, pai, candidate)) return true;
  }
  return false;
}

// The candidates for a classified last play, in hint order.
void addCandidates(const LaiziHand& h, const SPaiType& pai, CandidateSet& set) {
  switch (pai.type) {
    case kPaiNone:
    case kPaiRocket:
      return;
    case kPaiLaiziBomb:
      addRocket(h, set);
      return;
    case kPaiBomb:
      // Soft bombs never beat a natural one; the rocket only when nothing else does.
      addFourWildcards(h, set);
      addNaturalBombs(h, pai.point, set);
      if (set.empty()) addRocket(h, set);
      return;
    case kPaiSoftBomb:
      // An equal soft bomb beats a soft bomb, every natural bomb does, and so on upwards.
      addEveryBomb(h, pai.point, set);
      addRocket(h, set);
      return;
    default: {
      addPatternPlays(h, pai, set);
      // Wildcards alone may have the pattern only as a rank they do not play as; such
      // candidates stay listed, but the bombs are offered as if there were none.
      if (anyPlayable(h, pai, set)) return;
      const size_t before = set.size();
      addEveryBomb(h, kPointInvalid, set);
      if (set.size() == before) addRocket(h, set);
      return;
    }
  }
}

// The counter rule: the same last play again advances the hint index, any other restarts it.
void applyCounterRule(const std::vector<int>& prev) {
  if (prev == LaiziCardPhase::lastothervaluecards) {
    LaiziCardPhase::counted = LaiziCardPhase::counted < INT_MAX ? LaiziCardPhase::counted + 1 : 0;
  } else {
    LaiziCardPhase::counted = 0;
  }
}

// What one request found: the split hand and the classified last play, for the filters below.
struct Request {
  LaiziHand hand;
  SPaiType pai;
};

// getAllOverCards, keeping what the callers filter with. Returns false for a refused request.
bool collect(const int* hand, const std::vector<int>& prev, int laizi,
             std::vector<std::vector<int>>& out, Request& req) {
  out.clear();
  if (prev.empty() || !readHand(hand, laizi, req.hand) || req.hand.empty()) return false;
  applyCounterRule(prev);
  std::vector<int> trueCards;
  LaiziCardRules::getType(prev, laizi, req.pai, trueCards, -1);
  CandidateSet set(out);
  addCandidates(req.hand, req.pai, set);
  return true;
}

// True when the candidate, played, beats the last play.
bool isPlayable(const Request& req, const std::vector<int>& candidate) {
  return isPlayable(req.hand, req.pai, candidate);
}

}  // namespace

void LaiziCardPhase::getAllOverCards(const int hand[kHandSlots], const std::vector<int>& prev,
                                     std::vector<std::vector<int>>& out, int laizi) {
  Request req;
  collect(hand, prev, laizi, out, req);
}

void LaiziCardPhase::getOverCards(const int hand[kHandSlots], const std::vector<int>& prev,
                                  std::vector<int>& out, int laizi) {
  out.clear();
  std::vector<std::vector<int>> candidates;
  Request req;
  collect(hand, prev, laizi, candidates, req);
  if (candidates.empty()) return;
  const int size = static_cast<int>(candidates.size());
  if (counted < 0 || counted >= size) counted = 0;
  lastothervaluecards = prev;
  for (int step = 0; step < size; ++step) {
    const int index = (counted + step) % size;
    if (!isPlayable(req, candidates[static_cast<size_t>(index)])) continue;
    counted = index;
    out = candidates[static_cast<size_t>(index)];
    return;
  }
  counted = 0;  // nothing here can be played; the next press starts from the top again
}

void LaiziCardPhase::getTipOverCards(const int hand[kHandSlots], const std::vector<int>& prev,
                                     const std::vector<int>& pulled, std::vector<int>& out,
                                     bool& found, int laizi) {
  out.clear();
  found = false;
  if (prev.empty()) {
    found = true;
    return;
  }
  std::vector<std::vector<int>> candidates;
  Request req;
  collect(hand, prev, laizi, candidates, req);
  std::vector<const std::vector<int>*> playable;
  for (const std::vector<int>& candidate : candidates) {
    if (isPlayable(req, candidate)) playable.push_back(&candidate);
  }
  found = !playable.empty();
  if (!found || pulled.empty()) return;
  std::vector<int> pulledSlots;
  for (int slot = 0; slot < kHandSlots; ++slot) {
    if (hand[slot] != kCardIdEmpty && CardUtils::contain(pulled, hand[slot]))
      pulledSlots.push_back(slot);
  }
  for (const std::vector<int>* candidate : playable) {
    if (CardPhase::isIncludeVector(*candidate, pulledSlots)) {
      out = *candidate;
      return;
    }
  }
}

bool LaiziCardPhase::getFirstTipCards(const int hand[kHandSlots], const std::vector<int>& selected,
                                      std::vector<int>& out, int /*laizi*/) {
  return CardPhase::getFirstTipCards(hand, selected, out);
}
