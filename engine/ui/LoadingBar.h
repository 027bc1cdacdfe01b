// The loading bar widget: a picture shown from one end up to a percentage of its length.
// Engine thread only.
#pragma once

#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/detail/PictureRenderer.h"

namespace engine {
class Scale9Sprite;
}

namespace engine::ui {

/// Anchor (0.5, 0.5); the content size follows the picture until a size is given. The bar
/// picture is anchored at its starting end and spans percent / 100 of the width.
class LoadingBar : public Widget {
 public:
  /// LEFT fills from the left edge, RIGHT from the right edge.
  enum class Direction { LEFT, RIGHT };

  /// Never null.
  static LoadingBar* create();
  static LoadingBar* create(const std::string& name, float percent = 0.f);
  static LoadingBar* create(const std::string& name, TextureResType type, float percent = 0.f);
  bool init() override;

  /// An empty name changes nothing.
  void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
  /// Brought into 0 .. 100.
  void setPercent(float percent);
  [[nodiscard]] float getPercent() const { return percent_; }
  /// Default LEFT.
  void setDirection(Direction direction);
  [[nodiscard]] Direction getDirection() const { return direction_; }
  void setScale9Enabled(bool enabled);
  [[nodiscard]] bool isScale9Enabled() const { return bar_.isScale9Enabled(); }
  void setCapInsets(const Rect& insets);
  [[nodiscard]] Scale9Sprite* getVirtualRenderer() const { return bar_.getSprite(); }
  [[nodiscard]] Size getVirtualRendererSize() const override { return bar_.getPictureSize(); }

 protected:
  LoadingBar() = default;
  void onSizeChanged() override;

 private:
  detail::PictureRenderer bar_;
  float percent_ = 100.f;
  Direction direction_ = Direction::LEFT;
};

}  // namespace engine::ui
