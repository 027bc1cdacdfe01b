/*
 * Runs a login form from opening to hand-over, with the differences between forms supplied by a
 * look structure and virtual hooks. A derived class calls initForm first, which only stores the
 * look; the children are built from it on the first onEnter, with the boxes filled from the input
 * DataManager remembers. A tap on OK finds the boxes by tag, passes their texts through checkInput
 * and either shows the tip or stores the input, gives the login data to the lobby scene and enters
 * the loading screen. The form must be a direct child of that scene for OK and back to lead
 * anywhere.
 */
#include "lobby/LoginFormLayer.h"

#include "core/DataManager.h"
#include "core/GameConfig.h"
#include "core/MainScene.h"
#include "core/MessageLayer.h"
#include "core/VisibleRect.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "lobby/LobbyWidgets.h"

namespace {

constexpr float kLogoScale = 1.15f;
const engine::Rect kPanelCapInsets{40.f, 35.f, 8.f, 4.f};
const engine::Rect kBoxCapInsets{5.f, 5.f, 20.f, 20.f};
const engine::Size kBoxSize{350.f, 60.f};
constexpr float kBoxFontSize = 36.f;
// The two rows lie 40 above and below -60, the height at which onEnter centres the panel and the
// divider, so these values have to move together.
constexpr float kFirstRowY = -20.f;  // from the centre
constexpr float kPasswordRowY = -100.f;
constexpr float kButtonRowY = -250.f;

engine::Vec2 fromCentre(float x, float y) {
  const engine::Vec2 centre = VisibleRect::center();
  return engine::Vec2(centre.x + x, centre.y + y);
}

}  // namespace

bool LoginFormLayer::initForm(int tag, const SFormLook& look) {
  if (!engine::Layer::init()) return false;
  setLocalZOrder(2);
  setTag(tag);
  // The copy keeps the caption's pointer, not its characters, so `firstCaption` must outlive the
  // form, as a string literal does.
  m_oLook = look;
  return true;
}

MainScene* LoginFormLayer::lobbyScene() const {
  return lobby::lobbySceneAbove(this, 1);
}

void LoginFormLayer::onEnter() {
  engine::Layer::onEnter();
  // A layer can enter the stage more than once. The base class must hear of each entry, but
  // building again would double the children and their tags.
  if (m_bBuilt) return;
  m_bBuilt = true;

  engine::Sprite* logo = engine::Sprite::createWithSpriteFrameName("logo.png");
  logo->setScale(kLogoScale);
  logo->setPosition(fromCentre(0.f, 180.f));
  addChild(logo, 0);
  engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName("panel_login.png");
  panel->setPosition(fromCentre(0.f, -60.f));
  addChild(panel, 0);
  engine::Scale9Sprite* inner =
      engine::Scale9Sprite::createWithSpriteFrameName("editbox_bk.png", kPanelCapInsets);
  // Taking 30 off each dimension leaves a rim of 15 on every side, as both pictures share a
  // centre: a 600 x 300 panel gets a 570 x 270 inner field.
  inner->setPreferredSize(
      engine::Size(panel->getContentSize().width - 30.f, panel->getContentSize().height - 30.f));
  inner->setPosition(panel->getPosition());
  addChild(inner, 1);
  engine::Sprite* divider = engine::Sprite::createWithSpriteFrameName("line_h.png");
  divider->setPosition(fromCentre(0.f, -60.f));
  addChild(divider, 2);
  engine::Sprite* firstCaption = engine::Sprite::createWithSpriteFrameName(m_oLook.firstCaption);
  firstCaption->setPosition(fromCentre(-200.f, kFirstRowY));
  addChild(firstCaption, 1);
  engine::Sprite* passwordCaption = engine::Sprite::createWithSpriteFrameName("txt_password.png");
  passwordCaption->setPosition(fromCentre(m_oLook.passwordCaptionOffsetX, kPasswordRowY));
  addChild(passwordCaption, 1);

  addBox(kFirstBoxTag, kFirstBoxName, kFirstRowY, false, DataManager::getInputUsername());
  // The tip needs a name already set in the scene as well as the error flag, so a form opened
  // before any login attempt stays quiet.
  MainScene* scene = lobbyScene();
  if (scene != nullptr && !scene->getUsername().empty() && scene->isLoginError())
    showTip(kLoginRefusedTip);
  addBox(kPasswordBoxTag, kPasswordBoxName, kPasswordRowY, true, DataManager::getInputPassword());

  engine::Menu* menu = engine::Menu::create();
  menu->setPosition(engine::Vec2::ZERO);
  const engine::Vec2 leftTop = VisibleRect::leftTop();
  engine::MenuItemSprite* back = lobby::createImageItem(
      "btn_t_back.png", "btn_t_back_hover.png", [this](engine::Ref* sender) { onBack(sender); });
  back->setPosition(engine::Vec2(leftTop.x + 50.f, leftTop.y - 41.f));
  menu->addChild(back);
  engine::MenuItemSprite* ok = lobby::createImageItem(
      "btn_ok.png", "btn_ok_hover.png", [this](engine::Ref* sender) { onOk(sender); });
  ok->setName(kOkName);
  ok->setPosition(fromCentre(m_oLook.okOffsetX, kButtonRowY));
  menu->addChild(ok, 0, kOkTag);
  // The derived class adds its buttons here. The virtual call is fine because onEnter runs after
  // construction has finished.
  addButtons(*menu);
  addChild(menu, 2, kMenuTag);
}

