/*
 * Runs a one-button dialog from creation to its own removal. The background arrives on entering
 * the stage, while text and button come from setMessage, without which the box has no way to
 * close. Pressing OK empties the stored target, removes the box and then runs the callback.
 */
#include "core/MessageLayer.h"

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/menu/Menu.h"

MessageLayer* MessageLayer::create() {
  auto* layer = new MessageLayer();
  return engine::autoreleaseIfInitialised(layer, layer->init());
}

bool MessageLayer::init() {
  if (!engine::Layer::init()) return false;
  setLocalZOrder(kZOrder);
  setTag(kTag);
  return true;
}

void MessageLayer::onEnter() {
  engine::Layer::onEnter();
  dialog::addBackground(this);
}

void MessageLayer::cleanup() {
  m_oTarget = DialogTarget();
  engine::Layer::cleanup();
}

void MessageLayer::setMessage(const std::string& text, engine::Ref* target, SEL_CallFuncND ok,
                              void* data) {
  m_oTarget.set(target, ok, data, nullptr);
  dialog::addMessage(this, text);
  engine::MenuItemSprite* button = dialog::createButton(
      "btn_ok.png", "btn_ok_hover.png", [this](engine::Ref* sender) { okCallback(sender); });
  button->setPosition(dialog::fromCentre(0.f, -20.f));
  button->setName(kOkButtonName);
  // A repeated setMessage drops the old menu first, so two OK buttons never overlap.
  if (m_pMenu != nullptr) m_pMenu->removeFromParentAndCleanup(true);
  m_pMenu = engine::Menu::create(button);
  m_pMenu->setPosition(engine::Vec2::ZERO);
  addChild(m_pMenu, 3);
}

bool MessageLayer::ccTouchBegan0(engine::Touch*, engine::Event*) {
  return true;
}
void MessageLayer::ccTouchMoved0(engine::Touch*, engine::Event*) {}
void MessageLayer::ccTouchEnded0(engine::Touch*, engine::Event*) {}
void MessageLayer::ccTouchCancelled0(engine::Touch*, engine::Event*) {}

void MessageLayer::okCallback(engine::Ref*) {
  engine::SimpleAudioEngine::getInstance()->playEffect("SpecOk.mp3");
  // Taken out before the removal, because cleanup resets m_oTarget and the callback would be lost
  // with it. The local copy also outlives the box.
  const DialogTarget callback = m_oTarget.take();
  // The parent may hold the last reference; the box is not touched after this line.
  removeFromParentAndCleanup(true);
  callback.runWithData();
}
