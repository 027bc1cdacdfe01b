/*
 * Shows the settings popup: two volume sliders, a shake toggle and a logout button. The controls
 * start from the values in DataManager and write each change straight back, the volumes to the
 * audio engine as well, so there is no separate saving step. Logging out is only requested here: a
 * confirmation is put on the lobby scene with that scene's doLogout as its action. The content is
 * built on the first entering and kept for later ones.
 */
#include "lobby/ConfigLayer.h"

#include "core/ConfirmLayer.h"
#include "core/DataManager.h"
#include "core/MainScene.h"
#include "core/VisibleRect.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/extension/ControlSlider.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Sprite.h"
#include "lobby/LobbyWidgets.h"
#include "zvk/ZVKDirector.h"

namespace {

constexpr float kCaptionX = -240.f;  // from the centre
constexpr float kControlX = 40.f;
constexpr float kMusicY = 158.f;
constexpr float kEffectY = 52.f;
// The rows sit between the dividers drawn at 110, 0 and -110: music at 158 above the first,
// effects at 52 between the first two, shake and logout at -52 between the last two.
constexpr float kShakeY = -52.f;
constexpr float kToggleX = -113.f;
constexpr float kLogoutCaptionX = 60.f;
constexpr float kLogoutGap = 10.f;
constexpr int kItemZOrder = 2;
// popup -> toolbar -> screen -> lobby scene
constexpr int kLevelsToLobby = 3;

engine::Vec2 fromCentre(float x, float y) {
  const engine::Vec2 centre = VisibleRect::center();
  return engine::Vec2(centre.x + x, centre.y + y);
}

}  // namespace

ConfigLayer* ConfigLayer::create() {
  auto* layer = new ConfigLayer();
  return engine::autoreleaseIfInitialised(layer, layer->init());
}

void ConfigLayer::onEnter() {
  BaseTouchLayer::onEnter();
  if (m_bBuilt) return;
  m_bBuilt = true;
  engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("table_bk.png");
  background->setPosition(VisibleRect::center());
  addChild(background, 1);
  // Read after the background is placed, since the box depends on its position; the modal mode and
  // the kept area share it.
  const engine::Rect box = background->getBoundingBox();
  zvk::ZVKDirector::endableDialogMode(this, box, true);
  keptRects.push_back(box);

  for (float y : {110.f, 0.f, -110.f}) {
    engine::Sprite* divider = engine::Sprite::createWithSpriteFrameName("line_h.png");
    divider->setPosition(fromCentre(0.f, y));
    addChild(divider, kItemZOrder);
  }
  m_pMenu = engine::Menu::create();
  // With the menu at the origin, its items use the layer's own coordinates, so fromCentre places
  // them in line with the captions, which are not in the menu.
  m_pMenu->setPosition(engine::Vec2::ZERO);

  DataManager* data = DataManager::sharedDataManager();
  // Returns the sprite because the logout button is positioned from its caption's place and width.
  const auto caption = [this](const char* frame, float x, float y) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(fromCentre(x, y));
    addChild(sprite, kItemZOrder);
    return sprite;
  };
  caption("l_music.png", kCaptionX, kMusicY);
  m_pMusicSlider = addSlider(kMusicY, data->getMusicVolumn(), &ConfigLayer::onMusicChanged);
  caption("l_effect.png", kCaptionX, kEffectY);
  m_pEffectSlider = addSlider(kEffectY, data->getEffectVolumn(), &ConfigLayer::onEffectsChanged);

  caption("l_shake.png", kCaptionX, kShakeY);
  engine::MenuItemSprite* off =
      lobby::createImageItem("btn_shake_off.png", "btn_shake_off.png", nullptr);
  engine::MenuItemSprite* on =
      lobby::createImageItem("btn_shake_on.png", "btn_shake_on.png", nullptr);
  // The two images have no callbacks of their own; the toggle reports the tap. Their order fixes
  // the meaning of the index, 0 for off and 1 for on, which both the line below and onShakeToggled
  // rely on.
  engine::MenuItemToggle* shake = engine::MenuItemToggle::createWithCallback(
      [this](engine::Ref* sender) { onShakeToggled(sender); }, {off, on});
  shake->setSelectedIndex(data->getShake() ? 1 : 0);
  shake->setPosition(fromCentre(kToggleX, kShakeY));
  m_pMenu->addChild(shake);

  engine::Sprite* logoutCaption = caption("l_logout.png", kLogoutCaptionX, kShakeY);
  engine::MenuItemSprite* logout = lobby::createImageItem(
      "btn_logout.png", "btn_logout_hover.png", [this](engine::Ref* sender) { onLogout(sender); });
  // Centres are half a width from the edges, so adding both halves and the gap leaves 10 points
  // between caption and button. With a caption 80 wide and a button 120 wide, the button's centre
  // lies 40 + 60 + 10 = 110 to the right of the caption's.
  logout->setPosition(engine::Vec2(logoutCaption->getPosition().x +
                                       logoutCaption->getContentSize().width / 2.f +
                                       logout->getContentSize().width / 2.f + kLogoutGap,
                                   logoutCaption->getPosition().y));
  m_pMenu->addChild(logout);
  addChild(m_pMenu, kItemZOrder);
}

