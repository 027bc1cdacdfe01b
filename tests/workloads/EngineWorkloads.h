// Scenes the engine benchmark measures, shared with the test that checks they are what they
// claim: a busy frame (2,000 nodes, 500 running actions, 100 scheduled callbacks) and a tap
// through 200 one-by-one touch listeners.
#pragma once

#include <cstddef>

#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine::workloads {

inline constexpr int kFrameNodes = 2000;
inline constexpr int kGroups = 20;                                // parents under the scene
inline constexpr int kNodesPerGroup = kFrameNodes / kGroups - 1;  // 99 children + the parent
inline constexpr int kFrameActions = 500;
inline constexpr int kFrameCallbacks = 100;
inline constexpr int kTapListeners = 200;

/// What the frame workload's callbacks and listeners touched, so the work cannot be optimised
/// away and the test can count it.
struct Counters {
  std::size_t callbackCalls = 0;
  std::size_t touchesSeen = 0;
};

/// The running scene of the frame workload: kGroups parents of kNodesPerGroup children each;
/// kFrameActions nodes run endless moves, fades or move-and-fade sequences; kFrameCallbacks
/// nodes have a keyed callback every frame. Runs it and steps one frame so it has entered.
inline Scene* buildBusyFrame(Counters* counters) {
  Scene* scene = Scene::create();
  int actions = 0, callbacks = 0, index = 0;
  for (int g = 0; g < kGroups; ++g) {
    Node* group = Node::create();
    group->setPosition(static_cast<float>(g * 50), 100.f);
    scene->addChild(group, g % 3);
    for (int c = 0; c < kNodesPerGroup; ++c, ++index) {
      Node* node = Node::create();
      node->setContentSize(Size(20, 20));
      node->setPosition(static_cast<float>(c % 10) * 20.f, static_cast<float>(c / 10) * 20.f);
      group->addChild(node, c % 5);
      if (actions < kFrameActions && index % 3 == 0) {
        ActionInterval* loop = nullptr;
        switch (actions % 3) {
          case 0:
            loop = Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)),
                                    MoveBy::create(0.5f, Vec2(-10, 0)), nullptr);
            break;
          case 1:
            loop = Sequence::create(FadeTo::create(0.4f, 64), FadeTo::create(0.4f, 255), nullptr);
            break;
          default:
            loop = Sequence::create(
                Spawn::create(MoveBy::create(0.3f, Vec2(0, 5)), FadeOut::create(0.3f), nullptr),
                Spawn::create(MoveBy::create(0.3f, Vec2(0, -5)), FadeIn::create(0.3f), nullptr),
                DelayTime::create(0.1f), nullptr);
            break;
        }
        node->runAction(RepeatForever::create(loop));
        ++actions;
      }
      if (callbacks < kFrameCallbacks && index % 19 == 0) {
        node->schedule([counters](float) { ++counters->callbackCalls; }, "tick");
        ++callbacks;
      }
    }
  }
  Director::getInstance()->runWithScene(scene);
  Director::getInstance()->mainLoop(1.f / 60.f);
  return scene;
}

/// A scene of kTapListeners buttons in a row, each with a one-by-one listener at its
/// scene-graph priority that tests the touch against its bounds, like a menu, and claims
/// nothing, so one tap visits every listener. Runs it and steps one frame.
inline Scene* buildTapTargets(Counters* counters) {
  Scene* scene = Scene::create();
  for (int i = 0; i < kTapListeners; ++i) {
    Node* button = Node::create();
    button->setContentSize(Size(4, 40));
    button->setPosition(static_cast<float>(i) * 5.f, 10.f);
    scene->addChild(button, i % 7);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [button, counters](Touch* touch, Event*) {
      ++counters->touchesSeen;
      Vec2 local = button->convertTouchToNodeSpace(touch);
      Rect bounds(0, 0, button->getContentSize().width, button->getContentSize().height);
      return bounds.containsPoint(local) && !button->isVisible();  // visible buttons pass it on
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          button);
  }
  Director::getInstance()->runWithScene(scene);
  Director::getInstance()->mainLoop(1.f / 60.f);
  return scene;
}

}  // namespace engine::workloads
