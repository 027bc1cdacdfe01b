// The own hand as 20 slots of card ids (0 = empty): slots 0..16 take the deal, 17..19 the bottom
// cards. Joins the card lists the table server sends (the deal, the bottom cards, the own plays,
// a reconnection) to the slots, checking every id on the way in. Not thread-safe; no engine.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <google/protobuf/repeated_field.h>  // the card lists of the table messages

#include "rules/CardTypes.h"

/// A read-only run of card ids as received: a vector, a repeated protobuf field or an array.
/// Points into the caller's storage, which must outlive it.
class CardSpan {
 public:
  CardSpan(const int* ids, int count)
      : m_pIds(ids), m_iCount(ids != nullptr && count > 0 ? count : 0) {}
  CardSpan(const std::vector<int>& ids) : CardSpan(ids.data(), static_cast<int>(ids.size())) {}
  CardSpan(const google::protobuf::RepeatedField<int32_t>& ids)
      : CardSpan(ids.data(), ids.size()) {}

  [[nodiscard]] int size() const { return m_iCount; }
  [[nodiscard]] int operator[](int i) const { return m_pIds[i]; }
  [[nodiscard]] const int* begin() const { return m_pIds; }
  [[nodiscard]] const int* end() const { return m_pIds + m_iCount; }

 private:
  const int* m_pIds = nullptr;
  int m_iCount = 0;
};

/// The verdict on a received card list. The error texts are the ones the table reports as the
/// "error" value of its "CardException" analytics event.
struct CardListCheck {
  static constexpr const char* kInvalidSize = "invalid card size";
  static constexpr const char* kInvalidNumber = "invalid card number";

  const char* error = nullptr;  // null when the list was accepted
  int badIndex = -1;            // with kInvalidNumber: index of the first refused id
  [[nodiscard]] bool ok() const { return error == nullptr; }
};

/// What joining the bottom cards did. Entry i of `dipai` goes to slot 17 + i, so the table can
/// name its card sprites after the entry; an entry that was skipped leaves its slot empty.
struct BottomCardsJoin {
  bool accepted = false;  // false: no dealt hand, or bottom cards already held; nothing changed
  int read = 0;           // entries of dipai looked at: at most three
  // The slot filled from entry i, or -1 (not read, an id outside 1..54, a duplicate).
  std::array<int, 3> slots{-1, -1, -1};
};

/// The cards an own play took out of the hand, in the order the server listed them.
struct PlayedCards {
  std::vector<int> shown;  // ids that were in the hand (the row the table shows)
  std::vector<int> slots;  // slots[i] held shown[i] and is now empty
};

class OwnHand {
 public:
  static constexpr int kDealtCards = 17;
  static constexpr int kBottomCards = 3;
  static constexpr int kFirstBottomSlot = kDealtCards;  // slots 17..19
  static_assert(kDealtCards + kBottomCards == kHandSlots,
                "17 dealt plus 3 bottom cards fill the hand");
  /// Sort key of a wildcard when wildcards stand first: above the big joker's point.
  static constexpr int kWildcardFirstKey = kPointMax + 1;

  /// The deal check: exactly 17 ids (else kInvalidSize), each 1..54 and none twice (else
  /// kInvalidNumber at the first id refused).
  [[nodiscard]] static CardListCheck checkDeal(CardSpan ids);
  /// The reconnection check: at most 20 ids (else kInvalidSize), each 1..54 and none twice.
  [[nodiscard]] static CardListCheck checkRestore(CardSpan ids);

  /// The bottom cards as the table reads them: entries 0..2 of `dipai` (further entries are
  /// ignored), an entry that is missing or outside 1..54 reading as 0.
  [[nodiscard]] static std::array<int, kBottomCards> readBottomCards(CardSpan dipai);

  /// Wildcard point of the wildcard value the server names: the point of the rank digit
  /// value mod 13 (0 the king 13, 1 the ace 14, 2 the two 15, else the digit), so that the
  /// value 0, before any wildcard is known, gives the king.
  [[nodiscard]] static int getLaiziPoint(int laizi);

  /// Deals: after checkDeal passes, slots 0..16 hold the ids sorted by point, highest first,
  /// equal points in the server's order, and slots 17..19 are empty. A refused deal leaves the
  /// hand unchanged.
  CardListCheck deal(CardSpan ids);

  /// Reconnection: after checkRestore passes, slot k holds id k and the other slots are empty
  /// (no sorting: the table lays the hand out by getSortedSlots). A refused list leaves the hand
  /// unchanged.
  CardListCheck restore(CardSpan ids);

  /// The landlord's bottom cards join the hand: entry i of readBottomCards goes to slot 17 + i
  /// unless it is 0 or already in the hand. Refused whole (nothing changes) while slot 16 is
  /// empty (no dealt hand) or a slot 17..19 is already taken.
  BottomCardsJoin addBottomCards(CardSpan dipai);

  /// An own play the server reports: each listed id found in the hand leaves its slot. Ids not
  /// in the hand (or listed twice) are skipped.
  PlayedCards removePlayedCards(CardSpan cardchu);

  /// Empties the first slot holding `id`; returns that slot, or -1 when no slot holds it.
  int removeCard(int id);

  /// Empties every slot.
  void clear() { m_iCards.fill(kCardIdEmpty); }

  /// The id in `slot`, 0 for an empty slot or a slot outside 0..19.
  [[nodiscard]] int getCard(int slot) const;
  /// True when `slot` is 0..19 and holds a card.
  [[nodiscard]] bool existCard(int slot) const { return getCard(slot) != kCardIdEmpty; }
  /// The slot holding `id`, or -1.
  [[nodiscard]] int findCard(int id) const;
  /// Number of cards held.
  [[nodiscard]] int getCardCount() const;
  /// The 20 slots, in the layout the hint functions take (CardPhase, LaiziCardPhase).
  [[nodiscard]] const int* getSlots() const { return m_iCards.data(); }

  /// The slots that hold cards, in the order the hand is laid out: by point, highest first,
  /// equal points in slot order. With `firstPoint` a card point 3..17, the cards of that point
  /// (the wildcards) sort with kWildcardFirstKey, before the jokers.
  [[nodiscard]] std::vector<int> getSortedSlots(int firstPoint = kPointInvalid) const;

 private:
  std::array<int, kHandSlots> m_iCards{};  // card ids, 0 = empty; never an id twice
};
