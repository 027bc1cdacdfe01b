// The clean-up node of a layout root.
#include "zvk/detail/CleanUpNode.h"

#include "zvk/ZVKReader.h"

namespace zvk {
namespace {

constexpr const char* kEnterEvent = "onEnter";
constexpr const char* kExitEvent = "onExit";

}  // namespace

CleanUpNode* CleanUpNode::create(ZVKReader* reader, bool runsHandlers) {
  auto* node = new CleanUpNode();
  node->m_pReader = reader;
  node->m_bRunsHandlers = runsHandlers;
  return engine::autoreleaseIfInitialised(node, node->init());
}

CleanUpNode::CleanUpNode() = default;

CleanUpNode::~CleanUpNode() = default;

void CleanUpNode::onEnter() {
  engine::Node::onEnter();
  runHandlers(kEnterEvent);
}

void CleanUpNode::onExit() {
  // An exit handler may remove the root and free this node before the base exit.
  const engine::RefPtr<CleanUpNode> self(this);
  runHandlers(kExitEvent);
  engine::Node::onExit();
}

void CleanUpNode::runHandlers(const char* eventName) {
  if (m_bRunsHandlers && m_pReader != nullptr) m_pReader->runEventHandlers(eventName);
}

void CleanUpNode::cleanup() {
  engine::Node::cleanup();
  m_pReader.reset();  // reads null before the release, which may destroy the reader and its tables
}

}  // namespace zvk
