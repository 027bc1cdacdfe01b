// Notifications: delivery order, one registration per target and name, removal, changes during
// a post, refusals.
#include "engine/events/NotificationCenter.h"

#include <gtest/gtest.h>

#include "engine/testing/EngineTest.h"
#include "tests/engine/support/SceneProbes.h"

namespace engine::testing {
namespace {

// Registers callbacks under a target and a name, posts names, and compares the journal with the
// expected deliveries. record() makes a callback that notes who was called, and a_ and b_ serve as
// targets. The notification center is a shared instance, so registrations made in a test go
// through the same object as its posts and removals.
class NotificationCenterTest : public EngineTest {
 protected:
  NotificationCenter& center() { return *NotificationCenter::getInstance(); }
  NotificationCenter::Callback record(const std::string& who) {
    return [this, who](Ref*) { journal_.push_back(who); };
  }
  std::vector<std::string> journal_;
  // Only the addresses count: they tell one target from another, and the values are never read.
  int a_ = 0, b_ = 0;            // observer identities
  bool objectDestroyed_ = false;  // outlives the pool, which lets go in TearDown
};

TEST_F(NotificationCenterTest, ObserversHearTheirNameInRegistrationOrder) {
  center().addObserver(&b_, record("b"), "login");
  center().addObserver(&a_, record("a"), "login");
  center().addObserver(&a_, record("a again"), "login");  // same target and name: ignored
  center().addObserver(&a_, record("a logout"), "logout");
  center().postNotification("login");
  EXPECT_EQ(journal_, (std::vector<std::string>{"b", "a"}));
  // The repeated registration added nothing, and "logout" is counted under its own name, which
  // leaves b and a.
  EXPECT_EQ(center().getObserverCount("login"), 2);
}

TEST_F(NotificationCenterTest, ThePostedObjectIsPassedOn) {
  DestructionFlag* object = DestructionFlag::create(&objectDestroyed_);
  Ref* seen = nullptr;
  center().addObserver(&a_, [&seen](Ref* o) { seen = o; }, "n");
  center().postNotification("n", object);
  EXPECT_EQ(seen, object);
}

TEST_F(NotificationCenterTest, RemovalByNameAndByTarget) {
  center().addObserver(&a_, record("a1"), "one");
  center().addObserver(&a_, record("a2"), "two");
  center().addObserver(&b_, record("b1"), "one");
  center().removeObserver(&b_, "one");
  center().postNotification("one");
  // Returns how many registrations went: a's "one" and "two". The posts that follow reach nobody,
  // so "a1" stays the only entry.
  EXPECT_EQ(center().removeAllObservers(&a_), 2);
  center().postNotification("one");
  center().postNotification("two");
  EXPECT_EQ(journal_, std::vector<std::string>{"a1"});
}

// While a is being called, b's registration is removed and a new one is made for the same target
// and name. The old b is skipped although its turn was still to come, and the new b waits for the
// next post.
TEST_F(NotificationCenterTest, ChangesDuringAPostApplyAfterIt) {
  center().addObserver(&a_, [this](Ref*) {
    journal_.push_back("a");
    center().removeObserver(&b_, "n");
    center().addObserver(&a_, record("late"), "n2");
    center().addObserver(&b_, record("new b"), "n");
  }, "n");
  center().addObserver(&b_, record("b"), "n");
  center().postNotification("n");
  EXPECT_EQ(journal_, std::vector<std::string>{"a"});
  journal_.clear();
  // If a stayed, its callback would remove "new b" again before its turn.
  center().removeObserver(&a_, "n");
  center().postNotification("n");
  EXPECT_EQ(journal_, std::vector<std::string>{"new b"});
}

TEST_F(NotificationCenterTest, IncompleteRegistrationsAreRefused) {
  center().addObserver(nullptr, record("x"), "n");
  center().addObserver(&a_, record("x"), "");
  center().addObserver(&a_, nullptr, "n");
  EXPECT_EQ(logCount("NotificationCenter::addObserver"), 3u);
  EXPECT_EQ(center().getObserverCount("n"), 0);
  // Uses the target and name of a refused attempt, which shows that the refusal left nothing
  // behind to count as a duplicate.
  center().addObserver(&a_, record("ok"), "n");
  center().postNotification("n");
  EXPECT_EQ(journal_, std::vector<std::string>{"ok"});
}

}  // namespace
}  // namespace engine::testing
