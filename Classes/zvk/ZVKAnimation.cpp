// Animations: building the combined action, playback and its reports.
#include "zvk/ZVKAnimation.h"

#include <algorithm>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/WeakPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "zvk/ZVKAnimationManager.h"

namespace zvk {

namespace {

const std::string kReplayKey = "ZVKAnimation.replay";

// The combined action of an animation, wrapped so that the animation knows when a call reaches
// it from inside its own run's step (its callbacks, its listeners, a "Callback" key frame's
// function): an action restarted there would be stepped again at once by the rest of that step.
class AnimationRun : public engine::ActionInterval {
 public:
  static AnimationRun* create(engine::FiniteTimeAction* inner,
                              engine::WeakPtr<ZVKAnimation> animation, int* stepping) {
    auto* run = new AnimationRun();
    run->initWithDuration(inner->getDuration());
    run->m_pInner = inner;
    run->m_animation = std::move(animation);
    run->m_pStepping = stepping;
    run->autorelease();
    return run;
  }
  void startWithTarget(engine::Node* target) override {
    engine::ActionInterval::startWithTarget(target);
    m_pInner->startWithTarget(target);
  }
  void stop() override {
    m_pInner->stop();
    engine::ActionInterval::stop();
  }
  void step(float dt) override {
    const bool counted = !m_animation.expired();
    if (counted) ++*m_pStepping;
    m_pInner->step(dt);
    if (counted && !m_animation.expired()) --*m_pStepping;  // the animation may have gone meanwhile
  }
  void update(float /*t*/) override {}
  [[nodiscard]] bool isDone() const override { return m_pInner->isDone(); }
  // One animation's run: a copy would report to nobody.
  [[nodiscard]] AnimationRun* clone() const override { return nullptr; }
  [[nodiscard]] AnimationRun* reverse() const override { return nullptr; }

 protected:
  ~AnimationRun() override = default;

