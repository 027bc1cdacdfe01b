// The slider widget: a bar, a progress bar over it and a ball the user drags to set a whole
// percentage. Engine thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/detail/PictureRenderer.h"

namespace engine {
class Scale9Sprite;
}

namespace engine::ui {

/// Anchor (0.5, 0.5); the content size follows the bar picture until a size is given. The
/// progress bar spans percent / max of the width from the left; the ball stands at that point.
/// Touch-enabled from creation: a touch that begins on the bar (or the ball) sets the percent
/// from its x position, and moving it keeps doing so; the listener hears ON_SLIDEBALL_DOWN,
/// ON_PERCENTAGE_CHANGED for every change, then ON_SLIDEBALL_UP (or ON_SLIDEBALL_CANCEL).
/// setPercent reports nothing.
class Slider : public Widget {
 public:
  enum class EventType {
    ON_PERCENTAGE_CHANGED,
    ON_SLIDEBALL_DOWN,
    ON_SLIDEBALL_UP,
    ON_SLIDEBALL_CANCEL
  };
  using ccSliderCallback = std::function<void(Ref* sender, EventType type)>;

  /// Never null.
  static Slider* create();
  static Slider* create(const std::string& barName, const std::string& ballNormal,
                        TextureResType type = TextureResType::LOCAL);
  bool init() override;

  /// Empty names change nothing.
  void loadBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadProgressBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                            const std::string& disabled,
                            TextureResType type = TextureResType::LOCAL);
  void loadSlidBallTextureNormal(const std::string& name,
                                 TextureResType type = TextureResType::LOCAL);
  void loadSlidBallTexturePressed(const std::string& name,
                                  TextureResType type = TextureResType::LOCAL);
  void loadSlidBallTextureDisabled(const std::string& name,
                                   TextureResType type = TextureResType::LOCAL);
  void setScale9Enabled(bool enabled);

  /// Brought into 0 .. max percent. Reports nothing.
  void setPercent(int percent);
  [[nodiscard]] int getPercent() const { return percent_; }
  /// Default 100; values below 1 are taken as 1 (the percent is brought into the new range).
  void setMaxPercent(int maxPercent);
  [[nodiscard]] int getMaxPercent() const { return maxPercent_; }

  /// Replaces any earlier listener; empty removes it.
  void addEventListener(const ccSliderCallback& callback) { sliderCallback_ = callback; }

  [[nodiscard]] Scale9Sprite* getBarRenderer() const { return bar_.getSprite(); }
  [[nodiscard]] Scale9Sprite* getProgressBarRenderer() const { return progress_.getSprite(); }
  [[nodiscard]] Scale9Sprite* getSlidBallNormalRenderer() const { return ballNormal_.getSprite(); }
  [[nodiscard]] Size getVirtualRendererSize() const override { return bar_.getPictureSize(); }

  /// The bar or the ball.
  [[nodiscard]] bool hitTest(const Vec2& worldPoint) const override;
  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;

 protected:
  Slider() = default;
  void onSizeChanged() override { layoutRenderers(); }
  void onPressStateChanged() override { layoutRenderers(); }

 private:
  void layoutRenderers();
  /// Sets the percent from a scene-space point and reports a change.
  void slideTo(const Vec2& worldPoint);
  void emitSliderEvent(EventType type);

  detail::PictureRenderer bar_;
  detail::PictureRenderer progress_;
  detail::PictureRenderer ballNormal_;
  detail::PictureRenderer ballPressed_;
  detail::PictureRenderer ballDisabled_;
  int percent_ = 0;
  int maxPercent_ = 100;
  ccSliderCallback sliderCallback_;
};

}  // namespace engine::ui
