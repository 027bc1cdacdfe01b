// The check box widget: a background and a cross shown while selected; a tap toggles it.
// Engine thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/detail/PictureRenderer.h"

namespace engine {
class Scale9Sprite;
}

namespace engine::ui {

/// Anchor (0.5, 0.5); the content size follows the background picture until a size is given.
/// Touch-enabled from creation. A tap (a touch released over it) reports ENDED and the click
/// first, then toggles the selection and reports SELECTED or UNSELECTED; setSelected reports
/// nothing. Shown: the background (its selected picture while pressed, its disabled one while
/// disabled, when loaded) and, while selected, the cross (its disabled picture while disabled).
class CheckBox : public Widget {
 public:
  enum class EventType { SELECTED, UNSELECTED };
  using ccCheckBoxCallback = std::function<void(Ref* sender, EventType type)>;

  /// Never null.
  static CheckBox* create();
  static CheckBox* create(const std::string& backGround, const std::string& backGroundSelected,
                          const std::string& cross, const std::string& backGroundDisabled,
                          const std::string& frontCrossDisabled,
                          TextureResType type = TextureResType::LOCAL);
  bool init() override;

  /// Empty names leave that picture as it is.
  void loadTextures(const std::string& backGround, const std::string& backGroundSelected,
                    const std::string& cross, const std::string& backGroundDisabled,
                    const std::string& frontCrossDisabled,
                    TextureResType type = TextureResType::LOCAL);
  void loadTextureBackGround(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadTextureBackGroundSelected(const std::string& name,
                                     TextureResType type = TextureResType::LOCAL);
  void loadTextureFrontCross(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadTextureBackGroundDisabled(const std::string& name,
                                     TextureResType type = TextureResType::LOCAL);
  void loadTextureFrontCrossDisabled(const std::string& name,
                                     TextureResType type = TextureResType::LOCAL);

  /// Reports nothing.
  void setSelected(bool selected);
  [[nodiscard]] bool isSelected() const { return selected_; }
  /// Replaces any earlier listener; empty removes it.
  void addEventListener(const ccCheckBoxCallback& callback) { checkCallback_ = callback; }

  [[nodiscard]] Scale9Sprite* getRendererBackground() const { return backGround_.getSprite(); }
  [[nodiscard]] Scale9Sprite* getRendererFrontCross() const { return cross_.getSprite(); }
  [[nodiscard]] Size getVirtualRendererSize() const override {
    return backGround_.getPictureSize();
  }

 protected:
  CheckBox() = default;
  void releaseUpEvent() override;
  void onSizeChanged() override { refresh(); }
  void onPressStateChanged() override { refresh(); }

 private:
  void refresh();

  detail::PictureRenderer backGround_;
  detail::PictureRenderer backGroundSelected_;
  detail::PictureRenderer backGroundDisabled_;
  detail::PictureRenderer cross_;
  detail::PictureRenderer crossDisabled_;
  bool selected_ = false;
  ccCheckBoxCallback checkCallback_;
};

}  // namespace engine::ui
