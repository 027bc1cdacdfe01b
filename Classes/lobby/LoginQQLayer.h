// The QQ login page (screen 103): QQ login is not offered, and the page says so and leads back to
// the entry screen. Engine thread only.
#pragma once

#include "engine/scene/Layer.h"

class LoginQQLayer : public engine::Layer {
 public:
  static constexpr int kTag = 103;

  /// The page with z order 2 and tag 103. Never null.
  static LoginQQLayer* create();
  bool init() override;
  /// Builds the picture and the back button the first time it enters the stage.
  void onEnter() override;
  void onBack(engine::Ref* sender);

 protected:
  LoginQQLayer() = default;

 private:
  bool m_bBuilt = false;
};
