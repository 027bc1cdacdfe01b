// Shared fixture of the event-handler tests: a running scene, boxes entered in the fixture's
// reader, handlers and actions bound to that reader, listeners behind the scene graph that count
// what reaches them, and animations built in code.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ZvkTestSupport.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "zvk/ZVKAnimation.h"
#include "zvk/ZVKAnimationManager.h"
#include "zvk/ZVKEventAction.h"
#include "zvk/ZVKEventHandler.h"
#include "zvk/ZVKKeyFrame.h"

namespace zvk::testing {

class EventHandlerTest : public ZvkTest {
 protected:
  void SetUp() override {
    ZvkTest::SetUp();
    scene_ = engine::Scene::create();
    runScene(scene_);
  }

  /// A 100 x 100 node at (100, 100) on the running scene (anchor at its lower left corner, so
  /// it covers 100..200 on both axes), entered in the reader under `name`.
  engine::Node* addBox(const std::string& name, engine::Node* parent = nullptr) {
    engine::Node* box = engine::Node::create();
    box->setContentSize({100.f, 100.f});
    box->setPosition({100.f, 100.f});
    (parent != nullptr ? parent : scene_)->addChild(box);
    m_pReader->enterName(name, box);
    return box;
  }
  /// A handler of the fixture's reader for `eventName` on `target` with one action.
  ZVKEventHandler* handlerWith(engine::Ref* target, const std::string& eventName,
                               ZVKEventAction* action, const std::string& keyName = "") {
    ZVKEventHandler* handler = ZVKEventHandler::create("");
    handler->setReader(m_pReader);
    handler->setKeyName(keyName);
    handler->addAction(action);
    m_pReader->addEventHandler(handler);
    registered_ = handler->handleNodeEvent(target, eventName);
    return handler;
  }
  static ZVKEventAction* action(const std::string& name, const std::string& target = "",
                                const std::string& params = "", float delay = 0.f) {
    return ZVKEventAction::create(name, target, params, delay);
  }
  /// Runs `name` once for `object` with the fixture's reader.
  void run(const std::string& name, engine::Ref* object, const std::string& target = "",
           const std::string& params = "") {
    ZVKEventAction* a = action(name, target, params);
    a->setReader(m_pReader);
    a->doAction(object);
  }
  /// A fixed-priority listener behind the scene graph that counts the touches and keys it sees.
  void listenBehind() {
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](engine::Touch*, engine::Event*) {
      ++touchesBehind_;
      return false;
    };
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::KeyCode, engine::Event*) { ++keysBehind_; };
    keys->onKeyReleased = [this](engine::KeyCode, engine::Event*) { ++keysBehind_; };
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(touches, 1);
    dispatcher->addEventListenerWithFixedPriority(keys, 1);
  }

  engine::Scene* scene_ = nullptr;
  bool registered_ = false;
  int touchesBehind_ = 0;
  int keysBehind_ = 0;
};

class EventAnimationTest : public EventHandlerTest {
 protected:
  /// An animation `name` of the reader's manager on `node`: one rotation channel that turns the
  /// node to 0 degrees at once and then by 90 degrees over 1 s (index 10, unit time 0.1 s).
  zvk::ZVKAnimation* addSpin(const std::string& name, engine::Node* node) {
    zvk::ZVKAnimation* animation = zvk::ZVKAnimation::create();
    animation->setName(name);
    animation->setObject(node);
    zvk::ZVKChannel* channel = animation->getOrCreateChannel("Rotation");
    zvk::ZVKKeyFrame* first = zvk::ActionRotationFrame::create(0.f);
    first->setFrameIndex(0);
    channel->addFrame(first);
    zvk::ZVKKeyFrame* last = zvk::ActionRotationFrame::create(90.f);
    last->setFrameIndex(10);
    channel->addFrame(last);
    manager()->addAnimation(animation);
    return animation;
  }
  [[nodiscard]] zvk::ZVKAnimationManager* manager() const {
    return m_pReader->getAnimationManager();
  }
};

}  // namespace zvk::testing
