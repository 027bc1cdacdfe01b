// The road actions and drivers around a classic hand: the quick chat heard from the other
// players, auto-play by request watched until the server has played for the own seat, and a
// table connection dropped at the own turn and the same hand found again on coming back.
// Engine thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "desktop/Road.h"

/// The roads that start with `tableStart` (the steps to a classic table with its start sent):
/// "table-chat" (a phrase sent, another seat's phrase heard, the hand played out),
/// "table-auto-play" (auto-play on at the deal, watched, cancelled, the hand played out) and
/// "table-drop" (the table connection dropped at the own turn, the room entered again, the same
/// hand found and played out).
[[nodiscard]] std::vector<SRoad> tablePartRoads(const std::vector<SRoadStep>& tableStart);
/// The actions: "report-chat", "remember-table", "drop-table-connection".
[[nodiscard]] std::vector<std::pair<std::string, RoadAction>> tablePartRoadActions();
/// The drivers: "await-landlord", "watch-auto-play", "play-to-own-turn", "check-same-table".
[[nodiscard]] std::vector<std::pair<std::string, RoadDriver>> tablePartRoadDrivers();

/// What a table shows of a hand, to compare before a drop and after coming back.
struct STableSnapshot {
  std::vector<int> hand;  ///< the own cards, sorted by id
  int left = 0;           ///< cards the left and right seats hold (their backs)
  int right = 0;
  bool ownTurn = false;  ///< the play button is shown

  [[nodiscard]] std::string describe() const;
  bool operator==(const STableSnapshot& other) const;
};
