// A callback target for the dialog tests: each callback appends what it saw to a shared list,
// and the destructor says so too, so a test can tell whether the target was still alive.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace testing_support {

class RecordingTarget : public engine::Ref {
 public:
  explicit RecordingTarget(std::vector<std::string>* events) : m_pEvents(events) {}
  ~RecordingTarget() override { m_pEvents->push_back("destroyed"); }

  /// Records "yes <data>" (the data as text) and whether a node was passed.
  void onData(engine::Node* node, void* data) {
    m_pEvents->push_back(std::string(node == nullptr ? "data " : "data+node ") +
                         (data == nullptr ? "null" : static_cast<const char*>(data)));
    if (m_onData) m_onData();
  }
  void onNoData() {
    m_pEvents->push_back("nodata");
    if (m_onData) m_onData();
  }
  /// Runs inside either callback, after it is recorded.
  void setHook(std::function<void()> hook) { m_onData = std::move(hook); }

 private:
  std::vector<std::string>* m_pEvents;
  std::function<void()> m_onData;
};

/// A node that is a dialog's target and its holder at once (a scene layer hanging its own dialog),
/// saying when it is destroyed.
class RecordingNode : public engine::Node {
 public:
  static RecordingNode* create(std::vector<std::string>* events) {
    auto* node = new RecordingNode(events);
    return engine::autoreleaseIfInitialised(node, node->init());
  }
  ~RecordingNode() override { m_pEvents->push_back("destroyed"); }
  void onData(engine::Node*, void*) { m_pEvents->push_back("data"); }

 private:
  explicit RecordingNode(std::vector<std::string>* events) : m_pEvents(events) {}
  std::vector<std::string>* m_pEvents;
};

}  // namespace testing_support
