// The stand-in lobby screens.
#include "lobby/PlaceholderLayer.h"

#include "core/ConfirmLayer.h"
#include "core/DataManager.h"
#include "core/DialogSupport.h"
#include "core/GameConfig.h"
#include "core/MainScene.h"
#include "core/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/extension/EditBox.h"
#include "engine/label/Label.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/sprites/Scale9Sprite.h"

namespace {

// Builds a simple screen from a spec: a title, a row of text buttons and, for a login form, two
// edit boxes with an error tip. Taps and calls by name both end in press, which finds the button
// and passes it to run. There the action is carried out on the MainScene that must be the direct
// parent; without it nothing happens. A login stores its input in DataManager and the scene before
// the loading screen opens.
constexpr float kTitleFontSize = 40.f;
constexpr float kButtonFontSize = 32.f;
constexpr float kButtonRowY = 120.f;  // above the visible bottom
const engine::Size kBoxSize{400.f, 60.f};
const engine::Color3B kTextColour{135, 63, 15};

engine::Label* label(const std::string& text, float size) {
  engine::Label* shown = engine::Label::createWithTTF(text, GameConfig::g_sFontChinese, size);
  shown->setColor(kTextColour);
  return shown;
}

engine::extension::EditBox* box(const char* name, float offsetY, bool password) {
  engine::extension::EditBox* field =
      engine::extension::EditBox::create(kBoxSize, engine::Scale9Sprite::create());
  // The same text serves as node name and placeholder. startLogin finds the box again by this name
  // among the layer's direct children.
  field->setName(name);
  field->setPlaceHolder(name);
  if (password) field->setInputFlag(engine::extension::EditBox::InputFlag::PASSWORD);
  field->setPosition(dialog::fromCentre(0.f, offsetY));
  return field;
}

}  // namespace

PlaceholderLayer* PlaceholderLayer::create(const SSpec& spec, int callerId) {
  auto* layer = new PlaceholderLayer();
  return engine::autoreleaseIfInitialised(layer, layer->initWithSpec(spec, callerId));
}

bool PlaceholderLayer::initWithSpec(const SSpec& spec, int callerId) {
  if (!engine::Layer::init()) return false;
  m_sClassName = spec.className;
  m_iScreenId = spec.screenId;
  m_iCallerId = callerId;
  m_iLoginForm = spec.loginForm;
  // This copies the buttons but not the characters their name pointers refer to, so those texts
  // must outlive the layer. The spec itself may be temporary.
  m_vButtons = spec.buttons;
  setName(m_sClassName);
  setLocalZOrder(kZOrder);
  setTag(spec.tag);
  return true;
}

void PlaceholderLayer::onEnter() {
  engine::Layer::onEnter();
  // Content is built on the first entry only. Later entries keep it, including the text in the
  // edit boxes and the visibility chosen for the tip.
  if (m_bBuilt) return;
  m_bBuilt = true;
  engine::Label* title = label(m_sClassName, kTitleFontSize);
  title->setPosition(dialog::fromCentre(0.f, 250.f));
  addChild(title, 1);

  const engine::Rect visible = VisibleRect::getVisibleRect();
  engine::Menu* menu = engine::Menu::create();
  // With the menu at the origin, button positions can be given in the layer's own coordinates.
  menu->setPosition(engine::Vec2::ZERO);
  // One more gap than buttons spaces them evenly: width 1200 and 3 buttons give a step of 300 and
  // positions 300, 600 and 900. With no buttons the divisor is still 1.
  const float step = visible.size.width / static_cast<float>(m_vButtons.size() + 1);
  for (std::size_t i = 0; i < m_vButtons.size(); ++i) {
    // The callback keeps its own copy of the name, since it runs long after this loop has ended.
    const std::string name = m_vButtons[i].name;
    engine::MenuItemLabel* button = engine::MenuItemLabel::create(
        label(name, kButtonFontSize), [this, name](engine::Ref*) { press(name); });
    button->setName(name);
    button->setPosition(engine::Vec2(visible.origin.x + step * static_cast<float>(i + 1),
                                     visible.origin.y + kButtonRowY));
    menu->addChild(button);
  }
  addChild(menu, 2);

  if (m_iLoginForm == 0) return;
  addChild(box(kAccountBoxName, 80.f, false), 2);
  addChild(box(kPasswordBoxName, 0.f, true), 2);
  engine::Label* tip = label("账号或密码错误", kButtonFontSize);
  tip->setName(kErrorTipName);
  tip->setPosition(dialog::fromCentre(0.f, -80.f));
  MainScene* lobby = scene();
  // Without a lobby scene as parent the tip stays hidden.
  tip->setVisible(lobby != nullptr && lobby->isLoginError());
  addChild(tip, 2);
}

MainScene* PlaceholderLayer::scene() const {
  return dynamic_cast<MainScene*>(getParent());
}

bool PlaceholderLayer::press(const std::string& name) {
  // The first button with the name wins if there are duplicates. The result true means that a
  // button was found, even if run had no lobby to act on. Returning right after run keeps the loop
  // from reading the button list once an action has changed screens.
  for (const SButton& button : m_vButtons) {
    if (name == button.name) {
      run(button);
      return true;
    }
  }
  return false;
}

void PlaceholderLayer::run(const SButton& button) {
  MainScene* lobby = scene();
  if (lobby == nullptr) return;
  engine::log("%s: %s", m_sClassName.c_str(), button.name);
  switch (button.action) {
    case EAction::kBackTo:
      lobby->backLayer(button.screen);
      break;
    case EAction::kBackToCaller:
      lobby->backLayer(m_iCallerId);
      break;
    case EAction::kOpen:
      // Opening a screen and making it current are two steps here: the layer that enterLayer
      // returns is passed on to setCurrentLayer.
      lobby->setCurrentLayer(lobby->enterLayer(button.screen));
      break;
    case EAction::kLogout:
      confirmLogout(*lobby);
      break;
    case EAction::kLogin:
      startLogin(*lobby);
      break;
  }
}

void PlaceholderLayer::confirmLogout(MainScene& lobby) {
  ConfirmLayer* confirm = ConfirmLayer::create(kConfirmLogout);
  const bool guest = DataManager::sharedDataManager()->isGuestUser();
  // The target of the yes callback is the lobby, and the dialog becomes the lobby's child, so
  // neither hangs on this layer.
  confirm->setMessage(guest ? kLogoutGuestText : kLogoutText, &lobby,
                      static_cast<SEL_CallFuncND>(&MainScene::doLogout), nullptr, nullptr);
  lobby.addChild(confirm);
}

void PlaceholderLayer::startLogin(MainScene& lobby) {
  auto* account = getChildByName<engine::extension::EditBox*>(kAccountBoxName);
  auto* password = getChildByName<engine::extension::EditBox*>(kPasswordBoxName);
  if (account == nullptr || password == nullptr) return;  // not on the stage yet
  // DataManager gets the account as typed, while the lobby's username carries the prefix on the
  // phone form: typing 138 stores "138" here and "手机138" there. All values must be in place before
  // enterLayer opens the loading screen.
  DataManager::setInputUsername(account->getText());
  DataManager::setInputPassword(password->getText());
  const bool phone = m_iLoginForm == MainScene::kLoginFormPhone;
  lobby.setUsername(phone ? kPhonePrefix + account->getText() : account->getText());
  lobby.setPassword(password->getText());
  lobby.setLoginForm(m_iLoginForm);
  lobby.enterLayer(MainScene::kScreenLoading);
}
