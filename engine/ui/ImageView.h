// The image widget: one picture from an image file or a sprite frame. Engine thread only.
#pragma once

#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/detail/PictureRenderer.h"

namespace engine {
class Scale9Sprite;
}

namespace engine::ui {

/// Anchor (0.5, 0.5); the content size follows the picture until a size is given, and the
/// picture is fitted to it (scaled, or stretched by its nine slices with scale 9 on).
class ImageView : public Widget {
 public:
  /// Never null; a picture that does not load leaves it empty (logged by the loader).
  static ImageView* create();
  static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
  bool init() override;

  /// An empty name changes nothing.
  void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void setScale9Enabled(bool enabled);
  [[nodiscard]] bool isScale9Enabled() const { return picture_.isScale9Enabled(); }
  void setCapInsets(const Rect& insets);
  [[nodiscard]] const std::string& getTextureName() const { return picture_.getName(); }
  [[nodiscard]] Scale9Sprite* getVirtualRenderer() const { return picture_.getSprite(); }
  [[nodiscard]] Size getVirtualRendererSize() const override { return picture_.getPictureSize(); }

 protected:
  ImageView() = default;
  void onSizeChanged() override { picture_.fit(getContentSize()); }

 private:
  detail::PictureRenderer picture_;
};

}  // namespace engine::ui