 private:
  AnimationRun() = default;
  engine::RefPtr<engine::FiniteTimeAction> m_pInner;
  engine::WeakPtr<ZVKAnimation> m_animation;
  int* m_pStepping = nullptr;  // the animation's, valid while it lives
};

}  // namespace

ZVKAnimation* ZVKAnimation::create() {
  auto* animation = new ZVKAnimation();
  animation->autorelease();
  return animation;
}

ZVKAnimation::ZVKAnimation() = default;

ZVKAnimation::~ZVKAnimation() {
  cancelReplay();
  if (m_pAction != nullptr) {
    if (engine::Node* target = m_pAction->getTarget()) target->stopAction(m_pAction);
    m_pAction.reset();  // before the channels its parts came from
  }
}

void ZVKAnimation::setObject(engine::Ref* object) {
  m_object = RefHandle(object);
}

engine::Node* ZVKAnimation::getActionNode() const {
  return m_object.getNode();
}

void ZVKAnimation::addListener(const Listener& listener) {
  if (listener) m_vListeners.push_back(listener);
}

void ZVKAnimation::fireAnimationEvent(const std::string& name) {
  const engine::RefPtr<ZVKAnimation> hold(this);
  const std::vector<Listener> listeners = m_vListeners;
  for (const Listener& listener : listeners) listener(this, name);
}

void ZVKAnimation::addChannel(ZVKChannel* channel) {
  if (channel == nullptr) return;
  channel->setAnimation(this);
  m_vChannels.pushBack(channel);
}

ZVKChannel* ZVKAnimation::getOrCreateChannel(const std::string& type) {
  for (ZVKChannel* channel : m_vChannels) {
    if (channel->getType() == type) return channel;
  }
  ZVKChannel* channel = ZVKChannel::create();
  channel->setType(type);
  channel->setLoop(m_iLoop);
  channel->setUnitTime(m_fUnitTime);
  channel->setNode(getActionNode());
  addChannel(channel);
  return channel;
}

engine::FiniteTimeAction* ZVKAnimation::createActions() {
  if (m_pAction != nullptr) return m_pAction;
  engine::Node* node = getActionNode();
  if (node == nullptr) return nullptr;

  // The callbacks hold a weak handle, not the animation: the action may outlive this object by
  // the rest of an engine step.
  const engine::WeakPtr<ZVKAnimation> self(this);
  auto guarded = [self](void (ZVKAnimation::*member)()) {
    return engine::CallFunc::create([self, member] {
      const engine::RefPtr<ZVKAnimation> hold = self.lock();
      if (hold == nullptr) return;
      (hold.get()->*member)();
    });
  };

  std::vector<engine::FiniteTimeAction*> parts;
  for (ZVKChannel* channel : m_vChannels) {
    engine::FiniteTimeAction* action = channel->fitsNode(node) ? channel->getActions() : nullptr;
    if (action == nullptr) {
      engine::log("invalid action for %s", channel->getType().c_str());
      continue;
    }
    parts.push_back(action);
    m_fChannelSeconds = std::max(m_fChannelSeconds, action->getDuration());
  }
  if (m_fDuration > 0.f) {
    parts.push_back(engine::Sequence::create(
        {engine::DelayTime::create(m_fDuration), guarded(&ZVKAnimation::onDurationOver)}));
  }
  engine::FiniteTimeAction* body =
      parts.empty() ? static_cast<engine::FiniteTimeAction*>(engine::DelayTime::create(0.f))
                    : engine::Spawn::create(parts);
  m_pAction = AnimationRun::create(
      engine::Sequence::create({engine::DelayTime::create(m_fDelay > 0.f ? m_fDelay : 0.f),
                                guarded(&ZVKAnimation::onAnimationStart), body,
                                guarded(&ZVKAnimation::onChannelsDone)}),
      self, &m_iStepping);
  return m_pAction;
}

bool ZVKAnimation::runAction() {
  engine::Node* node = getActionNode();
  if (node == nullptr || m_pAction == nullptr) {
    engine::log("invalid action node");
    return false;
  }
  if (engine::Node* running = m_pAction->getTarget()) running->stopAction(m_pAction);
  node->runAction(m_pAction);
  return true;
}

bool ZVKAnimation::playAction() {
  const engine::RefPtr<ZVKAnimation> hold(this);
  if (m_iStepping > 0 && m_pAction != nullptr) {
    if (engine::Node* running = m_pAction->getTarget()) running->stopAction(m_pAction);
    m_bEnded = true;  // what is left of the stopped run's step reports nothing
    ++m_uPlayCount;   // the ending run's remaining steps belong to an older play
    m_bReplayPending = true;
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float) {
          m_bReplayPending = false;
          playAction();
        },
        this, 0.f, 0, 0.f, false, kReplayKey);
    return true;
  }
  cancelReplay();
  createActions();
  ++m_uPlayCount;
  m_bEnded = false;
  m_bChannelsDone = false;
  if (!runAction()) return false;
  fireAnimationEvent("Start");
  return true;
}

void ZVKAnimation::cancelReplay() {
  if (!m_bReplayPending) return;
  m_bReplayPending = false;
  engine::Director::getInstance()->getScheduler()->unschedule(kReplayKey, this);
}

void ZVKAnimation::stopAction() {
  const engine::RefPtr<ZVKAnimation> hold(this);
  cancelReplay();
  engine::Node* node = getActionNode();
  if (node != nullptr && m_pAction != nullptr && m_pAction->getTarget() == node) {
    node->stopAction(m_pAction);
  }
  fireAnimationEvent("Stop");
}

bool ZVKAnimation::isActionDoneOnce() const {
  return m_pAction == nullptr || m_pAction->isDone();
}

bool ZVKAnimation::isPlaying() const {
  // A stopped run is unbound from its node without being done, so "running" is the test.
  return m_pAction != nullptr && m_pAction->getTarget() != nullptr && !m_pAction->isDone();
}

void ZVKAnimation::onChannelsDone() {
  m_bChannelsDone = true;
  onAnimationEnd();
}

void ZVKAnimation::onDurationOver() {
  if (m_fDuration >= m_fChannelSeconds) m_bChannelsDone = true;
  onAnimationEnd();
}

void ZVKAnimation::onAnimationEnd() {
  if (m_bEnded) return;
  m_bEnded = true;
  const engine::RefPtr<ZVKAnimation> hold(this);
  const unsigned int play = m_uPlayCount;
  fireAnimationEvent("End");
  if (play != m_uPlayCount) return;  // a listener played it again; that run goes on
  if (!m_bChannelsDone) stopAction();
  if (play != m_uPlayCount) return;
  if (m_pManager != nullptr && m_pManager->isChainNext() && !m_sNext.empty()) {
    m_pManager->playByName(m_sNext);
  }
}

}  // namespace zvk
