/*
 * Asks a yes/no question and runs the matching callback on a target object. setMessage stores the
 * target and builds the buttons; a press takes the target out, removes the dialog and then calls
 * back. Removal with cleanup empties the stored target, so that order must be kept.
 */
#include "core/ConfirmLayer.h"

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/menu/Menu.h"
#include "zvk/ZVKDirector.h"

namespace {

constexpr float kButtonOffsetX = 145.f;
constexpr float kButtonOffsetY = -20.f;
// Half of the full opacity of 255.
constexpr uint8_t kDimmedOpacity = 128;

struct YesArt {
  const char* normal;
  const char* pressed;
};

// The default branch serves kConfirmOk and also values outside the enum, so there is art for
// whatever kind is passed.
YesArt yesArtOf(ETypeConfirm kind) {
  switch (kind) {
    case kConfirmPay:
      return {"btn_pay.png", "btn_pay_hover.png"};
    case kConfirmLogout:
      return {"btn_blogout.png", "btn_blogout_hover.png"};
    case kConfirmQuit:
      return {"btn_bquit.png", "btn_bquit_hover.png"};
    default:
      return {"btn_ok.png", "btn_ok_hover.png"};
  }
}

/// Leaving (logout, quit) puts yes on the left, dimmed, so the safe answer is the bright one.
bool isLeavingKind(ETypeConfirm kind) {
  return kind == kConfirmLogout || kind == kConfirmQuit;
}

}  // namespace

ConfirmLayer* ConfirmLayer::create(ETypeConfirm kind) {
  auto* layer = new ConfirmLayer();
  return engine::autoreleaseIfInitialised(layer, layer->init(kind));
}

bool ConfirmLayer::init(ETypeConfirm kind) {
  if (!engine::Layer::init()) return false;
  m_eKind = kind;
  setLocalZOrder(kZOrder);
  setTag(kTag);
  return true;
}

void ConfirmLayer::onEnter() {
  engine::Layer::onEnter();
  dialog::addBackground(this);
  zvk::ZVKDirector::endableDialogMode(this, engine::Rect::ZERO, false);
}

void ConfirmLayer::cleanup() {
  // Assigning an empty target drops the retained reference before the base class cleans up.
  m_oTarget = DialogTarget();
  engine::Layer::cleanup();
}

void ConfirmLayer::setMessage(const std::string& text, engine::Ref* target, SEL_CallFuncND yes,
                              void* data, SEL_CallFunc no) {
  m_oTarget.set(target, yes, data, no);
  dialog::addMessage(this, text);
  const YesArt art = yesArtOf(m_eKind);
  engine::MenuItemSprite* yesButton = dialog::createButton(
      art.normal, art.pressed, [this](engine::Ref* sender) { yesCallback(sender); });
  engine::MenuItemSprite* noButton =
      dialog::createButton("btn_cancel.png", "btn_cancel_hover.png",
                           [this](engine::Ref* sender) { noCallback(sender); });
  yesButton->setName(kYesButtonName);
  noButton->setName(kNoButtonName);
  const bool leaving = isLeavingKind(m_eKind);
  // For logout and quit, yes sits at x -145 and no at +145 from the centre; for the other kinds
  // the sides are swapped. Both share y -20.
  yesButton->setPosition(
      dialog::fromCentre(leaving ? -kButtonOffsetX : kButtonOffsetX, kButtonOffsetY));
  noButton->setPosition(
      dialog::fromCentre(leaving ? kButtonOffsetX : -kButtonOffsetX, kButtonOffsetY));
  (leaving ? yesButton : noButton)->setOpacity(kDimmedOpacity);
  // A second setMessage call replaces the buttons; without this the old pair would stay underneath
  // and still take presses.
  if (m_pMenu != nullptr) m_pMenu->removeFromParentAndCleanup(true);
  m_pMenu = engine::Menu::create(yesButton, noButton);
  m_pMenu->setPosition(engine::Vec2::ZERO);
  addChild(m_pMenu, 3);
}

void ConfirmLayer::yesCallback(engine::Ref*) {
  // Held in a local because the removal below runs cleanup, which would otherwise clear the
  // callback before it could run.
  const DialogTarget callback = m_oTarget.take();
  // The parent may hold the last reference; the dialog is not touched after this line.
  removeFromParentAndCleanup(true);
  callback.runWithData();
}

void ConfirmLayer::noCallback(engine::Ref*) {
  engine::SimpleAudioEngine::getInstance()->playEffect("SpecCancelOrReturn.mp3");
  const DialogTarget callback = m_oTarget.take();
  removeFromParentAndCleanup(true);
  callback.runWithoutData();
}
