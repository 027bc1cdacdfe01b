// Roads that end on a screen or popup, so that a run with --screenshot ends with a picture of it
// once its content has arrived: the screens a road otherwise passes before their answers come,
// the popups that are no screen of their own, and the screens no control of the lobby opens.
// Engine thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "desktop/Road.h"

/// The roads, in the order the usage text lists them; the table's start with `tableStart` (the
/// steps to a classic table with its start sent).
[[nodiscard]] std::vector<SRoad> lookRoads(const std::vector<SRoadStep>& tableStart);
/// The actions their kDo steps name.
[[nodiscard]] std::vector<std::pair<std::string, RoadAction>> lookRoadActions();
