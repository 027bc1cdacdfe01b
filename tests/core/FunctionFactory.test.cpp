// The string-command bridge: dispatch order, lookups that add nothing, ownership of command
// objects, the debug trace and commands that issue commands.
#include "core/FunctionFactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "tests/core/support/CommandFixture.h"

namespace {

using testing_support::AnsweringFunction;
using Strings = std::vector<std::string>;

class FunctionFactoryTest : public testing_support::CommandFixture {};

TEST_F(FunctionFactoryTest, ObjectThenCallbackThenHost) {
  std::atomic<int> deleted{0};
  m_bridge->setAnswer("weixin", "host");
  factory()->addCallback("weixin", [](std::string args) { return "callback:" + args; });
  factory()->addFunction("weixin", new AnsweringFunction("object", &deleted));

  EXPECT_EQ(factory()->invoke("weixin", "checkInstalled"), "object:checkInstalled");
  factory()->addFunction("weixin", nullptr);  // unregisters and deletes the object
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(factory()->invoke("weixin", "checkInstalled"), "callback:checkInstalled");
  factory()->addCallback("weixin", nullptr);
  EXPECT_EQ(factory()->invoke("weixin", "checkInstalled"), "host");
  // Only the last call reached the host.
  EXPECT_EQ(m_bridge->getLines(), Strings{"callLocalString weixin checkInstalled"});
}

TEST_F(FunctionFactoryTest, WithoutHostAnUnansweredCommandGivesEmptyText) {
  setHostBridge(nullptr);
  EXPECT_EQ(factory()->invoke("qq", "checkInstalled"), "");
}

TEST_F(FunctionFactoryTest, LookingUpAnAbsentNameAddsNothing) {
  EXPECT_FALSE(factory()->containsFunction("ad"));
  EXPECT_EQ(factory()->invoke("ad", "show interstitial"), "");  // goes to the host
  EXPECT_FALSE(factory()->containsFunction("ad"));
  // An entry left by the lookups would sit in front of the callback table; the callback still
  // answers, so nothing was added to the object table either.
  factory()->addCallback("ad", [](std::string) { return std::string("cb"); });
  EXPECT_EQ(factory()->invoke("ad", "show interstitial"), "cb");
  EXPECT_FALSE(factory()->containsFunction("ad"));
  std::atomic<int> deleted{0};
  factory()->addFunction("ad", new AnsweringFunction("ad", &deleted));
  EXPECT_TRUE(factory()->containsFunction("ad"));
  factory()->clear();  // before `deleted` goes out of scope
  EXPECT_EQ(deleted, 1);
}

TEST_F(FunctionFactoryTest, ReplacedObjectIsDeletedOnce) {
  std::atomic<int> deletedFirst{0};
  std::atomic<int> deletedSecond{0};
  auto* first = new AnsweringFunction("first", &deletedFirst);
  factory()->addFunction("videoad", first);
  factory()->addFunction("videoad", first);  // the same object again: kept, not deleted
  EXPECT_EQ(deletedFirst, 0);
  factory()->addFunction("videoad", new AnsweringFunction("second", &deletedSecond));
  EXPECT_EQ(deletedFirst, 1);
  EXPECT_EQ(factory()->invoke("videoad", "show video"), "second:show video");
  factory()->clear();
  EXPECT_EQ(deletedSecond, 1);
}

TEST_F(FunctionFactoryTest, ObjectUnderTwoNamesIsDeletedWhenTheLastNameLetsGo) {
  std::atomic<int> deleted{0};
  auto* shared = new AnsweringFunction("shared", &deleted);
  factory()->addFunction("admob", shared);
  factory()->addFunction("gdtad", shared);
  factory()->addFunction("admob", nullptr);
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(factory()->invoke("gdtad", "x"), "shared:x");
  factory()->addFunction("gdtad", nullptr);
  EXPECT_EQ(deleted, 1);
}

// Replaces its own registration while it runs, then still reads its own member: the factory
// must keep it alive until it returns (ASan reports a use after free otherwise).
class SelfReplacingFunction : public fn::Function {
 public:
  SelfReplacingFunction(std::atomic<int>* deleted, int* deletedWhileRunning)
      : m_pDeleted(deleted), m_pDeletedWhileRunning(deletedWhileRunning) {}
  ~SelfReplacingFunction() override { ++*m_pDeleted; }
  std::string invoke(std::string args) override {
    fn::FunctionFactory::getInstance()->addFunction("pay", new AnsweringFunction("next", nullptr));
    *m_pDeletedWhileRunning = m_pDeleted->load();
    return m_sName + args;
  }

 private:
  std::string m_sName = "self:";
  std::atomic<int>* m_pDeleted;
  int* m_pDeletedWhileRunning;
};

TEST_F(FunctionFactoryTest, ObjectReplacedWhileRunningIsDeletedWhenItReturns) {
  std::atomic<int> deleted{0};
  int deletedWhileRunning = -1;
  factory()->addFunction("pay", new SelfReplacingFunction(&deleted, &deletedWhileRunning));
  EXPECT_EQ(factory()->invoke("pay", "order1"), "self:order1");
  EXPECT_EQ(deletedWhileRunning, 0);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(factory()->invoke("pay", "order2"), "next:order2");
}

TEST_F(FunctionFactoryTest, CommandMayIssueCommands) {
  // The lock is released before a command runs, so a nested invoke does not deadlock.
  factory()->addCallback("outer", [](std::string args) {
    return "outer(" + fn::FunctionFactory::getInstance()->invoke("inner", args) + ")";
  });
  std::atomic<int> deleted{0};
  factory()->addFunction("inner", new AnsweringFunction("inner", &deleted));
  EXPECT_EQ(factory()->invoke("outer", "a"), "outer(inner:a)");
  factory()->clear();
}

TEST_F(FunctionFactoryTest, RunningNamesAreKnownOnlyOnTheirThread) {
  std::vector<bool> seen;
  factory()->addCallback("outer", [&seen](std::string) {
    seen.push_back(fn::FunctionFactory::isRunningOnThisThread("outer"));
    seen.push_back(fn::FunctionFactory::isRunningOnThisThread("inner"));
    return std::string();
  });
  (void)factory()->invoke("outer", "");
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(fn::FunctionFactory::isRunningOnThisThread("outer"));
}

TEST_F(FunctionFactoryTest, TraceNamesTheCommandButNeverItsArguments) {
  (void)factory()->invoke("weixin", "login secret-credential");
  EXPECT_EQ(m_log->count(" weixin "), 1);
  for (const std::string& line : m_log->getLines()) {
    EXPECT_EQ(line.find("secret-credential"), std::string::npos) << line;
  }
}

}  // namespace
