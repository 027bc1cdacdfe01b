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

/// The dev server's log, where its SMS gateway writes the codes it sends ("" none).
void setSmsLogFile(const std::string& path);
/// The code of the last "your code is ..." line of that log; false while there is none.
[[nodiscard]] bool lastSmsCode(std::string& code);
/// What a typed text writes for the SMS code.
inline constexpr const char* kSmsCodeField = "{smscode}";
