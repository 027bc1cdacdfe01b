// The plays the own turn has to beat.
#include "table/model/LastPlays.h"

#include <utility>  // std::move

// The list replaces the seat's earlier one; an empty list records a pass.
void LastPlays::setPlay(EPosition position, std::vector<int> cards) {
  if (position == kPosShangjia) {
    m_vLastCardsShangjia = std::move(cards);
  } else if (position == kPosXiajia) {
    m_vLastCardsXiajia = std::move(cards);
  }
}

void LastPlays::clear() {
  m_vLastCardsShangjia.clear();
  m_vLastCardsXiajia.clear();
}

const std::vector<int>& LastPlays::getCardsToBeat() const {
  // After a pass by the previous seat, the next seat's older play still stands.
  return m_vLastCardsShangjia.empty() ? m_vLastCardsXiajia : m_vLastCardsShangjia;
}
