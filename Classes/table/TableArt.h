// Pictures of the table's cards and effects, looked up in the sprite-frame cache so that a
// picture the atlases lack is skipped with one log line instead of becoming a broken node.
// Engine thread only.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Animation;
class Node;
class Sprite;
}  // namespace engine

namespace table_art {

/// Hands a newly made node to the deferred release and runs its two-step init; returns it.
template <typename T>
T* adopt(T* node) {
  node->autorelease();
  node->init();
  return node;
}

/// adopt() for a sprite that then shows the cached frame `frame` (an empty sprite and a log line
/// when the atlases lack it).
template <typename T>
T* adoptShowing(T* sprite, const char* frame) {
  adopt(sprite)->initWithSpriteFrameName(frame);
  return sprite;
}

/// `format` (one printf conversion for an int) filled with `number`, e.g. ("card_%02d.png", 53).
[[nodiscard]] std::string frameName(const char* format, int number);

/// Whether the frame cache holds `name` (quiet).
[[nodiscard]] bool hasFrame(const std::string& name);

/// Whether the frame cache holds `name`; when not, logs "<owner>: missing frame <name>". For the
/// nodes that are not made at all without their first picture.
[[nodiscard]] bool requireFrame(const char* owner, const char* name);

/// A sprite of the cached frame `name` added to `parent` at `position` with `z` and `tag`
/// (engine::Node::INVALID_TAG for none), or null and the log line "missing frame <name>" when
/// the atlases lack it; nothing is added then. The sprite belongs to `parent`.
engine::Sprite* addFramePicture(engine::Node* parent, const std::string& name,
                                const engine::Vec2& position, int z, int tag);

/// An animation of the frames `format` with first..last at `secondsPerFrame`, played once, not
/// restoring the first frame. Frames the atlases lack are left out, each with the log line
/// above. Never null (autoreleased; empty when no frame exists).
engine::Animation* frameAnimation(const char* format, int first, int last, float secondsPerFrame);

/// Runs the frames `format` first..last on `sprite` at `secondsPerFrame` (see frameAnimation):
/// once, after which the sprite removes itself, or, with `forever`, over and over.
void runFrames(engine::Sprite* sprite, const char* format, int first, int last,
               float secondsPerFrame, bool forever);

// --- card faces -------------------------------------------------------------------------------
// Suited ids 1..52: suit (id - 1) / 13 + 1 in 1..4, rank (id - 1) % 13 + 1 in 1..13 (ace 1, two 2,
// jack 11, queen 12, king 13). 53 and 54 are the jokers, whole faces of their own.

/// True for a suited card id 1..52.
[[nodiscard]] bool isSuitedCard(int card);
/// True for a joker id 53 or 54.
[[nodiscard]] bool isJoker(int card);
/// The suit picture "card_pic_%01d.png" of a suited card.
[[nodiscard]] std::string suitPicture(int card);
/// The rank label of a suited card: "card_red_%02d.png" for suits 1 and 3, "card_black_%02d.png"
/// for suits 2 and 4, or "card_laizi_%02d.png" in the wildcard look.
[[nodiscard]] std::string rankPicture(int card, bool laiziLook);

/// The mark that replaces the suit picture in the wildcard look.
inline constexpr const char* kLaiziMark = "laizi.png";

}  // namespace table_art