engine::extension::EditBox* LoginFormLayer::addBox(int tag, const char* name, float offsetY,
                                                   bool masked, const std::string& text) {
  engine::extension::EditBox* box = engine::extension::EditBox::create(
      kBoxSize, engine::Scale9Sprite::createWithSpriteFrameName("editbox_null.png", kBoxCapInsets));
  box->setName(name);
  box->setFont(GameConfig::g_sFontChinese, kBoxFontSize);
  box->setFontColor(lobby::kToolbarText);
  // This limit is far above what checkPassword accepts, so a password of 25 letters fits the box
  // and is answered with a tip instead of being cut short.
  box->setMaxLength(kMaxInputLength);
  if (masked) box->setInputFlag(engine::extension::EditBox::InputFlag::PASSWORD);
  box->setDelegate(this);
  box->setText(text);
  box->setPosition(fromCentre(60.f, offsetY));
  addChild(box, 4, tag);
  return box;
}

void LoginFormLayer::showTip(const std::string& text) {
  MessageLayer* box = MessageLayer::create();
  box->setMessage(text, nullptr, nullptr, nullptr);
  addChild(box);
}

const char* LoginFormLayer::checkPassword(const std::string& password) {
  // Both limits are inclusive: 3 and 20 bytes pass, 2 and 21 do not. Seven Chinese characters of
  // three bytes each make 21 and are refused.
  if (password.size() < kMinPasswordBytes) return "登录密码至少需要3个字符";
  if (password.size() > kMaxPasswordBytes) return "输入的登录密码太长";
  return nullptr;
}

void LoginFormLayer::onOk(engine::Ref* sender) {
  lobby::playEffect(lobby::kSoundOk);
  if (dynamic_cast<engine::MenuItemSprite*>(sender) == nullptr) return;
  MainScene* scene = lobbyScene();
  if (scene == nullptr) return;
  auto* firstBox = dynamic_cast<engine::extension::EditBox*>(getChildByTag(kFirstBoxTag));
  auto* passwordBox = dynamic_cast<engine::extension::EditBox*>(getChildByTag(kPasswordBoxTag));
  if (firstBox == nullptr || passwordBox == nullptr) return;  // not built yet
  const std::string first = firstBox->getText();
  const std::string password = passwordBox->getText();
  if (const char* tip = checkInput(first, password)) {
    showTip(tip);
    return;
  }
  // Saves the text as typed, not loginName's result. The phone form would otherwise refill its box
  // with the prefixed name, 17 bytes instead of 11, and refuse it at the next OK.
  DataManager::setInputUsername(first);
  // Protected storage only; a store that cannot keep it has said so, and the login goes on.
  (void)DataManager::setInputPassword(password);
  scene->setUsername(loginName(first));
  scene->setPassword(password);
  scene->setLoginForm(m_oLook.loginForm);
  // Goes last: the name, password and form kind must be in the scene before the loading screen
  // starts the login.
  scene->enterLayer(MainScene::kScreenLoading);
}

void LoginFormLayer::onBack(engine::Ref*) {
  lobby::playEffect(lobby::kSoundBack);
  // Leaves without saving, so text typed since the last accepted OK is not remembered.
  if (MainScene* scene = lobbyScene()) scene->backLayer(MainScene::kScreenStart);
}
