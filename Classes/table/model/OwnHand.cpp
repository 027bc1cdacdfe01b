// The own hand's slots: checks and joins of the received card lists, and the layout order.
#include "table/model/OwnHand.h"

#include <algorithm>  // std::stable_sort, std::find, std::count_if
#include <bitset>

#include "rules/CardUtils.h"

namespace {

// Every id 1..54 and none twice; the index of the first id that breaks this, or -1.
int findBadCard(CardSpan ids) {
  // One bit more than the highest id, so that an id is its own bit index.
  std::bitset<kCardIdMax + 1> seen;
  for (int i = 0; i < ids.size(); ++i) {
    const int id = ids[i];
    // Validity is tested first because seen.test throws for an index beyond the bitset. The list
    // 5, 9, 5 gives index 2, the repeat.
    if (!CardUtils::isValidCardId(id) || seen.test(id)) return i;
    seen.set(id);
  }
  return -1;
}

CardListCheck checkCards(CardSpan ids, bool sizeOk) {
  CardListCheck check;
  if (!sizeOk) {
    // Size is judged before content, so a list of the wrong size reports only that and badIndex
    // stays -1.
    check.error = CardListCheck::kInvalidSize;
  } else if (const int bad = findBadCard(ids); bad >= 0) {
    check.error = CardListCheck::kInvalidNumber;
    check.badIndex = bad;
  }
  return check;
}

// Sorts `items` by key, highest first; equal keys keep their order.
template <typename Item, typename Key>
void sortByKeyDescending(std::vector<Item>& items, Key key) {
  // Cards of one rank share a point, so only a stable sort keeps their incoming order.
  std::stable_sort(items.begin(), items.end(),
                   [&key](const Item& a, const Item& b) { return key(a) > key(b); });
}

static_assert(std::tuple_size<decltype(BottomCardsJoin::slots)>::value == OwnHand::kBottomCards,
              "one slot entry per bottom card");

}  // namespace

CardListCheck OwnHand::checkDeal(CardSpan ids) {
  return checkCards(ids, ids.size() == kDealtCards);
}

CardListCheck OwnHand::checkRestore(CardSpan ids) {
  // An empty list passes, and restore then leaves every slot empty.
  return checkCards(ids, ids.size() <= kHandSlots);
}

std::array<int, OwnHand::kBottomCards> OwnHand::readBottomCards(CardSpan dipai) {
  std::array<int, kBottomCards> cards{};
  const int read = std::min(dipai.size(), kBottomCards);
  for (int i = 0; i < read; ++i) {
    // A refused entry leaves a 0 in its place instead of moving later ones up: 5, 99, 7 reads as
    // 5, 0, 7.
    if (CardUtils::isValidCardId(dipai[i])) cards[i] = dipai[i];
  }
  return cards;
}

// The remainder of a negative value is negative in C++, hence the added 13 and second remainder:
// -1 becomes digit 12, and 14 becomes digit 1, the ace.
int OwnHand::getLaiziPoint(int laizi) {
  // The value names a rank the way a card id's digit does; the wildcard point is that
  // digit's point, read from the first suit's id (digit 0 is the king, id 13).
  const int digit = ((laizi % kRanksPerSuit) + kRanksPerSuit) % kRanksPerSuit;
  return CardUtils::getCardCaclPoint(digit == 0 ? kRanksPerSuit : digit);
}

CardListCheck OwnHand::deal(CardSpan ids) {
  const CardListCheck check = checkDeal(ids);
  if (!check.ok()) return check;
  std::vector<int> sorted(ids.begin(), ids.end());
  sortByKeyDescending(sorted, [](int id) { return CardUtils::getCardCaclPoint(id); });
  // The copy below fills only slots 0..16, so this is what empties 17..19 after an earlier hand.
  clear();
  std::copy(sorted.begin(), sorted.end(), m_iCards.begin());
  return check;
}

CardListCheck OwnHand::restore(CardSpan ids) {
  const CardListCheck check = checkRestore(ids);
  if (!check.ok()) return check;
  // The ids must not point into this hand's own slots (see getSlots), as they would be zeroed here
  // before the copy.
  clear();
  std::copy(ids.begin(), ids.end(), m_iCards.begin());
  return check;
}

BottomCardsJoin OwnHand::addBottomCards(CardSpan dipai) {
  BottomCardsJoin join;
  // Slot 16 stands for the whole deal, so a restored hand of 16 cards or fewer is refused, as is
  // one whose slot 16 has been played.
  const bool dealt = m_iCards[kFirstBottomSlot - 1] != kCardIdEmpty;
  const bool bottomFree = std::all_of(m_iCards.begin() + kFirstBottomSlot, m_iCards.end(),
                                      [](int id) { return id == kCardIdEmpty; });
  if (!dealt || !bottomFree) return join;
  join.accepted = true;
  join.read = std::min(dipai.size(), kBottomCards);
  const std::array<int, kBottomCards> cards = readBottomCards(dipai);
  for (int i = 0; i < join.read; ++i) {
    // Earlier entries are already in the hand by now, so a repeat within dipai is caught too: 5,
    // 5, 7 with none held gives slots 17, -1, 19.
    if (cards[i] == kCardIdEmpty || findCard(cards[i]) >= 0) continue;
    m_iCards[kFirstBottomSlot + i] = cards[i];
    join.slots[i] = kFirstBottomSlot + i;
  }
  return join;
}

PlayedCards OwnHand::removePlayedCards(CardSpan cardchu) {
  PlayedCards played;
  for (int id : cardchu) {
    const int slot = removeCard(id);
    // An id listed twice ends here the second time, its slot having been emptied by the first.
    if (slot < 0) continue;
    played.shown.push_back(id);
    played.slots.push_back(slot);
  }
  return played;
}

int OwnHand::removeCard(int id) {
  const int slot = findCard(id);
  // The other cards are not moved up, so slot numbers handed out earlier still name the same
  // cards.
  if (slot >= 0) m_iCards[slot] = kCardIdEmpty;
  return slot;
}

int OwnHand::getCard(int slot) const {
  if (slot < 0 || slot >= kHandSlots) return kCardIdEmpty;
  return m_iCards[slot];
}

int OwnHand::findCard(int id) const {
  // Without this check, id 0 would match the first empty slot.
  if (!CardUtils::isValidCardId(id)) return -1;
  const auto it = std::find(m_iCards.begin(), m_iCards.end(), id);
  return it == m_iCards.end() ? -1 : static_cast<int>(it - m_iCards.begin());
}

int OwnHand::getCardCount() const {
  return static_cast<int>(
      std::count_if(m_iCards.begin(), m_iCards.end(), [](int id) { return id != kCardIdEmpty; }));
}

std::vector<int> OwnHand::getSortedSlots(int firstPoint) const {
  std::vector<int> slots;
  slots.reserve(kHandSlots);
  for (int slot = 0; slot < kHandSlots; ++slot) {
    if (m_iCards[slot] != kCardIdEmpty) slots.push_back(slot);
  }
  // Slots were gathered in ascending order, which the stable sort keeps among equal points. With
  // firstPoint 5, slots 0, 1, 2 holding points 17, 9, 5 come out as 2, 0, 1.
  sortByKeyDescending(slots, [this, firstPoint](int slot) {
    const int point = CardUtils::getCardCaclPoint(m_iCards[slot]);
    return firstPoint != kPointInvalid && point == firstPoint ? kWildcardFirstKey : point;
  });
  return slots;
}