// Both sliders share this code and differ only in row, starting value and the member function that
// takes the new volume.
engine::extension::ControlSlider* ConfigLayer::addSlider(float y, float value,
                                                         void (ConfigLayer::*changed)(float)) {
  engine::extension::ControlSlider* slider = engine::extension::ControlSlider::create(
      engine::Sprite::createWithSpriteFrameName("slider_outer.png"),
      engine::Sprite::createWithSpriteFrameName("slider_inner.png"),
      engine::Sprite::createWithSpriteFrameName("slider_thumb.png"));
  // The range comes before the value, so that a stored 0.5 puts the thumb halfway between 0 and 1.
  slider->setMinimumValue(0.f);
  slider->setMaximumValue(1.f);
  slider->setValue(value);  // before the handler: opening the popup changes no setting
  slider->setPosition(fromCentre(kControlX, y));
  slider->addTargetWithActionForControlEvents(
      this,
      [this, changed](engine::Ref* sender, engine::extension::Control::EventType) {
        // The event hands over a general Ref; a sender that is not a slider gives null here and
        // the change is ignored.
        if (auto* moved = dynamic_cast<engine::extension::ControlSlider*>(sender))
          (this->*changed)(moved->getValue());
      },
      engine::extension::Control::EventType::VALUE_CHANGED);
  addChild(slider, kItemZOrder);
  return slider;
}

void ConfigLayer::onMusicChanged(float volume) {
  // Storing and applying are separate steps: the stored value sets the slider when the popup is
  // next built, while the audio engine call changes what is heard now.
  DataManager::sharedDataManager()->setMusicVolumn(volume);
  engine::SimpleAudioEngine::getInstance()->setBackgroundMusicVolume(volume);
}

void ConfigLayer::onEffectsChanged(float volume) {
  DataManager::sharedDataManager()->setEffectVolumn(volume);
  engine::SimpleAudioEngine::getInstance()->setEffectsVolume(volume);
}

void ConfigLayer::onShakeToggled(engine::Ref* sender) {
  // Any index but 0 counts as on, matching the {off, on} order in onEnter.
  if (auto* toggle = dynamic_cast<engine::MenuItemToggle*>(sender))
    DataManager::sharedDataManager()->setShake(toggle->getSelectedIndex() != 0);
}

void ConfigLayer::onLogout(engine::Ref*) {
  ConfirmLayer* confirm = ConfirmLayer::create(kConfirmLogout);
  // The scene is found by counting parents, so the constant must follow if the popup is ever
  // attached at another depth.
  MainScene* scene = lobby::lobbySceneAbove(this, kLevelsToLobby);
  if (scene == nullptr) return;  // the dialog is dropped unshown
  const bool guest = DataManager::sharedDataManager()->isGuestUser();
  // Guests get a different question, but the action is the same for both. It is handed over, not
  // run, and this popup stays open beneath the dialog.
  confirm->setMessage(guest ? kLogoutGuestText : kLogoutText, scene,
                      static_cast<SEL_CallFuncND>(&MainScene::doLogout), nullptr, nullptr);
  scene->addChild(confirm);
}
