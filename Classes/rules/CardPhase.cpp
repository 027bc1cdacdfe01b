// The classic hint engine. A hand is indexed once per request (cards sorted by point with the
// held count and first card of every point); the generators walk that index and hand each
// candidate, built in a fixed-size array, to a sink that checks it against the play to beat and
// stores it into the caller's list, reusing the list's storage.
#include "rules/CardPhase.h"

#include <climits>  // INT_MAX
#include <cstddef>  // std::size_t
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

// A hand (or a selection) by point: cards ascending by point, equal points in the order given
// (slot order for a hand), with the held count and the index of the first card of each point.
struct SHandIndex {
    SCard cards[kHandSlots] = {};
    int size = 0;
    int held[kPointTableSize] = {};
    int first[kPointTableSize] = {};

    const SCard& cardOf(int point, int k) const { return cards[first[point] + k]; }
    bool has(int point, int minHeld) const { return held[point] >= minHeld; }
};

// Indexes n cards whose points are already checked to lie in 3..17; stable counting sort.
void indexCards(const SCard* in, int n, SHandIndex& h) {
    h = SHandIndex{};
    for (int i = 0; i < n; ++i) ++h.held[in[i].point];
    int next = 0;
    int place[kPointTableSize] = {};
    for (int point = kPointMin; point <= kPointMax; ++point) {
        h.first[point] = next;
        place[point] = next;
        next += h.held[point];
    }
    for (int i = 0; i < n; ++i) h.cards[place[in[i].point]++] = in[i];
    h.size = n;
}

// Indexes the non-zero slots of a hand array. Refuses a null hand or an id outside 0..54.
bool indexHand(const int* hand, SHandIndex& h) {
    if (hand == nullptr) return false;
    SCard in[kHandSlots];
    int n = 0;
    for (int slot = 0; slot < kHandSlots; ++slot) {
        if (hand[slot] == kCardIdEmpty) continue;
        const int point = card_internal::pointOfId(hand[slot]);
        if (point == kPointInvalid) return false;
        in[n++] = SCard{point, slot, hand[slot]};
    }
    indexCards(in, n, h);
    return true;
}

// Indexes a caller-built sorted hand. Refuses more than 20 cards, a slot outside 0..19 or a point
// that does not match its card id, so nothing downstream indexes by an unchecked value.
bool indexSortedHand(const std::vector<SCard>& sorted, SHandIndex& h) {
    if (sorted.size() > static_cast<std::size_t>(kHandSlots)) return false;
    for (const SCard& c : sorted) {
        if (c.slot < 0 || c.slot >= kHandSlots) return false;
        if (c.point == kPointInvalid || c.point != CardUtils::getCardCaclPoint(c.cardid)) return false;
    }
    indexCards(sorted.data(), static_cast<int>(sorted.size()), h);
    return true;
}

// First point strictly above prevPoint that a card can have, clamped to 3..18 without overflow.
int firstPointAbove(int prevPoint) {
    if (prevPoint < kPointMin) return kPointMin;
    if (prevPoint >= kPointMax) return kPointMax + 1;
    return prevPoint + 1;
}

// One candidate under construction: slots and card ids, main group first.
struct SPick {
    int slots[kMaxPlayCards];
    int ids[kMaxPlayCards];
    int size = 0;

