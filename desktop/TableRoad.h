// The road actions and the driver that play a classic hand at the table: entering room 1 as the
// room list does, answering the calls and doubles, playing the own turns by the hint button and
// checking the coins the settlement shows. Engine thread only.
#pragma once

#include <string>

#include "desktop/Road.h"

class BaseGameLayer;

/// The table layer of the running table scene, or null.
[[nodiscard]] BaseGameLayer* findTableLayer();

/// kDrive: until the settlement shows. Calls and robs yes, doubles no; an own turn that follows
/// a play taps the hint button and then the play button (the hint passes by itself when nothing
/// beats), a free lead plays the lowest card. Prints every play and pass it sees.
[[nodiscard]] RoadDriver classicHandDriver();

/// kDo: the own coin label equals the coins the client keeps for the player (what the server
/// sent with the settlement); prints "final coins N".
bool checkShownCoins(const SRoadContext& context, std::string& message);
