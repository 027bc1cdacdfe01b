/*
 * Builds the login choice when the layer enters its scene and turns a button tap into a screen
 * change on the lobby scene. Buttons are laid out in onEnter, and their callbacks lead to the
 * handlers below, which reach the scene through pressAndGetScene. The layer keeps no login state
 * of its own: credentials and login form are written into the parent scene before enterLayer opens
 * the next screen. With any other kind of parent a tap only makes its sound.
 */
#include "core/StartLayer.h"

#include <string>

#include "core/DataManager.h"
#include "core/DialogSupport.h"
#include "core/FunctionFactory.h"
#include "core/MainScene.h"
#include "core/MessageLayer.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Sprite.h"

namespace {

constexpr float kLogoScale = 1.35f;
constexpr float kButtonScale = 1.15f;
constexpr float kButtonRowY = -200.f;

}  // namespace

StartLayer* StartLayer::create() {
  auto* layer = new StartLayer();
  return engine::autoreleaseIfInitialised(layer, layer->init());
}

bool StartLayer::init() {
  if (!engine::Layer::init()) return false;
  setLocalZOrder(kZOrder);
  setTag(kTag);
  return true;
}

// The message is looked up here and not in init, because create() runs before the layer has a
// parent to ask.
void StartLayer::onEnter() {
  engine::Layer::onEnter();
  auto* scene = dynamic_cast<MainScene*>(getParent());
  if (scene != nullptr && !scene->getMessage().empty()) {
    MessageLayer* box = MessageLayer::create();
    box->setMessage(scene->getMessage(), nullptr, nullptr, nullptr);
    addChild(box);
  }

  engine::Sprite* logo = engine::Sprite::createWithSpriteFrameName("logo.png");
  logo->setScale(kLogoScale);
  logo->setPosition(dialog::fromCentre(0.f, 60.f));
  addChild(logo, 0);

  engine::Menu* menu = engine::Menu::create();
  // With the menu at the origin, the points from dialog::fromCentre mean the same for its buttons
  // as for the logo.
  menu->setPosition(engine::Vec2::ZERO);
  const auto addButton = [menu](const char* name, const char* normal, const char* pressed,
                                float offsetX, const engine::MenuItem::Callback& action) {
    engine::MenuItemSprite* button = dialog::createButton(normal, pressed, action);
    button->setName(name);
    button->setScale(kButtonScale);
    button->setPosition(dialog::fromCentre(offsetX, kButtonRowY));
    menu->addChild(button);
  };
  addButton(kGuestButtonName, "btn_kuaijiedenglu.png", "btn_kuaijiedenglu_s.png", -350.f,
            [this](engine::Ref* sender) { onGuestLogin(sender); });
  // Any reply but the exact text "true" leaves the button out; the middle slot then stays empty,
  // with the others still at -350 and 350.
  if (fn::FunctionFactory::getInstance()->invoke("weixin", "checkInstalled") == "true") {
    addButton(kWeixinButtonName, "btn_wxlogin_normal.png", "btn_wxlogin_selected.png", 0.f,
              [this](engine::Ref* sender) { onWeixinLogin(sender); });
  }
  addButton(kAccountButtonName, "btn_putongdenglu.png", "btn_putongdenglu_s.png", 350.f,
            [this](engine::Ref* sender) { onAccountLogin(sender); });
  addChild(menu, 1);
}

MainScene* StartLayer::pressAndGetScene() {
  engine::SimpleAudioEngine::getInstance()->playEffect("SpecOk.mp3");
  return dynamic_cast<MainScene*>(getParent());
}

void StartLayer::onGuestLogin(engine::Ref*) {
  MainScene* scene = pressAndGetScene();
  if (scene == nullptr) return;
  // enterLayer comes last, so the stored credentials and the login form are already in the scene
  // when the loading screen opens.
  scene->setUsername(DataManager::getStoredUsername());
  scene->setPassword(DataManager::getStoredPassword());
  scene->setLoginForm(MainScene::kLoginFormGuest);
  scene->enterLayer(MainScene::kScreenLoading);
}

void StartLayer::onWeixinLogin(engine::Ref*) {
  MainScene* scene = pressAndGetScene();
  if (scene == nullptr) return;
  scene->setLoginForm(MainScene::kLoginFormWeixin);
  scene->enterLayer(MainScene::kScreenWeixinLogin);
}

void StartLayer::onAccountLogin(engine::Ref*) {
  if (MainScene* scene = pressAndGetScene()) scene->enterLayer(MainScene::kScreenAccountForm);
}

void StartLayer::onMobileLogin(engine::Ref*) {
  if (MainScene* scene = pressAndGetScene()) scene->enterLayer(MainScene::kScreenPhoneForm);
}
