// The button widget: normal, pressed and disabled pictures (image files or sprite frames) and a
// title label, touch-enabled from creation. Engine thread only.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/ui/Widget.h"
#include "engine/ui/detail/PictureRenderer.h"

namespace engine {
class Label;
class Scale9Sprite;
}  // namespace engine

namespace engine::ui {

/// Anchor (0.5, 0.5). Its content size follows the normal picture (the title's size while it has
/// none) until a size is given. The picture shown is the disabled one while the button is not
/// enabled or not bright, the pressed one while a touch is on it, else the normal one; a state
/// without its own picture shows the normal one. With the pressed action on, the pictures and
/// title grow by the zoom scale while pressed. The title stays centred.
class Button : public Widget {
 public:
  /// Never null; pictures that do not load leave that state empty (logged by the loader).
  static Button* create();
  static Button* create(const std::string& normal, const std::string& pressed = "",
                        const std::string& disabled = "",
                        TextureResType type = TextureResType::LOCAL);
  bool init() override;

  /// Empty names leave that state as it is.
  void loadTextures(const std::string& normal, const std::string& pressed,
                    const std::string& disabled, TextureResType type = TextureResType::LOCAL);
  void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

  /// Nine-slice stretching of the pictures to the content size (default off: scaled).
  void setScale9Enabled(bool enabled);
  [[nodiscard]] bool isScale9Enabled() const { return normal_.isScale9Enabled(); }
  void setCapInsets(const Rect& insets);

  /// Default off.
  void setPressedActionEnabled(bool enabled);
  [[nodiscard]] bool isPressedActionEnabled() const { return pressedActionEnabled_; }
  /// Growth while pressed, as a fraction (default 0.1).
  void setZoomScale(float scale);
  [[nodiscard]] float getZoomScale() const { return zoomScale_; }

  // --- title ----------------------------------------------------------------------------------
  void setTitleText(const std::string& text);
  [[nodiscard]] const std::string& getTitleText() const;
  void setTitleColor(const Color3B& color);
  [[nodiscard]] Color3B getTitleColor() const;
  /// Points (default 14).
  void setTitleFontSize(float size);
  [[nodiscard]] float getTitleFontSize() const { return titleFontSize_; }
  /// A name ending in ".ttf" is a TrueType file, anything else a system font.
  void setTitleFontName(const std::string& fontName);
  [[nodiscard]] const std::string& getTitleFontName() const { return titleFontName_; }
  [[nodiscard]] Label* getTitleRenderer() const { return title_; }

  // --- what is shown --------------------------------------------------------------------------
  [[nodiscard]] Scale9Sprite* getRendererNormal() const { return normal_.getSprite(); }
  [[nodiscard]] Scale9Sprite* getRendererClicked() const { return pressed_.getSprite(); }
  [[nodiscard]] Scale9Sprite* getRendererDisabled() const { return disabled_.getSprite(); }
  [[nodiscard]] const std::string& getNormalTextureName() const { return normal_.getName(); }

  [[nodiscard]] Size getVirtualRendererSize() const override;

 protected:
  Button() = default;
  void onSizeChanged() override;
  void onPressStateChanged() override;

 private:
  void applyTitleFont();
  void refresh();

  detail::PictureRenderer normal_;
  detail::PictureRenderer pressed_;
  detail::PictureRenderer disabled_;
  Label* title_ = nullptr;  // a child
  std::string titleFontName_ = "Arial";
  float titleFontSize_ = 14.f;
  bool pressedActionEnabled_ = false;
  float zoomScale_ = 0.1f;
};

}  // namespace engine::ui
