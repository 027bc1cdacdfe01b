// Card-id conversions: comparison point and sound number.
#include "rules/CardUtils.h"

#include <algorithm>  // std::find

#include "rules/CardPointsInternal.h"

namespace {

// Sound numbers that differ from the point.
constexpr int kEffectAce = 1;
constexpr int kEffectTwo = 2;
constexpr int kEffectSmallJoker = 14;
constexpr int kEffectBigJoker = 15;

}  // namespace

int CardUtils::getCardCaclPoint(int cardId) {
  return card_internal::pointOfId(cardId);
}

int CardUtils::getCardEffectPoint(int cardId) {
  switch (const int point = getCardCaclPoint(cardId)) {
    case kPointAce:
      return kEffectAce;
    case kPointTwo:
      return kEffectTwo;
    case kPointSmallJoker:
      return kEffectSmallJoker;
    case kPointBigJoker:
      return kEffectBigJoker;
    default:
      return point;  // 3..13 keep their value; an invalid id stays 0
  }
}

bool CardUtils::contain(const std::vector<int>& values, int value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}
