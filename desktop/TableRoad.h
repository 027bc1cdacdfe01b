// The road actions and the drivers that play a hand at the table: entering a room as the room
// list does, answering the calls and doubles (and at the wildcard table the reading choices),
// playing the own turns by the hint button and checking the coins the settlement shows. Engine
// thread only.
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

/// kDrive: as classicHandDriver at the wildcard table; a reading choice is answered with its
/// first reading. Prints every reading choice and counts every play or pass received.
[[nodiscard]] RoadDriver wildcardHandDriver();

/// kDo: the own coin label equals the coins the client keeps for the player (what the server
/// sent with the settlement); prints "final coins N".
bool checkShownCoins(const SRoadContext& context, std::string& message);
