/*
 * Fits the shared login form to phone numbers by supplying its look and checking the number before
 * the password.
 */
#include "lobby/LoginMobileLayer.h"

#include "core/MainScene.h"

LoginMobileLayer* LoginMobileLayer::create() {
  auto* layer = new LoginMobileLayer();
  return engine::autoreleaseIfInitialised(
      layer, layer->initForm(
                 kTag, SFormLook{"phone_number.png", -180.f, 0.f, MainScene::kLoginFormPhone}));
}

const char* LoginMobileLayer::checkInput(const std::string& number,
                                         const std::string& password) const {
  // The match is exact, so 10 and 12 bytes are refused alike.
  if (number.size() != kNumberBytes) return "请输入有效的手机号码";
  return checkPassword(password);
}
