// Readings by walking the multisets of ranks the wildcards may take, the walk the wildcard rules
// classify with.
#include "devserver/table/WildcardPlays.h"

#include "rules/CardRules.h"
#include "rules/CardUtils.h"
#include "rules/LaiziReadings.h"

#include <algorithm>

namespace devserver {

namespace {

using laizi_detail::kMaxWildcards;

bool accepts(const SPaiType& type, const SPaiType* toBeat) {
  if (type.type == kPaiNone) return false;
  return toBeat == nullptr || CardRules::isBigType(*toBeat, type);
}

// The ids a reading counts: naturals as themselves, the k-th wildcard as a card of rank
// ranks[k] that the play does not hold and no earlier wildcard took. False when a rank has no
// such card left (five cards of one rank cannot be named).
bool nameReading(const std::vector<int>& cards, const std::vector<bool>& wild, const int* ranks,
                 std::vector<int>& counted) {
  counted.clear();
  int k = 0;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (!wild[i]) {
      counted.push_back(cards[i]);
      continue;
    }
    int chosen = kCardIdEmpty;
    for (int suit = 0; suit < kSuits && chosen == kCardIdEmpty; ++suit) {
      const int id = ranks[k] + kRanksPerSuit * suit;
      if (!CardUtils::contain(cards, id) && !CardUtils::contain(counted, id)) chosen = id;
    }
    if (chosen == kCardIdEmpty) return false;
    counted.push_back(chosen);
    ++k;
  }
  return true;
}

}  // namespace

bool WildcardPlays::differ(const SPaiType& a, const SPaiType& b) {
  return a.type != b.type || a.point != b.point;
}

std::vector<WildcardReading> WildcardPlays::acceptedReadings(const std::vector<int>& cards,
                                                             int laizi, const SPaiType* toBeat) {
  std::vector<WildcardReading> readings;
  if (cards.empty()) return readings;
  const bool game = laizi_detail::hasWildcard(laizi);
  const int wildPoint = game ? CardUtils::getCardCaclPoint(laizi) : kPointInvalid;
  std::vector<bool> wild(cards.size(), false);
  std::vector<int> naturalPoints;
  int n = 0;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const int point = CardUtils::getCardCaclPoint(cards[i]);
    if (game && point == wildPoint && n < kMaxWildcards) {
      wild[i] = true;
      ++n;
    } else {
      naturalPoints.push_back(point);
    }
  }
  const auto single = [&](const SPaiType& type) {
    if (accepts(type, toBeat)) readings.push_back({type, cards, cards});
    return readings;
  };
  if (n == 0) return single(CardRules::getType(cards));
  if (naturalPoints.empty()) return single(laizi_detail::wildcardsAlone(n, wildPoint));

  laizi_detail::RankMultiset ranks = laizi_detail::firstMultiset(n);
  std::vector<int> points;
  std::vector<int> counted;
  do {
    points = naturalPoints;
    for (int k = 0; k < n; ++k) points.push_back(laizi_detail::rankPoint(ranks.ranks[k]));
    std::sort(points.begin(), points.end());
    SPaiType type = CardRules::checkCards(points);
    if (type.type == kPaiBomb) type.type = kPaiSoftBomb;  // a four that needed a wildcard
    const bool known = std::any_of(readings.begin(), readings.end(),
                                   [&](const auto& r) { return !differ(r.type, type); });
    if (!known && accepts(type, toBeat) && nameReading(cards, wild, ranks.ranks, counted))
      readings.push_back({type, counted, cards});
  } while (laizi_detail::nextMultiset(ranks));
  std::stable_sort(readings.begin(), readings.end(), [](const auto& a, const auto& b) {
    return a.type.type != b.type.type ? a.type.type > b.type.type : a.type.point > b.type.point;
  });
  return readings;
}

}  // namespace devserver
