// The phone form (screen 128): mobile number and password; the login name is "手机" followed by
// the number. Engine thread only.
#pragma once

#include "lobby/LoginFormLayer.h"

class LoginMobileLayer : public LoginFormLayer {
 public:
  static constexpr int kTag = 128;
  /// A number is exactly this many bytes (digits are not required).
  static constexpr std::size_t kNumberBytes = 11;
  static constexpr const char* kPhonePrefix = "手机";

  /// The form with z order 2 and tag 128. Never null.
  static LoginMobileLayer* create();

  [[nodiscard]] const char* checkInput(const std::string& number,
                                       const std::string& password) const override;

 protected:
  LoginMobileLayer() = default;
  [[nodiscard]] std::string loginName(const std::string& number) const override {
    return kPhonePrefix + number;
  }
};
