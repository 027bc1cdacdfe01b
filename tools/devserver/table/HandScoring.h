// The money of a hand: the bottom-card multiplier, the hand's multiplier (robs, bombs, spring)
// and each seat's score, from the room's base bet, ticket and cap. Pure; any thread.
//
// A farmer's stake is base bet x hand multiplier x the larger open-hand multiplier of the farmer
// and the landlord x 2 for each of the two who doubled, capped at the room's `maxperscore`; the
// landlord plays against both farmers, so it wins or loses up to twice the cap. Nobody pays more
// than the coins left after the ticket: a short landlord's payment is shared out in proportion
// to the stakes, so winners and losers always balance (tickets aside).
#pragma once

#include <array>
#include <cstdint>

namespace devserver {

/// One seat's figures at settlement.
struct SeatStake {
  int64_t coins = 0;  ///< held when the hand began
  int dubo = 1;       ///< open-hand multiplier, 1..5
  bool doubled = false;
};

struct HandStakes {
  int landlord = 0;  ///< seat 0..2
  bool landlordWon = false;
  int64_t multiplier = 1;  ///< handMultiplier()
  int roomBet = 0;         ///< the room's base score
  int ticket = 0;          ///< coins every seat pays per hand
  int maxPerScore = 0;     ///< a farmer's cap per hand; 0 or below: only kMaxStake
  std::array<SeatStake, 3> seats{};
};

/// The multiplier of the bottom cards: 3 for both jokers or three cards of one point, 2 for
/// three consecutive points up to the ace (no two, no joker) or three cards of one suit, else 1.
[[nodiscard]] int bottomCardBet(const std::array<int, 3>& bottom);

/// 2 to the power of (robs + bombs), times the bottom-card multiplier, times 2 for a spring;
/// saturating at kMaxMultiplier.
[[nodiscard]] int64_t handMultiplier(int robs, int bottomBet, int bombs, bool spring);

/// The coins each seat wins (positive) or loses (negative) in the hand, its ticket taken. The
/// three sum to minus the tickets taken.
[[nodiscard]] std::array<int64_t, 3> scoreHand(const HandStakes& stakes);

/// Bounds that keep every figure within the wire's 32-bit fields.
inline constexpr int64_t kMaxMultiplier = INT32_MAX;
inline constexpr int64_t kMaxStake = 1000000000;  // two stakes and a ticket stay below 2^31

}  // namespace devserver
