/*
 * Fits the shared login form to account names and adds a button that leads to the phone form. The
 * base class calls addButtons and checkInput while building the form and handling OK.
 */
#include "lobby/LoginUserPasswdLayer.h"

#include "core/MainScene.h"
#include "core/VisibleRect.h"
#include "engine/menu/Menu.h"
#include "lobby/LobbyWidgets.h"

namespace {

constexpr float kPhoneButtonScale = 0.8f;

}  // namespace

LoginUserPasswdLayer* LoginUserPasswdLayer::create() {
  auto* layer = new LoginUserPasswdLayer();
  return engine::autoreleaseIfInitialised(
      layer, layer->initForm(kTag, SFormLook{"txt_username.png", -200.f, -150.f,
                                             MainScene::kLoginFormAccount}));
}

const char* LoginUserPasswdLayer::checkInput(const std::string& account,
                                             const std::string& password) const {
  // The account is checked first, so when both texts are bad the user sees the account's tip.
  if (account.size() < kMinAccountBytes) return "请输入有效的账号名称";
  if (account.size() > kMaxAccountBytes) return "输入的账号名称太长";
  return checkPassword(password);
}

void LoginUserPasswdLayer::addButtons(engine::Menu& menu) {
  // Its pictures are the other way round: the selected one is the plain one.
  engine::MenuItemSprite* phone =
      lobby::createImageItem("btn_phone_login_s.png", "btn_phone_login.png",
                             [this](engine::Ref* sender) { onPhoneLogin(sender); });
  phone->setScale(kPhoneButtonScale);
  const engine::Vec2 centre = VisibleRect::center();
  // Mirrors the OK button, which this form's look puts 150 left of the centre in the same row.
  phone->setPosition(engine::Vec2(centre.x + 150.f, centre.y - 250.f));
  menu.addChild(phone);
}

void LoginUserPasswdLayer::onPhoneLogin(engine::Ref*) {
  lobby::playEffect(lobby::kSoundOk);
  // Switches forms without checking or saving what was typed here.
  if (MainScene* scene = lobbyScene()) scene->enterLayer(MainScene::kScreenPhoneForm);
}
