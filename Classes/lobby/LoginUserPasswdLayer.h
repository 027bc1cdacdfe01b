// The account form (screen 122): account name and password, and the way on to the phone form.
// Engine thread only.
#pragma once

#include "lobby/LoginFormLayer.h"

class LoginUserPasswdLayer : public LoginFormLayer {
 public:
  static constexpr int kTag = 122;
  /// The account name's byte bounds.
  static constexpr std::size_t kMinAccountBytes = 3;
  static constexpr std::size_t kMaxAccountBytes = 20;

  /// The form with z order 2 and tag 122. Never null.
  static LoginUserPasswdLayer* create();

  [[nodiscard]] const char* checkInput(const std::string& account,
                                       const std::string& password) const override;
  /// The phone login button: on to the phone form.
  void onPhoneLogin(engine::Ref* sender);

 protected:
  LoginUserPasswdLayer() = default;
  void addButtons(engine::Menu& menu) override;
};
