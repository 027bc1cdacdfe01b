// A fixture for tests of the string-command bridge: an empty factory, a recording host bridge
// installed, the log captured; and command objects that answer a fixed text and count their
// deletions.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>

#include "core/FunctionFactory.h"
#include "core/HostBridge.h"
#include "tests/core/support/LogCapture.h"
#include "tests/core/support/RecordingHostBridge.h"

namespace testing_support {

/// Answers "<answer>:<args>" and counts, in `deleted`, how often an object of it was destroyed.
class AnsweringFunction : public fn::Function {
 public:
  AnsweringFunction(std::string answer, std::atomic<int>* deleted)
      : m_sAnswer(std::move(answer)), m_pDeleted(deleted) {}
  ~AnsweringFunction() override {
    if (m_pDeleted != nullptr) ++*m_pDeleted;
  }
  std::string invoke(std::string args) override { return m_sAnswer + ":" + args; }

 private:
  std::string m_sAnswer;
  std::atomic<int>* m_pDeleted = nullptr;
};

class CommandFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fn::FunctionFactory::getInstance()->clear();
    m_bridge = std::make_shared<RecordingHostBridge>();
    setHostBridge(m_bridge);
    m_log = std::make_unique<LogCapture>();
  }
  void TearDown() override {
    m_log.reset();
    setHostBridge(nullptr);
    fn::FunctionFactory::getInstance()->clear();
  }

  static fn::FunctionFactory* factory() { return fn::FunctionFactory::getInstance(); }

  std::shared_ptr<RecordingHostBridge> m_bridge;
  std::unique_ptr<LogCapture> m_log;
};

}  // namespace testing_support
