// Saturating products and the balanced share-out.
#include "devserver/table/HandScoring.h"

#include "rules/CardTypes.h"
#include "rules/CardUtils.h"

#include <algorithm>

namespace devserver {

namespace {

// Comparing a with limit / b before multiplying means a * b is computed only when it cannot
// overflow. With limit 100, 34 x 3 gives 100 because 34 exceeds 100 / 3 = 33, while 33 x 3 gives
// 99. A zero or negative factor gives 0.
int64_t saturatingTimes(int64_t a, int64_t b, int64_t limit) {
  if (a <= 0 || b <= 0) return 0;
  return a > limit / b ? limit : std::min(a * b, limit);
}

int suitOf(int cardId) {
  return (cardId - 1) / kRanksPerSuit;
}

}  // namespace

int bottomCardBet(const std::array<int, 3>& bottom) {
  std::array<int, 3> points{};
  for (std::size_t i = 0; i < bottom.size(); ++i)
    points[i] = CardUtils::getCardCaclPoint(bottom[i]);
  std::sort(points.begin(), points.end());
  // Tested before the triple: three invalid cards would have equal points and otherwise score 3.
  if (points[0] == kPointInvalid) return 1;
  const bool rocket = points[1] == kPointSmallJoker && points[2] == kPointBigJoker;
  const bool triple = points[0] == points[2];
  if (rocket || triple) return 3;
  const bool straight =
      points[2] <= kPointChainMax && points[1] == points[0] + 1 && points[2] == points[1] + 1;
  // Suits come from the card ids, since points carry none. The largest point is checked first to
  // keep jokers out of suitOf().
  const bool suited = points[2] < kPointSmallJoker && suitOf(bottom[0]) == suitOf(bottom[1]) &&
                      suitOf(bottom[1]) == suitOf(bottom[2]);
  return straight || suited ? 2 : 1;
}

int64_t handMultiplier(int robs, int bottomBet, int bombs, bool spring) {
  int64_t multiplier = std::max(1, bottomBet);
  // Two robs, one bomb and a spring over a bottom bet of 3 give 3 x 2^4 = 48.
  for (int i = 0; i < robs + bombs + (spring ? 1 : 0); ++i) {
    multiplier = saturatingTimes(multiplier, 2, kMaxMultiplier);
  }
  return multiplier;
}

std::array<int64_t, 3> scoreHand(const HandStakes& stakes) {
  const int landlord = stakes.landlord;
  const SeatStake& lord = stakes.seats[static_cast<std::size_t>(landlord)];
  const int64_t cap =
      stakes.maxPerScore > 0 ? std::min<int64_t>(stakes.maxPerScore, kMaxStake) : kMaxStake;
  std::array<int64_t, 3> ticketPaid{}, left{}, stake{}, gain{};
  for (std::size_t seat = 0; seat < 3; ++seat) {
    const int64_t coins = std::max<int64_t>(0, stakes.seats[seat].coins);
    // The ticket takes at most what the seat holds: 30 coins against a ticket of 50 pay 30 and
    // leave 0. Coins are raised to 0 first because std::clamp needs its lower bound not above the
    // upper.
    ticketPaid[seat] = std::clamp<int64_t>(stakes.ticket, 0, coins);
    left[seat] = coins - ticketPaid[seat];
    if (static_cast<int>(seat) == landlord) continue;
    const SeatStake& farmer = stakes.seats[seat];
    // The later factors are all at least 1, so capping after each product gives the same stake as
    // capping once at the end.
    int64_t amount = saturatingTimes(std::max(0, stakes.roomBet), stakes.multiplier, cap);
    amount = saturatingTimes(amount, std::clamp(std::max(farmer.dubo, lord.dubo), 1, 5), cap);
    amount = saturatingTimes(amount, lord.doubled ? 2 : 1, cap);
    stake[seat] = saturatingTimes(amount, farmer.doubled ? 2 : 1, cap);
  }
  const std::size_t lordSeat = static_cast<std::size_t>(landlord);
  if (stakes.landlordWon) {
    for (std::size_t seat = 0; seat < 3; ++seat) {
      if (seat == lordSeat) continue;
      const int64_t paid = std::min(stake[seat], left[seat]);
      gain[seat] = -paid;
      gain[lordSeat] += paid;
    }
  } else {
    const int64_t owed = stake[0] + stake[1] + stake[2];  // the landlord's own entry is 0
    const int64_t paid = std::min(owed, left[lordSeat]);
    for (std::size_t seat = 0; seat < 3; ++seat) {
      if (seat == lordSeat || owed == 0) continue;
      // With stakes of 300 and 100 and 200 coins left, the farmers get 150 and 50. The division
      // rounds down, and the landlord loses exactly what was handed out, so no coin appears or
      // vanishes. The product stays near 2 x 10^18 at most, within int64_t.
      gain[seat] = paid == owed ? stake[seat] : stake[seat] * paid / owed;
      gain[lordSeat] -= gain[seat];
    }
  }
  std::array<int64_t, 3> scores{};
  for (std::size_t seat = 0; seat < 3; ++seat) scores[seat] = gain[seat] - ticketPaid[seat];
  return scores;
}

}  // namespace devserver
