// Classic-game play rules: classification of a set of cards into one pattern, comparison of two
// classified plays, and the lead and answer checks the table makes before sending a play.
// Pure static functions with no allocation on the classification path; any thread.
#pragma once

#include <vector>

#include "rules/CardTypes.h"

class CardRules {
 public:
  CardRules() = delete;

  /// Clears out, appends the point of every id of cards (CardUtils::getCardCaclPoint, so an id
  /// outside 1..54 gives 0) and sorts out ascending.
  static void sortValueCards(const std::vector<int>& cards, std::vector<int>& out);

  /// True when points (sorted ascending) is not empty, its last point is at most 14 (the ace)
  /// and every point is exactly one above the one before it. An empty list gives false.
  static bool isShunzi(const std::vector<int>& points);

  /// Classifies a list of points sorted ascending. A list that is empty, longer than 20, not
  /// sorted, or holds a point outside 3..17 gives the invalid play {0, 0, 0, 0}.
  static SPaiType checkCards(const std::vector<int>& points);
  /// The same on a caller-owned array of count points (null or count < 0 gives {0, 0, 0, 0}).
  static SPaiType checkCards(const int* points, int count);

  /// Classifies card ids in any order. Any id outside 1..54 makes the play invalid {0, 0, 0, 0}.
  static SPaiType getType(const std::vector<int>& cards);
  /// The same on a caller-owned array of count card ids; allocates nothing.
  static SPaiType getType(const int* cards, int count);

  /// True when next beats prev: the rocket beats everything; bombs beat every non-bomb play and
  /// rank soft bomb < bomb < four-wildcard bomb < rocket, bombs of one kind comparing points
  /// (an equal point beats); any other play needs prev's type (and chain length and wing kind)
  /// and a strictly higher point. An invalid next never beats; nothing but the rocket beats an
  /// invalid prev.
  static bool isBigType(const SPaiType& prev, const SPaiType& next);

  /// True when cards is not empty and classifies as a valid play (may lead).
  static bool canChu(const std::vector<int>& cards);

  /// True when next may be played over prev: prev empty gives true (a lead; the caller checks
  /// canChu), next empty gives false, otherwise isBigType(getType(prev), getType(next)).
  static bool canDayu(const std::vector<int>& prev, const std::vector<int>& next);
};
