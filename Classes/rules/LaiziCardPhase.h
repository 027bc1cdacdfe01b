// Wildcard-game play hints: every play of a hand that beats the last play when the hand's
// wildcards may stand for any rank from the ace to the king, one per press with cycling, the
// turn-start test with preference for pulled cards, and a chain picked out of a selection.
// Hands are 20-slot arrays of card ids (0 = empty slot); answers are slot indexes 0..19.
// Engine thread only: `counted` and `lastothervaluecards` are process-wide and not guarded.
#pragma once

#include <vector>

#include "rules/CardTypes.h"

class LaiziCardPhase {
 public:
  LaiziCardPhase() = delete;

  /// Fills out (cleared first) with every candidate of hand that beats prev (card ids) when the
  /// cards of the laizi card's point are wild; at most four of them are used as wildcards.
  /// Order: plays of prev's own pattern, the readings of the wildcards taken multiset by
  /// multiset (aces first, kings last) and each reading's plays lower first; only when none of
  /// them can be played, the bombs after them (soft bombs, natural bombs, the four wildcards, by
  /// strength, lower first), else the rocket. Against a natural bomb: the four wildcards, then higher natural
  /// bombs, else the rocket; against a soft bomb: soft bombs of at least its point, every natural
  /// bomb, the four wildcards and the rocket; against the four wildcards: the rocket.
  /// No two candidates use the same set of slots. Every candidate has a reading that beats prev,
  /// except that wildcards offered alone (one to three of them) are played as their own rank
  /// and are shown by getOverCards and getTipOverCards only where that rank beats prev.
  /// prev empty, an empty hand or a hand slot outside 0..54 give no candidates and leave the
  /// statics alone; otherwise the counter rule applies (prev equal to `lastothervaluecards`
  /// advances `counted`, anything else resets it to 0).
  static void getAllOverCards(const int hand[kHandSlots], const std::vector<int>& prev,
                              std::vector<std::vector<int>>& out, int laizi);

  /// out := the next candidate to show (cleared first): from `counted` on (wrapping past the end
  /// to 0), the first that can be played, with `counted` moved to it and prev remembered in
  /// `lastothervaluecards`. No candidate: out empty and the statics as getAllOverCards left them.
  /// Candidates but none playable: out empty, `counted` 0, prev remembered.
  static void getOverCards(const int hand[kHandSlots], const std::vector<int>& prev,
                           std::vector<int>& out, int laizi);

  /// found := prev is empty (a free lead) or some candidate can be played. When one can and
  /// pulled is not empty, out := the first playable candidate holding every slot whose id is in
  /// pulled. out is cleared first and stays empty otherwise. Applies the counter rule like
  /// getAllOverCards (not for prev empty).
  static void getTipOverCards(const int hand[kHandSlots], const std::vector<int>& prev,
                              const std::vector<int>& pulled, std::vector<int>& out, bool& found,
                              int laizi);

  /// Exactly CardPhase::getFirstTipCards; the laizi card plays no part in picking a chain.
  static bool getFirstTipCards(const int hand[kHandSlots], const std::vector<int>& selected,
                               std::vector<int>& out, int laizi);

  // ---- Hint cycling state of the wildcard game (process-wide, independent of CardPhase's) ----
  static int counted;                           // index of the candidate to show next
  static std::vector<int> lastothervaluecards;  // card ids of the last play a hint was shown for
};
