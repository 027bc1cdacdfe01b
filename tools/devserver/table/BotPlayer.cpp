// The strategy, on the rule library's sorted hands and hint candidates.
#include "devserver/table/BotPlayer.h"

#include "rules/CardPhase.h"
#include "rules/CardUtils.h"

#include <array>

namespace devserver {

namespace {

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
  int strength = counts[kPointTwo] + counts[kPointSmallJoker] + 2 * counts[kPointBigJoker];
  for (int point = kPointMin; point <= kPointTwo; ++point) {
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

}  // namespace devserver
