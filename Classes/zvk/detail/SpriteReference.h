// Picture references of layout files: "atlas.plist/frame.png" names a frame of an atlas, any
// other text a cached frame name or an image file. One resolution rule serves sprites, menu
// images, nine-slice sprites and animations. Engine thread only (uses the engine's caches).
#pragma once

#include <string>

namespace engine {
class Sprite;
class SpriteFrame;
class Texture2D;
}  // namespace engine

namespace zvk {

/// True when ".plist/" occurs in `reference` at a position greater than 0, so that the text up
/// to and including ".plist" is an atlas file and the rest after the '/' a frame name.
/// False for null.
[[nodiscard]] bool isPlist(const char* reference);

/// For an atlas frame reference: loads the atlas into the sprite-frame cache (a second load is
/// harmless) and returns the frame name. Any other text is returned unchanged; null gives "".
/// Widgets take the result together with isPlist as their is-frame flag.
[[nodiscard]] std::string getTextureName(const char* reference);

/// What a reference names, by the one rule: an atlas reference gives that atlas's frame; any
/// other text gives the cached frame of that name, or else the image file's texture through the
/// texture cache. Both pointers null when nothing is found (the caches log their own misses).
/// Neither is retained for the caller: the caches own them until the caller retains.
struct SpritePicture {
  engine::SpriteFrame* frame = nullptr;
  engine::Texture2D* texture = nullptr;  // set only when the reference is an image file
  [[nodiscard]] bool found() const { return frame != nullptr || texture != nullptr; }
};
[[nodiscard]] SpritePicture resolveSpriteReference(const char* reference);

/// A sprite frame for the reference: the atlas or cached frame, or the whole image file as a
/// new autoreleased frame; null when none exists.
[[nodiscard]] engine::SpriteFrame* getSpriteFrame(const char* reference);

/// An autoreleased sprite showing the reference's frame or whole image file; null when neither
/// exists.
[[nodiscard]] engine::Sprite* createSprite(const char* reference);

}  // namespace zvk
