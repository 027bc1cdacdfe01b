/*
 * Shows a multiplier for a moment: the factory stores the number, and entering the stage places
 * the picture, adds the digits and starts two timers of equal length. One shrinks the digits, the
 * other, on the pop-up itself, ends in onDone, which takes it off its parent. The digits' tag
 * doubles as the sign that all this has begun.
 */
#include "table/BetSprite.h"

#include <string>

#include "core/VisibleRect.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/label/Label.h"
#include "table/TableArt.h"

namespace {

const engine::Vec2 kLabelAnchor{0.3f, 0.3f};
const engine::Vec2 kLabelPosition{40.f, 18.f};
constexpr float kStartScale = 2.5f;
constexpr float kEndScale = 1.3f;

}  // namespace

BetSprite* BetSprite::create(int multiplier) {
  if (!table_art::requireFrame("BetSprite", kFrame)) return nullptr;
  auto* sprite = table_art::adoptShowing(new BetSprite(), kFrame);
  sprite->m_iMultiplier = multiplier;
  return sprite;
}

void BetSprite::onEnter() {
  engine::Sprite::onEnter();
  const engine::Vec2 c = VisibleRect::center();
  setPosition(c.x - getContentSize().width, c.y);
  // A second entry only places the picture again; new digits would come with a second removal
  // timer.
  if (getChildByTag(kTagLabel) != nullptr) return;  // already under way
  engine::Label* digits =
      engine::Label::createWithCharMap(kDigitSheet, kDigitWidth, kDigitHeight, '0');
  digits->setString(std::to_string(m_iMultiplier));
  digits->setAnchorPoint(kLabelAnchor);
  digits->setPosition(kLabelPosition);
  digits->setScale(kStartScale);
  addChild(digits, 0, kTagLabel);
  digits->runAction(engine::ScaleTo::create(kShrinkSeconds, kEndScale));
  // The pop-up keeps the time itself, so that it is never removed from inside its child's action.
  runAction(engine::Sequence::create(engine::DelayTime::create(kShrinkSeconds),
                                     engine::CallFunc::create([this] { onDone(); }), nullptr));
}

void BetSprite::onDone() {
  removeFromParentAndCleanup(true);
}
