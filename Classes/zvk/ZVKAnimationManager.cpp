// The animation manager of a layout.
#include "zvk/ZVKAnimationManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "zvk/ZVKAnimation.h"

namespace zvk {

// Keeps a layout's animations and the callbacks that their key frames call by name. Playing and
// stopping by name go through one loop, which works on a retained snapshot because listeners run
// inside it and may change or release the layout. An ending animation comes back in through
// playByName to start its "next".
ZVKAnimationManager* ZVKAnimationManager::create() {
  auto* manager = new ZVKAnimationManager();
  manager->autorelease();
  return manager;
}

ZVKAnimationManager::ZVKAnimationManager() : m_link(this) {}

// An animation retained elsewhere can outlive the manager, and its back pointer is not retained,
// so it is nulled here; onAnimationEnd checks for null before chaining.
ZVKAnimationManager::~ZVKAnimationManager() {
  for (ZVKAnimation* animation : m_vAnimations) animation->setManager(nullptr);
  m_mapCallFuncs.clear();  // before the animations
}

// Tags of 0 or below are not indexed. If two animations share tag 5, getAnimationByTag(5) gives
// the later one, while both stay reachable by name.
void ZVKAnimationManager::addAnimation(ZVKAnimation* animation) {
  if (animation == nullptr) return;
  if (animation->getActionTag() > 0) m_mapAnimationsByTag[animation->getActionTag()] = animation;
  animation->setManager(this);
  m_vAnimations.pushBack(animation);
}

template <typename Act>
int ZVKAnimationManager::forEachNamed(const std::string* name, Act act) {
  const engine::Vector<ZVKAnimation*> animations = m_vAnimations;  // retains each
  const engine::RefPtr<ZVKAnimationManager> self(this);            // let go before the animations
  int count = 0;
  for (ZVKAnimation* animation : animations) {
    if (name == nullptr || animation->getName() == *name) {
      // Counts only animations for which act returned true, so three matches with one failing to
      // start give 2.
      if (act(animation)) ++count;
    }
  }
  return count;
}

void ZVKAnimationManager::playAuto() {
  forEachNamed(nullptr, [](ZVKAnimation* animation) {
    if (!animation->isAutoPlay()) return false;
    engine::log("play auto %s", animation->getName().c_str());
    return animation->playAction();
  });
}

void ZVKAnimationManager::stop(int tag) {
  ZVKAnimation* animation = getAnimationByTag(tag);
  // stopAction reports "Stop" even when idle, so the isPlaying test keeps listeners from hearing
  // of a stop that never happened.
  if (animation != nullptr && animation->isPlaying()) animation->stopAction();
}

int ZVKAnimationManager::playByName(const std::string& name) {
  return forEachNamed(&name, [](ZVKAnimation* animation) { return animation->playAction(); });
}

namespace {

bool stopIfPlaying(ZVKAnimation* animation) {
  if (!animation->isPlaying()) return false;
  animation->stopAction();
  return true;
}

}  // namespace

int ZVKAnimationManager::stopByName(const std::string& name) {
  return forEachNamed(&name, stopIfPlaying);
}

int ZVKAnimationManager::stopAll() {
  return forEachNamed(nullptr, stopIfPlaying);
}

ZVKAnimation* ZVKAnimationManager::getAnimationByTag(int tag) const {
  auto it = m_mapAnimationsByTag.find(tag);
  return it == m_mapAnimationsByTag.end() ? nullptr : it->second;
}

void ZVKAnimationManager::setCallback(const std::string& name, const Callback& callback) {
  if (callback) {
    m_mapCallbacks[name] = callback;
  } else {
    m_mapCallbacks.erase(name);
  }
}

// The pointer leads into the map and dies with its entry, so CallbackAction copies the function
// before calling it.
const ZVKAnimationManager::Callback* ZVKAnimationManager::findCallback(
    const std::string& name) const {
  auto it = m_mapCallbacks.find(name);
  return it == m_mapCallbacks.end() ? nullptr : &it->second;
}

void ZVKAnimationManager::setCallFunc(const std::string& name, engine::FiniteTimeAction* action) {
  if (action != nullptr) {
    m_mapCallFuncs[name] = action;
  } else {
    m_mapCallFuncs.erase(name);
  }
}

engine::FiniteTimeAction* ZVKAnimationManager::findCallFunc(const std::string& name) const {
  auto it = m_mapCallFuncs.find(name);
  return it == m_mapCallFuncs.end() ? nullptr : it->second;
}

}  // namespace zvk
