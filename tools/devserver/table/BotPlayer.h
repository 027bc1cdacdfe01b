// What the table server plays for a bot, and for a player in auto-play or out of time: a
// simple, deterministic strategy over the rule library's hints. A bot calls and doubles on a
// strong hand, leads its lowest cards, answers with the first hint that beats and passes only
// when nothing does. Pure; any thread (the classic hint functions keep no shared state), except
// the wildcard answer, whose hints cycle through process-wide state.
#pragma once

#include "rules/CardTypes.h"

#include <vector>

namespace devserver {

class BotPlayer {
 public:
  BotPlayer() = delete;

  /// Hand strength: 1 per two, 1 for the small joker, 2 for the big joker, 2 per four of a kind.
  [[nodiscard]] static int getStrength(const int hand[kHandSlots]);
  /// Calls the landlord from a strength of 3, robs it from 5.
  [[nodiscard]] static bool wantsLandlord(const int hand[kHandSlots], bool robbing);
  /// Doubles from a strength of 5 (the caller checks the coins allow it).
  [[nodiscard]] static bool wantsDouble(const int hand[kHandSlots]);

  /// A lead: every card of the hand's lowest point (a single, pair, three or four of a kind),
  /// as card ids; empty only for an empty hand.
  [[nodiscard]] static std::vector<int> chooseLead(const int hand[kHandSlots]);
  /// An answer to `toBeat`: the first candidate of CardPhase::getAllOverCards, as card ids;
  /// empty (a pass) when nothing beats it.
  [[nodiscard]] static std::vector<int> chooseAnswer(const int hand[kHandSlots],
                                                     const SPaiType& toBeat);
  /// The wildcard table's answer to the trick `toBeat` (its cards as announced, `trickCards`,
  /// the rank of `laizi` wild): the first wildcard hint with a reading that beats it, else the
  /// first classic hint that does; empty (a pass) when none does. The wildcard hints cycle
  /// through process-wide state: one thread (the table server's).
  [[nodiscard]] static std::vector<int> chooseWildcardAnswer(const int hand[kHandSlots],
                                                             const std::vector<int>& trickCards,
                                                             const SPaiType& toBeat, int laizi);
};

}  // namespace devserver
