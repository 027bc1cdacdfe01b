// What the lobby screens share: their text colours and sounds, the label and button makers, the
// coin text, the sex rule and the lobby scene above a node. Internal to the lobby layer.
// Engine thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/label/Label.h"
#include "engine/menu/MenuItem.h"

class MainScene;

namespace engine {
class Node;
}

namespace lobby {

/// Colour of lobby texts unless a screen says otherwise.
inline constexpr engine::Color3B kTextBrown{135, 63, 15};
/// Colour of the texts on the toolbars.
inline constexpr engine::Color3B kToolbarText{252, 236, 207};
inline constexpr engine::Color3B kWhite{255, 255, 255};

/// The sounds of a tap that goes on and of one that goes back.
inline constexpr const char* kSoundOk = "SpecOk.mp3";
inline constexpr const char* kSoundBack = "SpecCancelOrReturn.mp3";

/// Plays an effect once, at pitch 1, pan 0 and gain 1.
void playEffect(const char* file);

/// A TTF label in the Chinese font. Dimensions of zero width grow with the text.
[[nodiscard]] engine::Label* createLabel(
    const std::string& text, float fontSize, const engine::Color3B& colour = kTextBrown,
    const engine::Size& dimensions = engine::Size::ZERO,
    engine::TextHAlignment hAlignment = engine::TextHAlignment::CENTER,
    engine::TextVAlignment vAlignment = engine::TextVAlignment::CENTER);

/// An image item of two sprite frames (normal, selected). Never null: a missing frame gives an
/// empty picture and a log line.
[[nodiscard]] engine::MenuItemSprite* createImageItem(const std::string& normalFrame,
                                                      const std::string& selectedFrame,
                                                      const engine::MenuItem::Callback& callback);

/// Coins as every screen shows them: signed decimal, so a count the server let fall below zero
/// never reads as a huge positive one.
[[nodiscard]] std::string formatCoins(int64_t coins);

/// The client state's rule for a player's sex: 1 is female, every other value male.
[[nodiscard]] constexpr bool isFemale(int sex) {
  return sex == 1;
}

/// The lobby scene `levels` parents above `node` (1: its parent), or null when a parent is
/// missing or is not the lobby scene.
[[nodiscard]] MainScene* lobbySceneAbove(const engine::Node* node, int levels);

/// `scale` that brings `size` to `wanted` on one axis; 1 for an empty picture (a frame that is
/// missing draws nothing, and dividing by its zero size would not be a number).
[[nodiscard]] float scaleTo(float wanted, float size);

}  // namespace lobby
