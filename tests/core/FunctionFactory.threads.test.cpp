// The factory's lock under concurrent use: host threads look commands up and run them while the
// engine thread registers and replaces them. Runs under the thread sanitizer too.
#include "core/FunctionFactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/core/support/CommandFixture.h"

namespace {

using testing_support::AnsweringFunction;

class FunctionFactoryThreadsTest : public testing_support::CommandFixture {};

TEST_F(FunctionFactoryThreadsTest, LookupsDuringRegistrationSeeWholeCommandsAndFreeEachOnce) {
  constexpr int kCallers = 4;
  constexpr int kCallsPerCaller = 2000;
  constexpr int kReplacements = 500;
  std::atomic<int> created{0};
  std::atomic<int> deleted{0};
  m_bridge->setAnswer("admob", "host");
  factory()->addFunction("admob", new AnsweringFunction("v0", &deleted));
  ++created;

  std::atomic<bool> bad{false};
  std::vector<std::thread> callers;
  for (int t = 0; t < kCallers; ++t) {
    callers.emplace_back([&bad] {
      fn::FunctionFactory* f = fn::FunctionFactory::getInstance();
      for (int i = 0; i < kCallsPerCaller; ++i) {
        // A registered name answers from one of the objects (never a freed one); an absent
        // name reaches the host and leaves no entry behind.
        const std::string answer = f->invoke("admob", "x");
        if (answer.size() < 4 || answer[0] != 'v' ||
            answer.compare(answer.size() - 2, 2, ":x") != 0)
          bad = true;
        if (!f->invoke("gdtad", "y").empty()) bad = true;
        if (f->containsFunction("gdtad")) bad = true;
      }
    });
  }
  for (int i = 1; i <= kReplacements; ++i) {
    factory()->addFunction("admob", new AnsweringFunction("v" + std::to_string(i), &deleted));
    ++created;
    factory()->addCallback("baiduad", [](std::string args) { return args; });
  }
  for (std::thread& t : callers) t.join();

  EXPECT_FALSE(bad);
  EXPECT_EQ(deleted, created - 1);  // every replaced object went, the last one is registered
  factory()->clear();
  EXPECT_EQ(deleted, created);
}

}  // namespace
