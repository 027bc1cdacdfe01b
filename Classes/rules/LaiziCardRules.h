// Wildcard-game play rules: the cards of one rank (the laizi card's point) may stand for any rank
// from the ace to the king. Classifies a play by trying the readings of its wildcards, reports the
// ids the wildcards stand for, and checks leads and answers for the wildcard table.
// Pure static functions over card ids; any thread.
#pragma once

#include <vector>

#include "rules/CardTypes.h"

class LaiziCardRules {
 public:
  LaiziCardRules() = delete;

  /// Point of a card id, exactly CardUtils::getCardCaclPoint (an id outside 1..54 gives 0).
  static int caclValue(int card);

  /// The substitute id for a wildcard standing for `pointOrRank` as the play's index-th wildcard
  /// (0..3): 17 -> 54, 16 -> 53, below 14 -> value + 13 * index (so a rank id 1..13 gives that
  /// id in suit index + 1), ace 14 and two 15 -> value - 13 + 13 * index. Indexes 0..3 give the
  /// same rank in four suits. A value outside 1..17 or an index outside 0..3 gives 0.
  static int caclTrueCard(int pointOrRank, int index);

  /// Appends to normals the cards whose point differs from the laizi card's, in order, and adds
  /// one to laiziCount for each card of that point, at most four: further cards of that point
  /// stand as themselves and go to normals. A laizi id outside 1..54 (0 and below mean "no
  /// wildcard") makes every card natural. An empty input changes nothing.
  static void splitLaiziAndNormal(const std::vector<int>& cards, int laizi,
                                  std::vector<int>& normals, int& laiziCount);

  /// True when candidate replaces best as the reading of a play. Without a preferred type
  /// (preferred outside 1..15) the higher type code wins, then the higher point. With one, a
  /// reading of that type beats every reading of another type, and among readings of that type
  /// the higher point wins. Ties keep best, so the first reading in search order stands.
  static bool isOverType(const SPaiType& best, const SPaiType& candidate, int preferred);

  /// The best reading of naturals (card ids) with 1, 2, 3 or 4 wildcards, trying every multiset
  /// of rank ids (ace first, king last) for them; a four of a kind read this way is a soft bomb.
  /// On a valid result trueCards := naturals followed by one substitute id per wildcard
  /// (caclTrueCard of its rank and its index); with no valid reading the result is {0, 0, 0, 0}
  /// and trueCards is left as passed. An id outside 1..54 in naturals gives {0, 0, 0, 0}.
  static SPaiType laizi1(const std::vector<int>& naturals, std::vector<int>& trueCards,
                         int preferred);
  static SPaiType laizi2(const std::vector<int>& naturals, std::vector<int>& trueCards,
                         int preferred);
  static SPaiType laizi3(const std::vector<int>& naturals, std::vector<int>& trueCards,
                         int preferred);
  static SPaiType laizi4(const std::vector<int>& naturals, std::vector<int>& trueCards,
                         int preferred);

  /// Classifies cards with the laizi card's point wild. out and trueCards are cleared first.
  /// No wildcard among the cards (or no wildcard in the game): the classic reading, trueCards :=
  /// the cards. Naturals with wildcards: laizi1..laizi4. Wildcards alone read as their own rank
  /// (single, pair, triple, four-wildcard bomb) with trueCards := the laizi id for one, else the
  /// substitute ids of that rank in the first suits. An empty play, more than 20 cards, or an id
  /// outside 1..54 give {0, 0, 0, 0} with trueCards empty.
  static void getType(const std::vector<int>& cards, int laizi, SPaiType& out,
                      std::vector<int>& trueCards, int preferred);

  /// True when cards is not empty and reads as a valid play (may lead).
  static bool canChu(const std::vector<int>& cards, int laizi);

  /// True when next may be played over prev: prev empty gives true (a lead; the caller checks
  /// canChu), next empty gives false. Otherwise prev is read as getType reads it, and next is
  /// accepted when any reading of its wildcards beats that (so every play the hint engine offers
  /// passes), by CardRules::isBigType.
  static bool canDayu(const std::vector<int>& prev, const std::vector<int>& next, int laizi);
};
