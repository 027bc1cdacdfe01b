/*
 * Keeps a dialog's callbacks together with a counted reference to their target, and builds the
 * background, message and buttons dialogs show. A holder is filled by set(), emptied into a local
 * one by take(), and run from there, so the callback and its target outlast a dialog that removes
 * itself. Moving, replacing and destroying a holder share clear(), which drops the old reference.
 */
#include "core/DialogSupport.h"

#include <utility>

#include "core/GameConfig.h"
#include "core/VisibleRect.h"
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/label/Label.h"
#include "engine/sprites/Sprite.h"

namespace {

constexpr float kMessageFontSize = 32.f;
const engine::Size kMessageBox{580.f, 140.f};
const engine::Color3B kMessageColour{84, 41, 13};

}  // namespace

DialogTarget::DialogTarget(DialogTarget&& other) noexcept { *this = std::move(other); }

DialogTarget& DialogTarget::operator=(DialogTarget&& other) noexcept {
  // Without this test a self-move would clear the holder first and then move nothing back into it.
  if (this != &other) {
    clear();
    m_pTarget = std::exchange(other.m_pTarget, nullptr);
    m_pWithData = std::exchange(other.m_pWithData, nullptr);
    m_pData = std::exchange(other.m_pData, nullptr);
    m_pWithoutData = std::exchange(other.m_pWithoutData, nullptr);
  }
  return *this;
}

DialogTarget::~DialogTarget() { clear(); }

void DialogTarget::set(engine::Ref* target, SEL_CallFuncND withData, void* data, SEL_CallFunc withoutData) {
  // Held before the old one goes: the same target may be set again.
  engine::RefPtr<engine::Ref> held(target);
  clear();
  m_pTarget = std::move(held);
  m_pWithData = withData;
  m_pData = data;
  m_pWithoutData = withoutData;
}

// Goes through the move constructor, which nulls this holder's fields, so a second take() yields a
// holder whose run calls do nothing.
DialogTarget DialogTarget::take() { return std::move(*this); }

void DialogTarget::runWithData() const {
  // The call goes through a plain Ref pointer, so the target must really be of the class the
  // callback was taken from.
  if (m_pTarget != nullptr && m_pWithData != nullptr) (m_pTarget.get()->*m_pWithData)(nullptr, m_pData);
}

void DialogTarget::runWithoutData() const {
  if (m_pTarget != nullptr && m_pWithoutData != nullptr) (m_pTarget.get()->*m_pWithoutData)();
}

void DialogTarget::clear() {
  const engine::RefPtr<engine::Ref> target = std::exchange(m_pTarget, nullptr);  // let go last
  m_pWithData = nullptr;
  m_pData = nullptr;
  m_pWithoutData = nullptr;
}

namespace dialog {

// With the centre at (480, 320), offsets (0, 30) give (480, 350).
engine::Vec2 fromCentre(float offsetX, float offsetY) {
  const engine::Vec2 centre = VisibleRect::center();
  return {centre.x + offsetX, centre.y + offsetY};
}

void addBackground(engine::Node* dialog) {
  engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("message_bk.png");
  background->setPosition(fromCentre(0.f, 30.f));
  dialog->addChild(background, 1);
}

void addMessage(engine::Node* dialog, const std::string& text) {
  engine::Label* label = engine::Label::createWithTTF(text, GameConfig::g_sFontChinese, kMessageFontSize, kMessageBox,
                                                      engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
  label->setColor(kMessageColour);
  label->setPosition(fromCentre(0.f, 80.f));
  // Order 2 draws the text over the background, which is added at 1.
  dialog->addChild(label, 2);
}

engine::MenuItemSprite* createButton(const std::string& normalFrame, const std::string& pressedFrame,
                                     const engine::MenuItem::Callback& callback) {
  return engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(normalFrame),
                                        engine::Sprite::createWithSpriteFrameName(pressedFrame), callback);
}

}  // namespace dialog