    void add(const SCard& c) {
        if (size < kMaxPlayCards) {
            slots[size] = c.slot;
            ids[size] = c.cardid;
            ++size;
        }
    }
    // Adds the first `width` cards of a point.
    void addGroup(const SHandIndex& h, int point, int width) {
        for (int k = 0; k < width; ++k) add(h.cardOf(point, k));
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

// Indexes (into h.cards) of the lone cards above prevPoint whose slot is not excluded, ascending.
int collectLone(const SHandIndex& h, int prevPoint, const std::vector<int>* excluded, int* out) {
    int n = 0;
    for (int point = firstPointAbove(prevPoint); point <= kPointMax; ++point) {
        if (h.held[point] != 1) continue;
        if (excluded != nullptr && CardUtils::contain(*excluded, h.cardOf(point, 0).slot)) continue;
        out[n++] = h.first[point];
    }
    return n;
}

// Points above prevPoint held at least minHeld times, outside [skipLo, skipHi], whose first card
// is not excluded, ascending.
int collectGroups(const SHandIndex& h, int prevPoint, int minHeld, int skipLo, int skipHi,
                  const std::vector<int>* excluded, int* out) {
    int n = 0;
    for (int point = firstPointAbove(prevPoint); point <= kPointMax; ++point) {
        if (!h.has(point, minHeld) || (point >= skipLo && point <= skipHi)) continue;
        if (excluded != nullptr && CardUtils::contain(*excluded, h.cardOf(point, 0).slot)) continue;
        out[n++] = point;
    }
    return n;
}

constexpr int kNoSkip = kPointInvalid;  // skip range [0, 0] excludes no real point

// ---- Generators -------------------------------------------------------------------------------

void genRocket(const SHandIndex& h, CandidateSink& sink) {
    if (!h.has(kPointSmallJoker, 1) || !h.has(kPointBigJoker, 1)) return;
    SPick pick;
    pick.add(h.cardOf(kPointSmallJoker, 0));
    pick.add(h.cardOf(kPointBigJoker, 0));
    sink.offer(pick);
}

void genBombsAbove(const SHandIndex& h, int prevPoint, CandidateSink& sink) {
    for (int point = firstPointAbove(prevPoint); point <= kPointMax; ++point) {
        if (!h.has(point, kFourWidth)) continue;
        SPick pick;
        pick.addGroup(h, point, kFourWidth);
        sink.offer(pick);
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
    int lone[kHandSlots];
    const int loneCount = collectLone(h, prevPoint, nullptr, lone);
    for (int i = 0; i < loneCount; ++i) {
        SPick pick;
        pick.add(h.cards[lone[i]]);
        sink.offer(pick);
    }
    if (loneCount > 0) return;
    // No lone card beats it: break up pairs, triples and bombs, one card at a time.
    for (int i = 0; i < h.size; ++i) {
        if (h.cards[i].point <= prevPoint) continue;
        SPick pick;
        pick.add(h.cards[i]);
        sink.offer(pick);
    }
}

// One candidate per point above prevPoint held at least width times: its first width cards.
void genGroups(const SHandIndex& h, int prevPoint, int width, CandidateSink& sink) {
    int points[kPointTableSize];
    const int n = collectGroups(h, prevPoint, width, kNoSkip, kNoSkip, nullptr, points);
    for (int i = 0; i < n; ++i) {
        SPick pick;
        pick.addGroup(h, points[i], width);
        sink.offer(pick);
    }
}

void genThreeAndOne(const SHandIndex& h, int prevPoint, CandidateSink& sink) {
    int triples[kPointTableSize];
    const int tripleCount = collectGroups(h, prevPoint, kTripleWidth, kNoSkip, kNoSkip, nullptr, triples);
    int lone[kHandSlots];
    const int loneCount = collectLone(h, kPointInvalid, nullptr, lone);
    for (int t = 0; t < tripleCount; ++t) {
        const int point = triples[t];
        SPick base;
        base.addGroup(h, point, kTripleWidth);
        if (loneCount > 0) {
            for (int i = 0; i < loneCount; ++i) {
                SPick pick = base;
                pick.add(h.cards[lone[i]]);
                sink.offer(pick);
            }
            continue;
        }
        // No lone card anywhere: any card outside the triple, its own fourth card included.
        for (int i = 0; i < h.size; ++i) {
            if (i >= h.first[point] && i < h.first[point] + kTripleWidth) continue;
            SPick pick = base;
            pick.add(h.cards[i]);
            sink.offer(pick);
        }
    }
}

void genThreeAndPair(const SHandIndex& h, int prevPoint, CandidateSink& sink) {
    int triples[kPointTableSize];
    const int tripleCount = collectGroups(h, prevPoint, kTripleWidth, kNoSkip, kNoSkip, nullptr, triples);
    for (int t = 0; t < tripleCount; ++t) {
        int pairs[kPointTableSize];
        const int pairCount =
            collectGroups(h, kPointInvalid, kPairWidth, triples[t], triples[t], nullptr, pairs);
        for (int i = 0; i < pairCount; ++i) {
            SPick pick;
            pick.addGroup(h, triples[t], kTripleWidth);
            pick.addGroup(h, pairs[i], kPairWidth);
            sink.offer(pick);
        }
    }
}

// Offers base with the first choice of `wanted` cards out of rest[0..n) (ascending) that the
// sink takes, choices in lexicographic order of their positions; returns whether one was taken.
// Only points decide whether a play beats another, so of equal cards at one place only the first
// is tried: every multiset of points once, by its lowest positions.
bool offerFirstTaken(const SPick& base, const SCard* rest, int n, int wanted, CandidateSink& sink) {
    if (wanted <= 0) {
        if (!sink.beats(base)) return false;
        sink.store(base);
        return true;
    }
    for (int i = 0; i + wanted <= n; ++i) {
        if (i > 0 && rest[i].point == rest[i - 1].point) continue;
        SPick pick = base;
        pick.add(rest[i]);
        if (offerFirstTaken(pick, rest + i + 1, n - i - 1, wanted - 1, sink)) return true;
    }
    return false;
}

// Offers base with `wanted` singles: the first lone cards when there are enough (lone cards never
// join the main group into a longer one), else cards outside the index range [lo, hi) that the
// main group occupies, the first ones that keep the play of its pattern. The first rest cards
// could complete a further triple next to a plane, which then reads as a longer plain plane.
void offerWithSingleWings(const SHandIndex& h, int lo, int hi, int wanted, const SPick& base,
                          CandidateSink& sink) {
    int lone[kHandSlots];
    const int loneCount = collectLone(h, kPointInvalid, nullptr, lone);
    if (loneCount >= wanted) {
        SPick pick = base;
        for (int i = 0; i < wanted; ++i) pick.add(h.cards[lone[i]]);
        sink.offer(pick);
        return;
    }
    SCard rest[kHandSlots];
    int n = 0;
    for (int i = 0; i < h.size; ++i) {
        if (i < lo || i >= hi) rest[n++] = h.cards[i];
    }
    offerFirstTaken(base, rest, n, wanted, sink);
}

// Adds the first `wanted` pairs of points outside [skipLo, skipHi]. When those points give too
// few, a four counts as two pairs, as the classification reads four equal wing cards; only fours
// above doubleAbove do, since a four with a lower four reads as that lower four's play.
bool addPairWings(const SHandIndex& h, int skipLo, int skipHi, int doubleAbove, int wanted, SPick& pick) {
    int pairs[kPointTableSize];
    const int pairCount = collectGroups(h, kPointInvalid, kPairWidth, skipLo, skipHi, nullptr, pairs);
    if (pairCount >= wanted) {
        for (int i = 0; i < wanted; ++i) pick.addGroup(h, pairs[i], kPairWidth);
        return true;
    }
    int doubled = 0;
    for (int i = 0; i < pairCount; ++i) {
        if (pairs[i] > doubleAbove && h.has(pairs[i], kFourWidth)) ++doubled;
    }
    if (pairCount + doubled < wanted) return false;
    int taken = 0;
    for (int i = 0; i < pairCount && taken < wanted; ++i) {
        const bool both = pairs[i] > doubleAbove && h.has(pairs[i], kFourWidth) && taken + 1 < wanted;
        pick.addGroup(h, pairs[i], both ? kFourWidth : kPairWidth);
        taken += both ? 2 : 1;
    }
    return true;
}

enum class FourWings { kSingles, kPairs };

void genFourWith(const SHandIndex& h, int prevPoint, FourWings wings, CandidateSink& sink) {
    for (int point = firstPointAbove(prevPoint); point <= kPointMax; ++point) {
        if (!h.has(point, kFourWidth)) continue;
        SPick pick;
        pick.addGroup(h, point, kFourWidth);
        if (wings == FourWings::kSingles) {
            offerWithSingleWings(h, h.first[point], h.first[point] + kFourWidth, kFourWings, pick, sink);
        } else if (addPairWings(h, point, point, point, kFourWings, pick)) {
            sink.offer(pick);
        }
    }
}

// Which points may take part in a chain, and how many cards of each it takes.
enum class ChainKind { kStraight, kPairs, kTriples };

int chainWidth(ChainKind kind) {
    switch (kind) {
        case ChainKind::kStraight: return 1;
        case ChainKind::kPairs: return kPairWidth;
        case ChainKind::kTriples: return kTripleWidth;
    }
    return 1;
}

bool chainEligible(const SHandIndex& h, int point, ChainKind kind) {
    // A point held four times is no part of a plane: the fourth card would break its run.
    if (kind == ChainKind::kTriples) return h.held[point] == kTripleWidth;
    return h.has(point, chainWidth(kind));
}

// Lowest points of every run of `length` consecutive eligible points whose top beats prevPoint
// (lowest run first; runs overlap). Returns how many.
int findChains(const SHandIndex& h, int prevPoint, int length, ChainKind kind, int* lows) {
    if (length < 1 || length > kPointChainMax - kPointMin + 1) return 0;
    int n = 0;
    int run = 0;  // eligible points in a row ending at `point`
    for (int point = kPointMin; point <= kPointChainMax; ++point) {
        run = chainEligible(h, point, kind) ? run + 1 : 0;
        if (run >= length && point > prevPoint) lows[n++] = point - length + 1;
    }
    return n;
}

void addChain(const SHandIndex& h, int low, int length, ChainKind kind, SPick& pick) {
    for (int point = low; point < low + length; ++point) pick.addGroup(h, point, chainWidth(kind));
}

void genChains(const SHandIndex& h, int prevPoint, int length, ChainKind kind, CandidateSink& sink) {
    int lows[kPointTableSize];
    const int n = findChains(h, prevPoint, length, kind, lows);
    for (int i = 0; i < n; ++i) {
        SPick pick;
        addChain(h, lows[i], length, kind, pick);
        sink.offer(pick);
    }
}

void genPlaneWith(const SHandIndex& h, int prevPoint, int length, EPaiAttach attach,
                  CandidateSink& sink) {
    int lows[kPointTableSize];
    const int n = findChains(h, prevPoint, length, ChainKind::kTriples, lows);
    for (int i = 0; i < n; ++i) {
        const int low = lows[i];
        const int high = low + length - 1;
        SPick pick;
        addChain(h, low, length, ChainKind::kTriples, pick);
        // The plane's points are held exactly three times, so its cards fill one index range.
        if (attach == kAttachSingles) {
            offerWithSingleWings(h, h.first[low], h.first[high] + kTripleWidth, length, pick, sink);
        } else if (addPairWings(h, low, high, kPointInvalid, length, pick)) {
            sink.offer(pick);
        }
    }
}

// Appends prev's own-pattern candidates; with the fallback, bombs or the rocket when none.
void generate(const SHandIndex& h, const SPaiType& prev, CandidateSink& sink, bool withFallback) {
    const int point = prev.point;
    const int length = prev.count;
    switch (prev.type) {
        case kPaiSingle: genSingle(h, point, sink); break;
        case kPaiOnePair: genGroups(h, point, kPairWidth, sink); break;
        case kPaiThreeRepeated: genGroups(h, point, kTripleWidth, sink); break;
        case kPaiThreeAndOne: genThreeAndOne(h, point, sink); break;
        case kPaiThreeAndPair: genThreeAndPair(h, point, sink); break;
        case kPaiFlower: genChains(h, point, length, ChainKind::kStraight, sink); break;
        case kPaiFlowerPair: genChains(h, point, length, ChainKind::kPairs, sink); break;
        case kPaiThreeFlower: genChains(h, point, length, ChainKind::kTriples, sink); break;
        case kPaiPlaneWithWings:
            genPlaneWith(h, point, length, prev.attach == kAttachPairs ? kAttachPairs : kAttachSingles,
                         sink);
            break;
        case kPaiFourAndOne: genFourWith(h, point, FourWings::kSingles, sink); break;
        case kPaiFourAndPair: genFourWith(h, point, FourWings::kPairs, sink); break;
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
    if (!indexSortedHand(sortedHand, h)) return;
    CandidateSink sink(out, beat, CandidateSink::Mode::kAppend);
    generate(h, beat, sink, true);
}

// Appends the first `width` cards of each listed point as one candidate per point.
void appendGroups(const SHandIndex& h, const int* points, int n, int width,
                  std::vector<std::vector<int>>& out) {
    for (int i = 0; i < n; ++i) {
        std::vector<int> candidate;
        for (int k = 0; k < width; ++k) candidate.push_back(h.cardOf(points[i], k).slot);
        out.push_back(std::move(candidate));
    }
}

// Appends the slots of the first `wanted` groups of `width` cards, only when there are that many.
void appendFirstGroups(const SHandIndex& h, const int* points, int n, int wanted, int width,
                       std::vector<int>& out) {
    if (wanted < 0 || n < wanted) return;
    for (int i = 0; i < wanted; ++i) {
        for (int k = 0; k < width; ++k) out.push_back(h.cardOf(points[i], k).slot);
    }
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
    int n = 0;
    for (int point = kPointMin; point < kPointTwo; ++point) {
        if (sel.has(point, width)) points[n++] = point;
    }
    if (n < minGroups || !risesByOne(points, n)) return false;
    for (int i = 0; i < n; ++i) {
        const int skip = take == TakeCards::kLast ? sel.held[points[i]] - width : 0;
        for (int k = 0; k < width; ++k) out.push_back(sel.cardOf(points[i], skip + k).slot);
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
                                const std::vector<int>& pulled, std::vector<int>& out, bool& found) {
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
        if (hand[slot] != kCardIdEmpty && CardUtils::contain(pulled, hand[slot])) pulledSlots.push_back(slot);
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
    SCard picked[kHandSlots];
    int n = 0;
    for (int slot = 0; slot < kHandSlots; ++slot) {
        if (hand[slot] == kCardIdEmpty || !CardUtils::contain(selected, hand[slot])) continue;
        const int point = CardUtils::getCardCaclPoint(hand[slot]);
        if (point == kPointInvalid) return false;
        picked[n++] = SCard{point, slot, hand[slot]};
    }
    SHandIndex sel;
    indexCards(picked, n, sel);
    constexpr int kPlaneSelectionMin = 6;  // fewer cards cannot hold two triples or three pairs
    constexpr int kPlaneMinTriples = 2;
    constexpr int kPairsRunMinPairs = 3;
    constexpr int kStraightMinCards = 5;
    if (n >= kPlaneSelectionMin) {
        if (pickChainFromSelection(sel, kTripleWidth, kPlaneMinTriples, TakeCards::kLast, out)) return true;
        if (pickChainFromSelection(sel, kPairWidth, kPairsRunMinPairs, TakeCards::kLast, out)) return true;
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

void CardPhase::getFallbackOverCards(const int hand[kHandSlots], std::vector<std::vector<int>>& out) {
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
    out.assign(h.cards, h.cards + h.size);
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

void CardPhase::getRocket(const std::vector<SCard>& sortedHand, std::vector<std::vector<int>>& out) {
    // The four-wildcard bomb is answered by the rocket alone, which is exactly this generator.
    runOnSortedHand(sortedHand, {kPaiLaiziBomb, 0, 1, kAttachNone}, out);
}

// ---- Picking attached cards -------------------------------------------------------------------

void CardPhase::getAbsSingle(int prevPoint, const std::vector<int>& excluded,
                             const std::vector<SCard>& sortedHand, std::vector<std::vector<int>>& out) {
    SHandIndex h;
    if (!indexSortedHand(sortedHand, h)) return;
    int lone[kHandSlots];
    const int n = collectLone(h, prevPoint, &excluded, lone);
    for (int i = 0; i < n; ++i) out.push_back({h.cards[lone[i]].slot});
}

void CardPhase::getAbsSingle(int prevPoint, int wanted, const std::vector<int>& excluded,
                             const std::vector<SCard>& sortedHand, std::vector<int>& out) {
    SHandIndex h;
    if (!indexSortedHand(sortedHand, h)) return;
    int lone[kHandSlots];
    const int n = collectLone(h, prevPoint, &excluded, lone);
    if (wanted < 0 || n < wanted) return;
    for (int i = 0; i < wanted; ++i) out.push_back(h.cards[lone[i]].slot);
}

void CardPhase::getAbsPair(int prevPoint, const std::vector<int>& excluded,
                           const std::vector<SCard>& sortedHand, std::vector<std::vector<int>>& out) {
    SHandIndex h;
    if (!indexSortedHand(sortedHand, h)) return;
    int points[kPointTableSize];
    const int n = collectGroups(h, prevPoint, kPairWidth, kNoSkip, kNoSkip, &excluded, points);
    appendGroups(h, points, n, kPairWidth, out);
}

void CardPhase::getAbsPair(int prevPoint, int wanted, const std::vector<int>& excluded,
                           const std::vector<SCard>& sortedHand, std::vector<int>& out) {
    SHandIndex h;
    if (!indexSortedHand(sortedHand, h)) return;
    int points[kPointTableSize];
    const int n = collectGroups(h, prevPoint, kPairWidth, kNoSkip, kNoSkip, &excluded, points);
    appendFirstGroups(h, points, n, wanted, kPairWidth, out);
}

void CardPhase::getAbsThree(int prevPoint, const std::vector<int>& excluded,
                            const std::vector<SCard>& sortedHand, std::vector<std::vector<int>>& out) {
    SHandIndex h;
    if (!indexSortedHand(sortedHand, h)) return;
    int points[kPointTableSize];
    const int n = collectGroups(h, prevPoint, kTripleWidth, kNoSkip, kNoSkip, &excluded, points);
    appendGroups(h, points, n, kTripleWidth, out);
}

bool CardPhase::isIncludeVector(const std::vector<int>& a, const std::vector<int>& b) {
    for (int value : b) {
        if (!CardUtils::contain(a, value)) return false;
    }
    return true;
}
