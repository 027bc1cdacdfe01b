// The actions of layout event handlers.
#include "zvk/ZVKEventAction.h"

#include <vector>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "engine/storage/UserDefault.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "zvk/StringUtil.h"
#include "zvk/ZVKDirector.h"
#include "zvk/ZVKReader.h"
#include "zvk/detail/ZVKEventAnimation.h"

namespace zvk {
namespace {

/// The wait of a scene change whose params give no duration (seconds).
constexpr float kDefaultSceneSeconds = 0.5f;

}  // namespace

// The four values are fixed here, as the class has no setters for them. The reader comes later,
// from ZVKEventHandler::addAction; until then animation actions do nothing and no object can be
// looked up by name.
ZVKEventAction* ZVKEventAction::create(const std::string& name, const std::string& target,
                                       const std::string& params, float delay) {
  auto* action = new ZVKEventAction();
  action->m_sActionName = name;
  action->m_sActionTarget = target;
  action->m_sParams = params;
  action->m_fDelay = delay;
  // Gives up the creator's reference, so a caller that wants to keep the action must retain it, as
  // a handler's action list does.
  action->autorelease();
  return action;
}

ZVKEventAction::~ZVKEventAction() {
  // The scheduled lambda captures a bare `this`, so an entry left behind would call into freed
  // memory. Key and target must be the pair given to schedule().
  engine::Director::getInstance()->getScheduler()->unschedule(kDelayKey, this);
}

void ZVKEventAction::doDelayAction(engine::Ref* object) {
  // Returns before m_invoker is touched, so a null trigger leaves a pending run and its invoker as
  // they were.
  if (object == nullptr) return;
  // Stored before the delay is looked at, which is how a repeated trigger redirects a pending run.
  // With a delay of 2, a trigger for A at 0 s and one for B at 1 s give a single run at 2 s, for
  // B.
  m_invoker = RefHandle(object);
  if (m_fDelay > 0.f) {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // One entry per target and key: a second trigger while one is pending keeps that one (with
    // the latest invoker) rather than queueing another run.
    if (scheduler->isScheduled(kDelayKey, this)) return;
    // Interval 0 with repeat 0 asks for one call after m_fDelay seconds.
    scheduler->schedule([this](float dt) { onDelayTime(dt); }, this, 0.f, 0, m_fDelay, false,
                        kDelayKey);
    return;
  }
  doAction(object);
}

void ZVKEventAction::onDelayTime(float) {
  // Unscheduled before the action runs, so a trigger that comes from within the action finds no
  // pending entry and can start a new delay.
  engine::Director::getInstance()->getScheduler()->unschedule(kDelayKey, this);
  engine::Ref* invoker = m_invoker.get();
  if (invoker == nullptr) return;  // its node was removed while the run waited
  doAction(invoker);
}

void ZVKEventAction::doAction(engine::Ref* object) {
  if (m_sActionName.empty()) return;
  engine::log("doAction %s", m_sActionName.c_str());
  // The action may remove the layout whose reader holds this action (through its handler).
  const engine::RefPtr<ZVKEventAction> self(this);
  // Locals are destroyed in reverse order: the invoker is let go first, then the reader, and this
  // action last.
  const engine::RefPtr<ZVKReader> reader(m_pReader);
  // On the delayed path onDelayTime passes a bare pointer taken from a weak handle, so this
  // reference keeps a node valid while the action removes it.
  const engine::RefPtr<engine::Ref> invoker(object);
  // Each helper returns true when the name belongs to its group, so the chain stops at the first
  // match. True means the name was recognised, not that anything happened.
  if (doAnimationAction(object) || doAudioAction() || doCacheAction() || doDirectorAction() ||
      doStoreAction()) {
    return;
  }
  if (m_sActionName == "replaceScene" || m_sActionName == "pushScene") {
    changeScene(m_sActionName == "pushScene");
  } else if (m_sActionName == "addChild") {
    addLayout(object);
  } else {
    doNodeAction(object);
  }
}

bool ZVKEventAction::doAnimationAction(engine::Ref* object) const {
  const std::string& name = m_sActionName;
  if (name != "startAnimation" && name != "stopAnimation" && name != "stopAllAnimation" &&
      name != "callback") {
    return false;
  }
  // Still true: the name is known, so the later groups must not be tried and it must not end up
  // logged as invalid.
  if (m_pReader == nullptr) return true;
  ZVKAnimationManager* manager = m_pReader->getAnimationManager();
  if (name == "startAnimation") {
    eventanimation::play(manager, m_sActionTarget);
  } else if (name == "stopAnimation") {
    // The pointer tells the two stops apart: a name stops that animation, null stops all of them.
    eventanimation::stop(manager, &m_sActionTarget);
  } else if (name == "stopAllAnimation") {
    eventanimation::stop(manager, nullptr);
  } else {
    // Only "callback" can reach this branch, because the test at the top lets just four names
    // through.
    eventanimation::callback(manager, object, m_sActionTarget);
  }
  return true;
}

bool ZVKEventAction::doAudioAction() const {
  const std::string& name = m_sActionName;
  // Fetched before the name is compared, so actions that have nothing to do with sound also ask
  // for the audio engine here.
  engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
  if (name == "audioEffect" || name == "playEffect") {
    // Played once, at normal pitch, centred and at full gain.
    audio->playEffect(m_sActionTarget, false, 1.f, 0.f, 1.f);
  } else if (name == "stopAllEffects") {
    audio->stopAllEffects();
  } else if (name == "stopBackgroundMusic" || name == "stopMusic") {
    audio->stopBackgroundMusic(false);
  } else if (name == "playMusic") {
    // The false means no looping, so the music plays through once.
    audio->playBackgroundMusic(m_sActionTarget, false);
  } else {
    return false;
  }
  return true;
}

// The target is a file, a frame name or a texture key depending on the action; the actions that
// clear a whole cache ignore it.
bool ZVKEventAction::doCacheAction() const {
  const std::string& name = m_sActionName;
  engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
  engine::TextureCache* textures = engine::TextureCache::getInstance();
  if (name == "addSpriteFramesWithFile") {
    frames->addSpriteFramesWithFile(m_sActionTarget);
  } else if (name == "removeSpriteFrames") {
    frames->removeSpriteFrames();
  } else if (name == "removeUnusedSpriteFrames") {
    frames->removeUnusedSpriteFrames();
  } else if (name == "removeSpriteFrameByName") {
    frames->removeSpriteFrameByName(m_sActionTarget);
  } else if (name == "removeSpriteFramesFromFile") {
    frames->removeSpriteFramesFromFile(m_sActionTarget);
  } else if (name == "removeAllTextures") {
    textures->removeAllTextures();
  } else if (name == "removeUnusedTextures") {
    // Frames first: a frame nobody shows still holds its texture.
    frames->removeUnusedSpriteFrames();
    textures->removeUnusedTextures();
    // Logged after both purges, so it lists what is still cached.
    engine::log("CachedTextureInfo: %s", textures->getCachedTextureInfo().c_str());
  } else if (name == "removeTextureForKey") {
    textures->removeTextureForKey(m_sActionTarget);
  } else if (name == "dumpCachedTextureInfo") {
    engine::log("CachedTextureInfo: %s", textures->getCachedTextureInfo().c_str());
  } else {
    return false;
  }
  return true;
}

bool ZVKEventAction::doDirectorAction() const {
  const std::string& name = m_sActionName;
  engine::Director* director = engine::Director::getInstance();
  if (name == "popScene") {
    director->popScene();
  } else if (name == "end") {
    director->end();
  } else if (name == "popToRootScene") {
    director->popToRootScene();
  } else if (name == "pause") {
    director->pause();
  } else if (name == "resume") {
    director->resume();
  } else if (name == "pauseAllTargets") {
    // Delayed runs are scheduler entries with their action as target, so they are paused as well.
    director->getScheduler()->pauseAllTargets();
  } else if (name == "runScene") {
    // Replaces the running scene when there is one; a file that yields nothing is logged there.
    ZVKDirector::runScene(m_sActionTarget);
  } else {
    return false;
  }
  return true;
}

// The target is the key and the params are the value as text, converted to the type the action
// name asks for.
bool ZVKEventAction::doStoreAction() const {
  const std::string& name = m_sActionName;
  engine::UserDefault* store = engine::UserDefault::getInstance();
  if (name == "setUserDefaultBool") {
    // Only the exact text "true" stores true; "True", "1" and an empty text store false.
    store->setBoolForKey(m_sActionTarget, m_sParams == "true");
  } else if (name == "setUserDefaultInteger") {
    store->setIntegerForKey(m_sActionTarget, StringUtil::stringToInt(m_sParams));
  } else if (name == "setUserDefaultString") {
    store->setStringForKey(m_sActionTarget, m_sParams);
  } else if (name == "setUserDefaultFloat") {
    store->setFloatForKey(m_sActionTarget, StringUtil::stringToFloat(m_sParams));
  } else {
    return false;
  }
  return true;
}

void ZVKEventAction::changeScene(bool push) const {
  // Every blank separates: "TransitionFade  1" holds an empty second piece, a duration of 0.
  const std::vector<std::string> pieces = StringUtil::splitString(m_sParams, " ");
  std::string transition;
  float duration = kDefaultSceneSeconds;
  if (!pieces.empty()) transition = pieces[0];
  // "TransitionFade 1.5" gives that transition and 1.5 seconds, while "TransitionFade" alone keeps
  // the default of 0.5. Pieces after the second are ignored.
  if (pieces.size() >= 2) duration = StringUtil::stringToFloat(pieces[1]);
  if (push) {
    ZVKDirector::pushScene(m_sActionTarget, transition, duration);
  } else {
    ZVKDirector::replaceScene(m_sActionTarget, transition, duration);
  }
}

void ZVKEventAction::addLayout(engine::Ref* object) const {
  engine::Ref* parent = object;
  // Params that are given replace the invoker as parent outright. A name that is not found, or a
  // missing reader, gives null and ends in the log line below, not in a fallback to the invoker.
  if (!m_sParams.empty()) parent = m_pReader != nullptr ? m_pReader->getRef(m_sParams) : nullptr;
  // The cast turns both null and an object that is no node into null, so one test covers every
  // failure.
  auto* node = dynamic_cast<engine::Node*>(parent);
  if (node == nullptr) {
    engine::log("addChild %s: no node to add it to", m_sActionTarget.c_str());
    return;
  }
  ZVKDirector::addNode(node, m_sActionTarget, nullptr);
}

engine::Node* ZVKEventAction::actionNode(engine::Ref* object) const {
  // With params given the lookup is final: a wrong name yields null and nothing happens, so "hide"
  // never falls on the invoker by mistake.
  if (m_pReader != nullptr && !m_sParams.empty()) {
    return dynamic_cast<engine::Node*>(m_pReader->getRef(m_sParams));
  }
  if (m_pReader != nullptr) {
    // A target that names no node is no error here; the search goes on to the invoker.
    if (auto* named = dynamic_cast<engine::Node*>(m_pReader->getRef(m_sActionTarget))) return named;
  }
  return dynamic_cast<engine::Node*>(object);
}

void ZVKEventAction::doNodeAction(engine::Ref* object) const {
  engine::Node* node = actionNode(object);
  if (node == nullptr) return;
  const engine::RefPtr<engine::Node> hold(node);  // a removal may free it
  const std::string& name = m_sActionName;
  if (name == "hide") {
    node->setVisible(false);
  } else if (name == "show") {
    node->setVisible(true);
  } else if (name == "toggleVisible") {
    // Flips the node's own flag only; under a hidden parent the node stays unseen either way.
    node->setVisible(!node->isVisible());
  } else if (name == "removeChildren") {
    node->removeAllChildrenWithCleanup(true);
  } else if (name == "removeSelf" || name == "removeNode") {
    node->removeFromParentAndCleanup(true);
  } else if (name == "stopAllActions") {
    node->stopAllActions();
  } else {
    // The last stop for a name that no group recognised.
    engine::log("Invalid action %s ", name.c_str());
  }
}

}  // namespace zvk
