// Test doubles shared by the engine's scene, action and event tests: nodes that record their
// lifecycle hooks, an action that records the progress it is given, and a flag set on destruction.
#pragma once

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine::testing {

/// Every hook appends "<hook> <name>" to the shared journal; ">" before the base call, "<"
/// after it, so the order of the base class's walk shows in the journal.
class RecordingNode : public Node {
 public:
  static RecordingNode* create(const std::string& name, std::vector<std::string>* journal) {
    auto* node = new RecordingNode();
    node->setName(name);
    node->journal_ = journal;
    return autoreleaseIfInitialised(node, node->init());
  }
  void onEnter() override {
    note("enter", '>');
    Node::onEnter();
    note("enter", '<');
  }
  void onEnterTransitionDidFinish() override {
    note("entered", '>');
    Node::onEnterTransitionDidFinish();
  }
  void onExitTransitionDidStart() override {
    note("leaving", '>');
    Node::onExitTransitionDidStart();
  }
  void onExit() override {
    note("exit", '>');
    Node::onExit();
    note("exit", '<');
  }
  void cleanup() override {
    note("cleanup", '>');
    Node::cleanup();
    note("cleanup", '<');
  }
  void update(float) override { note("update", '.'); }

 protected:
  RecordingNode() = default;

 private:
  void note(const char* hook, char phase) {
    if (journal_ != nullptr) journal_->push_back(std::string(hook) + phase + " " + getName());
  }
  std::vector<std::string>* journal_ = nullptr;
};

/// A scene that records like RecordingNode and sets a flag when destroyed.
class RecordingScene : public Scene {
 public:
  static RecordingScene* create(const std::string& name, std::vector<std::string>* journal,
                                bool* destroyed = nullptr) {
    auto* scene = new RecordingScene();
    scene->setName(name);
    scene->journal_ = journal;
    scene->destroyed_ = destroyed;
    return autoreleaseIfInitialised(scene, scene->init());
  }
  void onEnter() override {
    note("enter");
    Scene::onEnter();
  }
  void onEnterTransitionDidFinish() override {
    note("entered");
    Scene::onEnterTransitionDidFinish();
  }
  void onExitTransitionDidStart() override {
    note("leaving");
    Scene::onExitTransitionDidStart();
  }
  void onExit() override {
    note("exit");
    Scene::onExit();
  }
  void cleanup() override {
    note("cleanup");
    Scene::cleanup();
  }

 protected:
  RecordingScene() = default;
  ~RecordingScene() override {
    if (destroyed_ != nullptr) *destroyed_ = true;
  }

 private:
  void note(const char* hook) {
    if (journal_ != nullptr) journal_->push_back(std::string(hook) + " " + getName());
  }
  std::vector<std::string>* journal_ = nullptr;
  bool* destroyed_ = nullptr;
};

/// An interval action that records each progress value it receives.
class ProbeAction : public ActionInterval {
 public:
  static ProbeAction* create(float duration, std::vector<float>* progress) {
    auto* action = new ProbeAction();
    action->progress_ = progress;
    return autoreleaseIfInitialised(action, action->initWithDuration(duration));
  }
  void update(float t) override {
    last_ = t;
    if (progress_ != nullptr) progress_->push_back(t);
  }
  [[nodiscard]] float last() const { return last_; }
  [[nodiscard]] ProbeAction* clone() const override { return create(getDuration(), progress_); }
  [[nodiscard]] ProbeAction* reverse() const override { return clone(); }

 protected:
  ProbeAction() = default;

 private:
  std::vector<float>* progress_ = nullptr;
  float last_ = -1.f;
};

/// A plain engine object that reports its destruction; `initialises` false makes its two-step
/// construction fail.
class DestructionFlag : public Ref {
 public:
  static DestructionFlag* create(bool* destroyed, bool initialises = true) {
    auto* object = new DestructionFlag();
    object->destroyed_ = destroyed;
    return autoreleaseIfInitialised(object, initialises);
  }

 protected:
  DestructionFlag() = default;
  ~DestructionFlag() override { *destroyed_ = true; }

 private:
  bool* destroyed_ = nullptr;
};

}  // namespace engine::testing
