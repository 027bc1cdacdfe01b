// The last play of each other seat, which the own turn has to beat: the previous seat's when it
// played, else the next seat's; none means a free lead. Not thread-safe; no engine.
#pragma once

#include <vector>

#include "table/model/TableSeats.h"

class LastPlays {
 public:
  /// A seat at `position` played `cards`. The own seat (or kPosNone) changes nothing.
  void setPlay(EPosition position, std::vector<int> cards);
  /// A seat at `position` passed: its last play is forgotten.
  void clearPlay(EPosition position) { setPlay(position, {}); }
  /// Both forgotten (a new deal, a reconnection).
  void clear();

  /// The play to beat: the previous seat's (m_vLastCardsShangjia) when not empty, else the next
  /// seat's (m_vLastCardsXiajia); empty for a free lead. Valid until the next change.
  [[nodiscard]] const std::vector<int>& getCardsToBeat() const;
  /// True when both are empty: the own seat leads freely.
  [[nodiscard]] bool isFreeLead() const { return getCardsToBeat().empty(); }

  [[nodiscard]] const std::vector<int>& getShangjia() const { return m_vLastCardsShangjia; }
  [[nodiscard]] const std::vector<int>& getXiajia() const { return m_vLastCardsXiajia; }

 private:
  std::vector<int> m_vLastCardsShangjia;  // the previous seat's last play, empty after its pass
  std::vector<int> m_vLastCardsXiajia;    // the next seat's
};
