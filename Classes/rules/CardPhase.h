// Classic-game play hints: every play of a hand that beats the last play, in a fixed order, one
// per press with cycling, and a chain picked out of a selection. Hands are 20-slot arrays of card
// ids (0 = empty slot); every answer is a list of slot indexes 0..19, never card ids.
// Engine thread only: `counted` and `lastothervaluecards` are process-wide and not guarded.
#pragma once

#include <vector>

#include "rules/CardTypes.h"

class CardPhase {
 public:
  CardPhase() = delete;

  // ---- Table entry points (outputs are cleared at entry) ----------------------------------

  /// Fills out with every candidate of hand that beats prev (card ids), in hint order: plays of
  /// prev's own pattern lower first, else every bomb, else the rocket. Every candidate passes
  /// CardRules::getType and CardRules::isBigType against prev. prev empty, an empty hand, a hand
  /// slot outside 0..54 or an invalid prev give no candidates. Applies the counter rule: prev
  /// equal to `lastothervaluecards` (same ids, same order) advances `counted`, anything else
  /// resets it to 0 (not for prev empty or a refused hand).
  static void getAllOverCards(const int hand[kHandSlots], const std::vector<int>& prev,
                              std::vector<std::vector<int>>& out);

  /// The same candidates for an already classified play, without the counter rule. A soft bomb
  /// or bomb is answered with the bombs above its point (else the rocket), the four-wildcard
  /// bomb with the rocket only, the rocket and an invalid play with nothing.
  static void getAllOverCards(const int hand[kHandSlots], const SPaiType& prev,
                              std::vector<std::vector<int>>& out);

  /// out := the candidate at `counted` (wrapping to 0 past the end) and remembers prev in
  /// `lastothervaluecards`, so repeated presses walk the list. No candidate: out stays empty
  /// and `lastothervaluecards` unchanged.
  static void getOverCards(const int hand[kHandSlots], const std::vector<int>& prev,
                           std::vector<int>& out);

  /// found := prev is empty (a free lead) or some candidate beats prev. When pulled is not
  /// empty and a candidate exists, out := the first candidate holding every slot whose id is in
  /// pulled (empty when none does). Applies the counter rule like getAllOverCards.
  static void getTipOverCards(const int hand[kHandSlots], const std::vector<int>& prev,
                              const std::vector<int>& pulled, std::vector<int>& out, bool& found);

  /// Picks a chain out of the selected card ids: consecutive triples (two or more), else
  /// consecutive pairs (three or more) when six or more cards are selected, else a straight
  /// (five or more points). Returns true with out := its slots, else false with out empty.
  static bool getFirstTipCards(const int hand[kHandSlots], const std::vector<int>& selected,
                               std::vector<int>& out);

  // ---- Building blocks for the wildcard hint engine (these append) --------------------------

  /// Appends the candidates of prev's own pattern that beat prev, without the bomb-and-rocket
  /// fallback: for a soft bomb or bomb the bombs above its point; nothing for the four-wildcard
  /// bomb, the rocket or an invalid play. A refused hand appends nothing.
  static void getPatternOverCards(const int hand[kHandSlots], const SPaiType& prev,
                                  std::vector<std::vector<int>>& out);

  /// Appends every bomb of hand, lowest first, or the rocket when the hand holds no bomb.
  static void getFallbackOverCards(const int hand[kHandSlots], std::vector<std::vector<int>>& out);

  /// out := one SCard per non-zero slot, sorted by point ascending (equal points in slot
  /// order). Returns false with out empty when a slot holds an id outside 0..54.
  static bool sortHand(const int hand[kHandSlots], std::vector<SCard>& out);

  // ---- Generators over a sorted hand (append; see getAllOverCards for the order) ------------
  // sortedHand is as sortHand gives it: at most 20 cards, points matching their ids, slots
  // 0..19, each slot once; a malformed sorted hand appends nothing. Cards of one point are taken
  // in slot order, whatever their order in sortedHand. Each generator except getBomb and
  // getRocket ends with the fallback: when out is still empty, every bomb, else the rocket.

