// Components: attaching, refusals, lifecycle with the owner, per-frame updates, release.
#include "engine/scene/Component.h"

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// Checks what a component is told as its owner node gains it, enters and leaves the stage, and
// lets it go. The recording component appends each hook and its own name to a journal owned by the
// fixture, and can raise a flag when destroyed. Tests act on the owner, step frames, then compare
// the whole journal, so a missing, extra or misplaced hook fails them.
class RecordingComponent : public Component {
 public:
  static RecordingComponent* create(const std::string& name, std::vector<std::string>* journal,
                                    bool* destroyed = nullptr) {
    auto* component = new RecordingComponent();
    component->setName(name);
    component->journal_ = journal;
    // The flag is optional, but a flag passed in must outlive the component, whose destructor
    // writes to it.
    component->destroyed_ = destroyed;
    return autoreleaseIfInitialised(component, component->init());
  }
  void onEnter() override { note("enter"); }
  void onExit() override { note("exit"); }
  void onAdd() override { note("add"); }
  void onRemove() override { note("remove"); }
  void update(float) override { note("update"); }

 protected:
  RecordingComponent() = default;
  ~RecordingComponent() override {
    if (destroyed_ != nullptr) *destroyed_ = true;
  }

 private:
  void note(const char* hook) { journal_->push_back(std::string(hook) + " " + getName()); }
  // Borrowed from the fixture and used by every hook without a null check, so create needs a real
  // journal.
  std::vector<std::string>* journal_ = nullptr;
  bool* destroyed_ = nullptr;
};

class ComponentTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene_ = Scene::create();
    // With the scene on the stage, a node added to it enters at once, and so do that node's
    // components.
    runScene(scene_);
  }
  Scene* scene_ = nullptr;
  std::vector<std::string> journal_;
};

TEST_F(ComponentTest, AComponentFollowsItsOwnerOnAndOffTheStage) {
  Node* owner = Node::create();
  // The owner has no parent during the first step, and the end of a frame frees objects nobody
  // retained.
  owner->retain();
  RecordingComponent* c = RecordingComponent::create("c", &journal_);
  EXPECT_TRUE(owner->addComponent(c));
  EXPECT_EQ(c->getOwner(), owner);
  EXPECT_EQ(owner->getComponent("c"), c);
  step();  // the owner is off the stage: no update
  scene_->addChild(owner);
  step();
  // Without cleanup the component stays attached: the journal gets an exit but no remove, and the
  // last step adds no update.
  owner->removeFromParentAndCleanup(false);
  step();
  EXPECT_EQ(journal_, (std::vector<std::string>{"add c", "enter c", "update c", "exit c"}));
  owner->release();
}

TEST_F(ComponentTest, OnlyEnabledComponentsUpdate) {
  Node* owner = Node::create();
  scene_->addChild(owner);
  RecordingComponent* c = RecordingComponent::create("c", &journal_);
  owner->addComponent(c);
  // Disabling stops updates only; the component has already entered. Of the two steps, just the
  // second is recorded.
  c->setEnabled(false);
  step();
  c->setEnabled(true);
  step();
  EXPECT_EQ(journal_, (std::vector<std::string>{"add c", "enter c", "update c"}));
}

TEST_F(ComponentTest, SecondNamesAndOwnedComponentsAreRefused) {
  Node* owner = Node::create();
  Node* other = Node::create();
  RecordingComponent* c = RecordingComponent::create("c", &journal_);
  owner->addComponent(c);
  EXPECT_FALSE(owner->addComponent(RecordingComponent::create("c", &journal_)));
  EXPECT_FALSE(other->addComponent(c));
  EXPECT_FALSE(owner->addComponent(nullptr));
  // One log entry for each refusal: a name already taken, a component that has an owner, and null.
  EXPECT_EQ(logCount("Node::addComponent"), 3u);
  EXPECT_EQ(owner->getComponents().size(), 1u);
  EXPECT_EQ(c->getOwner(), owner);
  EXPECT_TRUE(other->addComponent(RecordingComponent::create("d", &journal_)));
}

TEST_F(ComponentTest, ComponentsAreReleasedWithTheirOwnerOrOnRemoval) {
  bool kept = false, removed = false;
  Node* owner = Node::create();
  scene_->addChild(owner);
  owner->addComponent(RecordingComponent::create("kept", &journal_, &kept));
  owner->addComponent(RecordingComponent::create("removed", &journal_, &removed));
  // Ends a frame so that the owner holds the only reference left to each component. Removal then
  // destroys the component immediately, which the flag checks rely on.
  step();
  journal_.clear();
  EXPECT_TRUE(owner->removeComponent("removed"));
  EXPECT_FALSE(owner->removeComponent("removed"));
  EXPECT_TRUE(removed);
  EXPECT_EQ(journal_, (std::vector<std::string>{"exit removed", "remove removed"}));
  scene_->removeChild(owner);
  EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace engine::testing
