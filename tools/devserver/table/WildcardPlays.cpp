// Readings by walking the multisets of ranks the wildcards may take; bots' answers from the
// wildcard hints, each checked the way a client's play is.
#include "devserver/table/WildcardPlays.h"

#include "rules/CardPhase.h"
#include "rules/CardRules.h"
#include "rules/CardUtils.h"
#include "rules/LaiziCardPhase.h"

#include <algorithm>
#include <array>

namespace devserver {

namespace {

constexpr int kMaxWildcards = kSuits;  // a play uses at most the four cards of the wild rank

int rankPoint(int rank) {
  return CardUtils::getCardCaclPoint(rank);  // rank ids 1..13 are the first suit's cards
}

// Wildcards played without natural cards stand as their own rank.
SPaiType wildcardsAlone(int count, int wildPoint) {
  switch (count) {
    case 1:
      return {kPaiSingle, wildPoint, 1, kAttachNone};
    case 2:
      return {kPaiOnePair, wildPoint, 1, kAttachNone};
    case 3:
      return {kPaiThreeRepeated, wildPoint, 1, kAttachNone};
    case kMaxWildcards:
      return {kPaiLaiziBomb, wildPoint, 1, kAttachNone};
    default:
      return {};
  }
}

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

std::vector<int> idsOfSlots(const int hand[kHandSlots], const std::vector<int>& slots) {
  std::vector<int> ids;
  ids.reserve(slots.size());
  for (const int slot : slots) ids.push_back(hand[slot]);
  return ids;
}

}  // namespace

bool WildcardPlays::differ(const SPaiType& a, const SPaiType& b) {
  return a.type != b.type || a.point != b.point;
}

std::vector<WildcardReading> WildcardPlays::acceptedReadings(const std::vector<int>& cards,
                                                             int laizi, const SPaiType* toBeat) {
  std::vector<WildcardReading> readings;
  if (cards.empty()) return readings;
  const bool game = CardUtils::isValidCardId(laizi);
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
  if (naturalPoints.empty()) return single(wildcardsAlone(n, wildPoint));

  std::array<int, kMaxWildcards> ranks{};
  std::fill(ranks.begin(), ranks.begin() + n, kFirstRank);
  std::vector<int> points;
  std::vector<int> counted;
  for (;;) {
    points = naturalPoints;
    for (int k = 0; k < n; ++k) points.push_back(rankPoint(ranks[static_cast<std::size_t>(k)]));
    std::sort(points.begin(), points.end());
    SPaiType type = CardRules::checkCards(points);
    if (type.type == kPaiBomb) type.type = kPaiSoftBomb;  // a four that needed a wildcard
    const bool known = std::any_of(readings.begin(), readings.end(),
                                   [&](const auto& r) { return !differ(r.type, type); });
    if (!known && accepts(type, toBeat) && nameReading(cards, wild, ranks.data(), counted))
      readings.push_back({type, counted, cards});
    // Next multiset of ranks (non-decreasing tuples in lexicographic order).
    int k = n - 1;
    while (k >= 0 && ranks[static_cast<std::size_t>(k)] == kLastRank) --k;
    if (k < 0) break;
    const int raised = ranks[static_cast<std::size_t>(k)] + 1;
    for (int i = k; i < n; ++i) ranks[static_cast<std::size_t>(i)] = raised;
  }
  std::stable_sort(readings.begin(), readings.end(), [](const auto& a, const auto& b) {
    return a.type.type != b.type.type ? a.type.type > b.type.type : a.type.point > b.type.point;
  });
  return readings;
}

std::vector<int> WildcardPlays::chooseAnswer(const int hand[kHandSlots],
                                             const std::vector<int>& trickCards,
                                             const SPaiType& toBeat, int laizi) {
  const auto firstAccepted = [&](const std::vector<std::vector<int>>& candidates) {
    for (const auto& slots : candidates) {
      std::vector<int> ids = idsOfSlots(hand, slots);
      if (!acceptedReadings(ids, laizi, &toBeat).empty()) return ids;
    }
    return std::vector<int>{};
  };
  std::vector<std::vector<int>> candidates;
  LaiziCardPhase::getAllOverCards(hand, trickCards, candidates, laizi);
  std::vector<int> answer = firstAccepted(candidates);
  if (!answer.empty()) return answer;
  // The hints read the trick from its ids; a reading the player chose may count differently,
  // so the classic hints against the counted pattern are tried too.
  candidates.clear();
  CardPhase::getAllOverCards(hand, toBeat, candidates);
  return firstAccepted(candidates);
}

}  // namespace devserver