  static void getSingle(int prevPoint, const std::vector<SCard>& sortedHand,
                        std::vector<std::vector<int>>& out);
  static void getOnePair(int prevPoint, const std::vector<SCard>& sortedHand,
                         std::vector<std::vector<int>>& out);
  static void getThreeRepeated(int prevPoint, const std::vector<SCard>& sortedHand,
                               std::vector<std::vector<int>>& out);
  static void getThreeAndOne(int prevPoint, const std::vector<SCard>& sortedHand,
                             std::vector<std::vector<int>>& out);
  static void getThreeAndPair(int prevPoint, const std::vector<SCard>& sortedHand,
                              std::vector<std::vector<int>>& out);
  static void getFourAndOne(int prevPoint, const std::vector<SCard>& sortedHand,
                            std::vector<std::vector<int>>& out);
  /// Each four above prevPoint with the first two pairs of other points; when the other points
  /// give fewer, a higher four counts as two pairs (the play reads as the lower four's).
  static void getFourAndPair(int prevPoint, const std::vector<SCard>& sortedHand,
                             std::vector<std::vector<int>>& out);
  /// Every bomb above prevPoint, lowest first; the rocket only when out is empty after that.
  static void getBomb(int prevPoint, const std::vector<SCard>& sortedHand,
                      std::vector<std::vector<int>>& out);

  /// Chains: prevPoint is the top of the last play, prevCount its length.
  static void getFlower(int prevPoint, int prevCount, const std::vector<SCard>& sortedHand,
                        std::vector<std::vector<int>>& out);
  static void getFlowerPair(int prevPoint, int prevCount, const std::vector<SCard>& sortedHand,
                            std::vector<std::vector<int>>& out);
  static void getThreeFlower(int prevPoint, int prevCount, const std::vector<SCard>& sortedHand,
                             std::vector<std::vector<int>>& out);
  /// Planes of points held exactly three times. With singles: the first lone cards, else the
  /// first cards of the rest of the hand that keep it a plane with singles (wings that would
  /// complete a further triple beside it are passed over for the next ones).
  static void getPlaneAndOne(int prevPoint, int prevCount, const std::vector<SCard>& sortedHand,
                             std::vector<std::vector<int>>& out);
  /// With pairs: the first pairs of other points; when they are too few, a four counts as two.
  static void getPlaneAndPair(int prevPoint, int prevCount, const std::vector<SCard>& sortedHand,
                              std::vector<std::vector<int>>& out);

  /// Appends both jokers' slots as one candidate when the hand holds both.
  static void getRocket(const std::vector<SCard>& sortedHand, std::vector<std::vector<int>>& out);

  // ---- Picking attached cards (append) ------------------------------------------------------
  // A lone card is one whose point the hand holds exactly once (each joker held is lone).

  /// One candidate per lone card above prevPoint whose slot is not excluded, ascending.
  static void getAbsSingle(int prevPoint, const std::vector<int>& excluded,
                           const std::vector<SCard>& sortedHand,
                           std::vector<std::vector<int>>& out);
  /// The slots of the first wanted such lone cards, appended only when there are that many.
  static void getAbsSingle(int prevPoint, int wanted, const std::vector<int>& excluded,
                           const std::vector<SCard>& sortedHand, std::vector<int>& out);
  /// One candidate per point above prevPoint held two or more times: its first two cards,
  /// unless the first of them is excluded.
  static void getAbsPair(int prevPoint, const std::vector<int>& excluded,
                         const std::vector<SCard>& sortedHand, std::vector<std::vector<int>>& out);
  /// The slots of the first wanted such pairs, appended only when there are that many.
  static void getAbsPair(int prevPoint, int wanted, const std::vector<int>& excluded,
                         const std::vector<SCard>& sortedHand, std::vector<int>& out);
  /// One candidate per point above prevPoint held three or more times: its first three cards,
  /// unless the first is excluded.
  static void getAbsThree(int prevPoint, const std::vector<int>& excluded,
                          const std::vector<SCard>& sortedHand, std::vector<std::vector<int>>& out);

  /// True when every element of b occurs in a (an empty b gives true).
  static bool isIncludeVector(const std::vector<int>& a, const std::vector<int>& b);

  // ---- Hint cycling state (process-wide, never reset by the table) --------------------------
  static int counted;                           // index of the candidate to show next
  static std::vector<int> lastothervaluecards;  // card ids of the last play a hint was shown for
};
