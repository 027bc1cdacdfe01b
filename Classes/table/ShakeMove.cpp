/*
 * Jitters a node around the position it had when the action started. Each update draws two fresh
 * random numbers, turns them into offsets between minus and plus the strength, scales them by the
 * elapsed fraction and writes an absolute position. The start position is taken in startWithTarget
 * and put back by stop, so any other movement of the target during the shake is overwritten.
 */
#include "table/ShakeMove.h"

#include <cstdlib>  // lrand48, the process generator the shake draws from

#include "engine/scene/Node.h"

namespace {

constexpr float kTwoToMinus31 = 1.f / 2147483648.f;

// A float in [0, 1): lrand48's 0..2^31 - 1 scaled by 2^-31.
float unitRandom() {
  return static_cast<float>(lrand48()) * kTwoToMinus31;
}

}  // namespace

ShakeMove* ShakeMove::createWithStrength(float duration, float strengthX, float strengthY) {
  auto* action = new ShakeMove();
  if (!action->initWithDuration(duration)) {
    delete action;
    return nullptr;
  }
  action->m_fStrengthX = strengthX;
  action->m_fStrengthY = strengthY;
  action->autorelease();
  return action;
}

ShakeMove* ShakeMove::create(float duration, float strength) {
  return createWithStrength(duration, strength, strength);
}

void ShakeMove::startWithTarget(engine::Node* target) {
  engine::ActionInterval::startWithTarget(target);
  m_oStart = target->getPosition();
}

void ShakeMove::update(float t) {
  engine::Node* target = getTarget();
  if (target == nullptr) return;
  // With strength 10, a draw of 0.75 and t 0.5 the offset is (15 - 10) * 0.5 = 2.5 points.
  const float offsetX = (unitRandom() * 2.f * m_fStrengthX - m_fStrengthX) * t;
  const float offsetY = (unitRandom() * 2.f * m_fStrengthY - m_fStrengthY) * t;
  target->setPosition(m_oStart.x + offsetX, m_oStart.y + offsetY);
}

void ShakeMove::stop() {
  if (engine::Node* target = getTarget()) target->setPosition(m_oStart);
  engine::ActionInterval::stop();
}

ShakeMove* ShakeMove::clone() const {
  return createWithStrength(getDuration(), m_fStrengthX, m_fStrengthY);
}

ShakeMove* ShakeMove::reverse() const {
  return clone();
}
