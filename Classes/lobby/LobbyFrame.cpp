// The shared panel pieces.
#include "lobby/LobbyFrame.h"

#include "core/DataManager.h"
#include "core/GameConfig.h"
#include "core/MainScene.h"
#include "core/VisibleRect.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/extension/EditBox.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"

namespace lobbyframe {

namespace {

engine::Sprite* frameSprite(const std::string& name) {
  return name.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(name);
}

}  // namespace

engine::Sprite* addBackground(engine::Node* screen, int z) {
  engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("table_bk.png");
  const engine::Size picture = background->getContentSize();
  const engine::Size visible = VisibleRect::getVisibleSize();
  // A missing frame is an empty picture: nothing to scale, and no division by zero.
  if (picture.width > 0.f && picture.height > 0.f)
    background->setScale(visible.width / picture.width, visible.height / picture.height);
  background->setPosition(VisibleRect::center());
  screen->addChild(background, z);
  return background;
}

engine::Sprite* addTabStrip(engine::Node* screen, const engine::Sprite* background, int z) {
  engine::Sprite* strip = engine::Sprite::createWithSpriteFrameName("tab_bk.png");
  const float width = strip->getContentSize().width;
  const float wanted = VisibleRect::getVisibleSize().width - 2.f * DataManager::getTableInner();
  if (width > 0.f) strip->setScaleX(wanted / width);
  strip->setPosition(background->getPosition() - engine::Vec2(0.f, kTabStripDrop));
  screen->addChild(strip, z);
  return strip;
}

engine::Menu* addMenu(engine::Node* screen, int z) {
  engine::Menu* menu = engine::Menu::create();
  menu->setPosition(engine::Vec2::ZERO);
  screen->addChild(menu, z);
  return menu;
}

engine::MenuItemSprite* createBackButton(const engine::MenuItem::Callback& action) {
  engine::MenuItemSprite* back = createButton("btn_t_back.png", "btn_t_back_hover.png", "", action);
  const engine::Vec2 corner = VisibleRect::leftTop();
  back->setPosition(
      engine::Vec2(corner.x + DataManager::getTableInner() + back->getContentSize().width / 2.f,
                   corner.y - kBackButtonDrop));
  back->setName("back");
  return back;
}

engine::MenuItemSprite* createTabButton(int index, bool current, const std::string& titleFrame,
                                        const engine::MenuItem::Callback& action) {
  engine::MenuItemSprite* button = current ? createButton("tab.png", "", "tab.png", action)
                                           : createButton("tabs.png", "tab.png", "", action);
  if (current) button->setEnabled(false);
  const engine::Vec2 corner = VisibleRect::rightTop();
  button->setPosition(engine::Vec2(corner.x - kTabOffsets[index], corner.y - kTabDrop));
  engine::Sprite* title = engine::Sprite::createWithSpriteFrameName(titleFrame);
  const engine::Size size = button->getContentSize();
  title->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
  button->addChild(title, 1);
  button->setName("tab" + std::to_string(index));
  return button;
}

engine::MenuItemSprite* createButton(const std::string& normalFrame,
                                     const std::string& pressedFrame,
                                     const std::string& disabledFrame,
                                     const engine::MenuItem::Callback& action) {
  return engine::MenuItemSprite::create(frameSprite(normalFrame), frameSprite(pressedFrame),
                                        frameSprite(disabledFrame), action);
}

engine::Label* createLabel(const std::string& text, float size, const engine::Color3B& colour) {
  engine::Label* label = engine::Label::createWithTTF(text, GameConfig::g_sFontChinese, size);
  label->setColor(colour);
  return label;
}

engine::Label* createBoxLabel(const std::string& text, float size, const engine::Size& box,
                              const engine::Color3B& colour) {
  engine::Label* label =
      engine::Label::createWithTTF(text, GameConfig::g_sFontChinese, size, box,
                                   engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
  label->setColor(colour);
  return label;
}

engine::extension::EditBox* createEditBox(const engine::Size& size, const engine::Rect& capInsets,
                                          float fontSize, int maxLength,
                                          engine::extension::EditBoxDelegate* delegate) {
  engine::extension::EditBox* box = engine::extension::EditBox::create(
      size, engine::Scale9Sprite::createWithSpriteFrameName("editbox_bk.png", capInsets));
  box->setFont(GameConfig::g_sFontChinese, fontSize);
  box->setPlaceholderFont(GameConfig::g_sFontChinese, fontSize);
  box->setMaxLength(maxLength);
  box->setDelegate(delegate);
  return box;
}

void playOk() {
  engine::SimpleAudioEngine::getInstance()->playEffect("SpecOk.mp3");
}

void playCancel() {
  engine::SimpleAudioEngine::getInstance()->playEffect("SpecCancelOrReturn.mp3");
}

MainScene* lobbyOf(const engine::Node* screen) {
  return dynamic_cast<MainScene*>(screen->getParent());
}

MainScene* lobbyAbove(const engine::Node* node) {
  for (engine::Node* up = node->getParent(); up != nullptr; up = up->getParent()) {
    if (auto* lobby = dynamic_cast<MainScene*>(up)) return lobby;
  }
  return nullptr;
}

}  // namespace lobbyframe
