// The entry screen (screen 100): the logo and the buttons that choose how to log in (guest,
// WeChat when the host has it, account). Its actions act on the lobby scene that holds it.
// Engine thread only.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Ref;
}

class MainScene;

class StartLayer : public engine::Layer {
 public:
  static constexpr int kZOrder = 2;
  static constexpr int kTag = 100;
  /// Node names of the buttons (a host or test finds them by name).
  static constexpr const char* kGuestButtonName = "guest";
  static constexpr const char* kWeixinButtonName = "weixin";
  static constexpr const char* kAccountButtonName = "account";

  /// The screen with z order 2 and tag 100 (never null), for the lobby scene to add.
  static StartLayer* create();
  bool init() override;
  /// Shows the lobby scene's pending message, if any, then the logo and the buttons.
  void onEnter() override;

  // Button actions. Each plays "SpecOk.mp3", then acts only when the parent is the lobby scene.
  /// Logs in with the stored account (login form 0) through the loading screen.
  void onGuestLogin(engine::Ref* sender);
  /// Asks the host for a WeChat login (login form 3).
  void onWeixinLogin(engine::Ref* sender);
  /// Opens the account form.
  void onAccountLogin(engine::Ref* sender);
  /// Opens the phone form; no button of this screen is bound to it.
  void onMobileLogin(engine::Ref* sender);

 protected:
  StartLayer() = default;

 private:
  /// Plays the button sound and gives the lobby scene holding this screen, or null.
  MainScene* pressAndGetScene();
};
