// Blank sprite frames for the buttons a road taps, for runs without the generated art. A button
// whose picture is missing is an empty 0 x 0 sprite that no tap can reach, so the desktop host
// (and only it) stands in a blank picture under each name it is asked to tap that no atlas
// provides. The lobby scene loads its atlases after this, and an atlas frame replaces a
// placeholder of the same name, so real art always wins. Engine thread.
#pragma once

#include <string>
#include <vector>

/// Size of a placeholder picture, in points: about a button.
inline constexpr float kPlaceholderFrameWidth = 200.f;
inline constexpr float kPlaceholderFrameHeight = 80.f;

/// Caches a blank frame under each name the sprite-frame cache does not hold yet; returns the
/// names that got one.
std::vector<std::string> addPlaceholderFrames(const std::vector<std::string>& names);
