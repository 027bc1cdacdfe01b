// Internal to engine/ui and engine/extension: one picture of a widget (a button state, an image,
// a bar, a slider ball) shown by a nine-slice sprite child, fitted to a size by stretching its
// nine slices (scale 9 on) or by scaling the whole picture (off). Engine thread only.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/ui/Widget.h"

namespace engine {
class Node;
class Scale9Sprite;
}  // namespace engine

namespace engine::ui::detail {

class PictureRenderer {
 public:
  PictureRenderer() = default;
  PictureRenderer(const PictureRenderer&) = delete;
  PictureRenderer& operator=(const PictureRenderer&) = delete;

  /// Creates the sprite as a child of `owner` at `z` (the owner holds it). Call once, from the
  /// owner's init; false when the sprite cannot be made.
  bool attach(Node* owner, int z);
  /// Shows an image file (LOCAL) or a sprite frame (PLIST). An empty name keeps what is shown
  /// and returns false; a missing picture keeps it too (the sprite logs the name once).
  bool load(const std::string& name, TextureResType type);
  /// Whether a picture has been loaded.
  [[nodiscard]] bool isLoaded() const { return loaded_; }
  /// The name last loaded ("" when none).
  [[nodiscard]] const std::string& getName() const { return name_; }
  [[nodiscard]] TextureResType getType() const { return type_; }
  /// The picture's own size (0 x 0 when none).
  [[nodiscard]] Size getPictureSize() const;

  void setScale9Enabled(bool enabled) { scale9_ = enabled; }
  [[nodiscard]] bool isScale9Enabled() const { return scale9_; }
  void setCapInsets(const Rect& insets);
  /// Fits the picture to `size`, centred in that size. `scale` multiplies the result (pressed
  /// zoom).
  void fit(const Size& size, float scale = 1.f);
  /// Fits the picture to `size` with its own anchor `anchor` placed at `position` (owner space).
  void fit(const Size& size, const Vec2& anchor, const Vec2& position, float scale);
  void setVisible(bool visible);
  [[nodiscard]] Scale9Sprite* getSprite() const { return sprite_; }

 private:
  Scale9Sprite* sprite_ = nullptr;  // a child of the owner
  std::string name_;
  TextureResType type_ = TextureResType::LOCAL;
  bool loaded_ = false;
  bool scale9_ = false;
};

/// The picture a widget in its current state shows: `disabled` while it is not enabled or not
/// bright, `pressed` while highlighted, else `normal`; a state whose picture is not loaded (or
/// null) falls back to `normal`.
[[nodiscard]] PictureRenderer* pictureForState(const Widget& widget, PictureRenderer* normal,
                                               PictureRenderer* pressed, PictureRenderer* disabled);

}  // namespace engine::ui::detail
