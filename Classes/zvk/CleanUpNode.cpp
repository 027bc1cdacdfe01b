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
  if (reader != nullptr) reader->retain();
  node->m_pReader = reader;
  node->m_bRunsHandlers = runsHandlers;
  return engine::autoreleaseIfInitialised(node, node->init());
}

CleanUpNode::~CleanUpNode() { releaseReader(); }

void CleanUpNode::onEnter() {
  engine::Node::onEnter();
  runHandlers(kEnterEvent);
}

void CleanUpNode::onExit() {
  retain();  // an exit handler may remove the root and free this node before the base exit
  runHandlers(kExitEvent);
  engine::Node::onExit();
  release();
}

void CleanUpNode::runHandlers(const char* eventName) {
  if (m_bRunsHandlers && m_pReader != nullptr) m_pReader->runEventHandlers(eventName);
}

void CleanUpNode::cleanup() {
  engine::Node::cleanup();
  releaseReader();
}

void CleanUpNode::releaseReader() {
  ZVKReader* reader = m_pReader;
  m_pReader = nullptr;  // before the release, which may destroy the reader and its tables
  if (reader != nullptr) reader->release();
}

}  // namespace zvk
