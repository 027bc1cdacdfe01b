// A host bridge that keeps nothing (so a long fuzz or benchmark run cannot grow a recording) and
// answers string commands from a fixed table. Header only: the fuzz and benchmark trees, which
// build no test support library, include it too.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "core/HostBridge.h"

namespace testing_support {

class QuietHostBridge : public HostBridge {
 public:
  /// `answers`: command name -> what callLocalString answers (empty text for the others).
  explicit QuietHostBridge(std::map<std::string, std::string> answers = {})
      : m_answers(std::move(answers)) {}

  void connectMaster(const std::string&, int) override {}
  void connectRoom(const std::string&, int) override {}
  void disconnectRoom() override {}
  void sendMaster(const unsigned char*, std::size_t) override {}
  void sendRoom(const unsigned char*, std::size_t) override {}
  std::string callLocalString(const std::string& name, const std::string&) override {
    auto found = m_answers.find(name);
    return found == m_answers.end() ? std::string() : found->second;
  }

 private:
  const std::map<std::string, std::string> m_answers;  // read only: any thread may ask
};

}  // namespace testing_support
