// The shared panel pieces.
#include "lobby/LobbyFrame.h"

#include "core/DataManager.h"
#include "core/GameConfig.h"
#include "core/MainScene.h"
#include "core/VisibleRect.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/extension/EditBox.h"
#include "engine/extension/TableView.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"

namespace lobbyframe {

namespace {

// An empty name stands for a state without a picture of its own and gives null, so callers of
// createButton can pass "" for the pressed or disabled frame without looking up an empty frame
// name.
engine::Sprite* frameSprite(const std::string& name) {
  return name.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(name);
}

}  // namespace

// Width and height get separate factors, so the picture fills the visible area whatever its
// proportions. Call it before addTabStrip, which reads the returned sprite's position.
engine::Sprite* addBackground(engine::Node* screen, int z) {
  engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("table_bk.png");
  const engine::Size visible = VisibleRect::getVisibleSize();
  scaleTo(background, visible.width, visible.height);
  background->setPosition(VisibleRect::center());
  screen->addChild(background, z);
  return background;
}

engine::Sprite* addTabStrip(engine::Node* screen, const engine::Sprite* background, int z) {
  engine::Sprite* strip = engine::Sprite::createWithSpriteFrameName("tab_bk.png");
  // Only x is stretched, so the strip keeps the picture's own height on screen. With a visible
  // width of 1280 and a margin of 40 it becomes 1200 wide.
  scaleXTo(strip, VisibleRect::getVisibleSize().width - 2.f * DataManager::getTableInner());
  // Positions are relative to the parent, so the strip lands correctly only when `background`
  // hangs on the same `screen`.
  strip->setPosition(background->getPosition() - engine::Vec2(0.f, kTabStripDrop));
  screen->addChild(strip, z);
  return strip;
}

engine::Menu* addMenu(engine::Node* screen, int z) {
  engine::Menu* menu = engine::Menu::create();
  // At zero the menu's coordinates coincide with those of `screen`, which the button makers count
  // on when they place items by VisibleRect corners.
  menu->setPosition(engine::Vec2::ZERO);
  screen->addChild(menu, z);
  return menu;
}

engine::Menu* addBackMenu(engine::Node* screen, int callerId) {
  engine::Menu* menu = addMenu(screen, 3);
  // The parent is looked up at the tap, not here, so the menu may be built before the screen is
  // added to the lobby. The sound comes first and plays even when no lobby is found.
  menu->addChild(createBackButton([screen, callerId](engine::Ref*) {
    playCancel();
    if (MainScene* lobby = lobbyOf(screen)) lobby->backLayer(callerId);
  }));
  return menu;
}

engine::extension::TableView* addPanelTable(engine::Node* screen, const engine::Sprite* strip,
                                            engine::extension::TableViewDataSource* source,
                                            engine::extension::TableViewDelegate* delegate,
                                            const engine::Vec2& origin, int& width, int& height) {
  // Both sizes are cut, not rounded: 1280 visible with margins of 40.2 gives 1189.6, stored as
  // 1189. They are written before the table exists, so a source that reads the same variables
  // finds them set when reloadData runs.
  width = static_cast<int>(VisibleRect::getVisibleSize().width -
                           2.f * DataManager::getTableInner() - 10.f);
  height = static_cast<int>(strip->getContentSize().height - 20.f);
  engine::extension::TableView* table = engine::extension::TableView::create(
      source, engine::Size(static_cast<float>(width), static_cast<float>(height)));
  table->setDirection(engine::extension::ScrollView::Direction::VERTICAL);
  table->setDelegate(delegate);
  table->setAnchorPoint(engine::Vec2::ZERO);
  table->setPosition(origin);
  screen->addChild(table, 12);
  // Loading comes last, when size, direction, delegate and parent are all in place. The source
  // must be ready to answer by the time this function is called.
  table->reloadData();
  return table;
}

void scaleTo(engine::Sprite* sprite, float width, float height) {
  const engine::Size size = sprite->getContentSize();
  // The factors come from the unscaled size, so calling again with another target replaces the
  // scale instead of compounding it: 640 x 360 to 1280 x 720 gives 2 and 2. An empty picture would
  // divide by zero.
  if (size.width > 0.f && size.height > 0.f)
    sprite->setScale(width / size.width, height / size.height);
}

void scaleXTo(engine::Sprite* sprite, float width) {
  const float own = sprite->getContentSize().width;
  if (own > 0.f) sprite->setScaleX(width / own);
}

engine::MenuItemSprite* createBackButton(const engine::MenuItem::Callback& action) {
  engine::MenuItemSprite* back = createButton("btn_t_back.png", "btn_t_back_hover.png", "", action);
  const engine::Vec2 corner = VisibleRect::leftTop();
  // With the visible left edge at 0, a margin of 40 and a button 100 wide, x is 90, which puts the
  // left edge of a centre-anchored button right on the margin.
  back->setPosition(
      engine::Vec2(corner.x + DataManager::getTableInner() + back->getContentSize().width / 2.f,
                   corner.y - kBackButtonDrop));
  back->setName("back");
  return back;
}

engine::MenuItemSprite* createTabButton(int index, bool current, const std::string& titleFrame,
                                        const engine::MenuItem::Callback& action) {
  // The current tab names "tab.png" for its disabled state too, so disabling it below stops taps
  // without changing its look.
  engine::MenuItemSprite* button = current ? createButton("tab.png", "", "tab.png", action)
                                           : createButton("tabs.png", "tab.png", "", action);
  if (current) button->setEnabled(false);
  const engine::Vec2 corner = VisibleRect::rightTop();
  // `index` is not checked and must lie within kTabOffsets. The offsets count leftwards from the
  // right edge: with that edge at 1280, index 1 sits at x 680.
  button->setPosition(engine::Vec2(corner.x - kTabOffsets[index], corner.y - kTabDrop));
  engine::Sprite* title = engine::Sprite::createWithSpriteFrameName(titleFrame);
  const engine::Size size = button->getContentSize();
  // The title becomes the button's child, so its position is in the button's own space, where half
  // the size is the centre.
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
  // The hint uses the typed text's font and size, so the two look alike in the box.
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
  // Looks one level up only. A screen without a parent gives null as well, since a dynamic_cast of
  // null is null.
  return dynamic_cast<MainScene*>(screen->getParent());
}

MainScene* lobbyAbove(const engine::Node* node) {
  // Climbs until the first match or the root, so it also serves nodes nested inside a screen,
  // where lobbyOf would find the screen and return null.
  for (engine::Node* up = node->getParent(); up != nullptr; up = up->getParent()) {
    if (auto* lobby = dynamic_cast<MainScene*>(up)) return lobby;
  }
  return nullptr;
}

}  // namespace lobbyframe
