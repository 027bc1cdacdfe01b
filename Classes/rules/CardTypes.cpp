// The two point orderings of SCard.
#include "rules/CardTypes.h"

bool comparison(SCard a, SCard b) {
  return a.point > b.point;
}

bool comparisonxiaoyu(SCard a, SCard b) {
  return a.point < b.point;
}
