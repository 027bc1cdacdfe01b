// The settings popup: music and effect volumes, vibration on or off, and logout. The lobby's top
// toolbar opens it, and so does the table's option button (popup id 233). It closes on a tap
// outside its background; every change applies at once. Engine thread only.
#pragma once

#include "core/BaseTouchLayer.h"

namespace engine {
class Menu;
class Sprite;
namespace extension {
class ControlSlider;
}
}  // namespace engine

class ConfigLayer : public BaseTouchLayer {
 public:
  static constexpr int kTag = 233;
  static constexpr int kZOrder = 890;
  static constexpr const char* kLogoutGuestText = "数据会全部清空,确定注销临时账号？";
  static constexpr const char* kLogoutText = "是否注销当前账号？";

  /// The popup; the caller adds it (with z order 890 and tag 233). Never null.
  static ConfigLayer* create();
  /// Builds the popup and makes it modal the first time it enters the stage.
  void onEnter() override;

  /// A slider or the toggle moved: the setting, and the engine's player, take the new value.
  void onMusicChanged(float volume);
  void onEffectsChanged(float volume);
  void onShakeToggled(engine::Ref* sender);
  /// The logout confirmation, on the lobby scene three levels up; nothing without one (the
  /// popup opened at the table).
  void onLogout(engine::Ref* sender);

  [[nodiscard]] engine::extension::ControlSlider* getMusicSlider() const { return m_pMusicSlider; }
  [[nodiscard]] engine::extension::ControlSlider* getEffectSlider() const {
    return m_pEffectSlider;
  }

 protected:
  ConfigLayer() = default;

 private:
  engine::extension::ControlSlider* addSlider(float y, float value,
                                              void (ConfigLayer::*changed)(float));

  engine::extension::ControlSlider* m_pMusicSlider = nullptr;   // child
  engine::extension::ControlSlider* m_pEffectSlider = nullptr;  // child
  engine::Menu* m_pMenu = nullptr;                              // child
  bool m_bBuilt = false;
};
