// The roads through the account and offer screens (activities, user-info tabs, rankings, inbox,
// goods and sell coins), the actions their steps run, and where a road reads the SMS code the
// dev server sends. Engine thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "desktop/Road.h"

/// The roads, in the order the usage text lists them.
[[nodiscard]] std::vector<SRoad> accountRoads();
/// The actions their kDo steps name.
[[nodiscard]] std::vector<std::pair<std::string, RoadAction>> accountRoadActions();

/// From the hall to the profile tab: the toolbar's picture, then the frame's tab 1.
[[nodiscard]] std::vector<SRoadStep> hallToProfile();
/// An action that opens lobby screen `id` forward, as its toolbar button does.
[[nodiscard]] RoadAction openScreenAction(int id);
/// An action that opens popup `id` on the current screen, as the bottom toolbar does.
[[nodiscard]] RoadAction openPopupAction(int id);

/// The dev server's log, where its SMS gateway writes the codes it sends ("" none).
void setSmsLogFile(const std::string& path);
/// The code of the last "your code is ..." line of that log; false while there is none.
[[nodiscard]] bool lastSmsCode(std::string& code);
/// What a typed text writes for the SMS code.
inline constexpr const char* kSmsCodeField = "{smscode}";
