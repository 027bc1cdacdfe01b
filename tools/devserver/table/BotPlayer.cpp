// The strategy, on the rule library's sorted hands and hint candidates.
#include "devserver/table/BotPlayer.h"

#include "devserver/table/WildcardPlays.h"

#include "rules/CardPhase.h"
#include "rules/CardUtils.h"
#include "rules/LaiziCardPhase.h"

#include <array>

namespace devserver {

namespace {

// Decides a bot's bids and plays from its hand alone, plus the trick to beat when answering. Bids
// compare one strength score with fixed thresholds. Plays come from the rule library as slot
// candidates, which are turned into card ids, and an empty result means no play was found.
constexpr int kCallStrength = 3;
constexpr int kRobStrength = 5;
constexpr int kDoubleStrength = 5;

std::vector<int> idsOfSlots(const int hand[kHandSlots], const std::vector<int>& slots) {
  std::vector<int> ids;
  ids.reserve(slots.size());
  for (const int slot : slots) ids.push_back(hand[slot]);
  return ids;
}

}  // namespace

int BotPlayer::getStrength(const int hand[kHandSlots]) {
  std::array<int, kPointTableSize> counts{};
  for (int slot = 0; slot < kHandSlots; ++slot) ++counts[CardUtils::getCardCaclPoint(hand[slot])];
  // One two and the big joker make 1 + 2 = 3, enough to call; two twos and both jokers make 2 + 1
  // + 2 = 5, enough to rob or double.
  int strength = counts[kPointTwo] + counts[kPointSmallJoker] + 2 * counts[kPointBigJoker];
  for (int point = kPointMin; point <= kPointTwo; ++point) {
    // The range includes the twos, so a full set of them earns this bonus on top of one point
    // each.
    if (counts[point] == kSuits) strength += 2;
  }
  return strength;
}

bool BotPlayer::wantsLandlord(const int hand[kHandSlots], bool robbing) {
  return getStrength(hand) >= (robbing ? kRobStrength : kCallStrength);
}

bool BotPlayer::wantsDouble(const int hand[kHandSlots]) {
  return getStrength(hand) >= kDoubleStrength;
}

std::vector<int> BotPlayer::chooseLead(const int hand[kHandSlots]) {
  std::vector<SCard> sorted;
  if (!CardPhase::sortHand(hand, sorted) || sorted.empty()) return {};
  std::vector<int> lead;
  for (const SCard& card : sorted) {
    // Leads the whole group that shares the first sorted card's point; sorted points 3, 3, 5 would
    // give the pair.
    if (card.point != sorted.front().point) break;
    lead.push_back(card.cardid);
  }
  return lead;
}

std::vector<int> BotPlayer::chooseAnswer(const int hand[kHandSlots], const SPaiType& toBeat) {
  std::vector<std::vector<int>> candidates;
  CardPhase::getAllOverCards(hand, toBeat, candidates);
  if (candidates.empty()) return {};
  return idsOfSlots(hand, candidates.front());
}

std::vector<int> BotPlayer::chooseWildcardAnswer(const int hand[kHandSlots],
                                                 const std::vector<int>& trickCards,
                                                 const SPaiType& toBeat, int laizi) {
  // Hints are only proposals: the first one with an accepted reading against `toBeat` is played,
  // and the rest are not examined.
  const auto firstAccepted = [&](const std::vector<std::vector<int>>& candidates) {
    for (const auto& slots : candidates) {
      std::vector<int> ids = idsOfSlots(hand, slots);
      if (!WildcardPlays::acceptedReadings(ids, laizi, &toBeat).empty()) return ids;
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
