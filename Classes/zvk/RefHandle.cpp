// Weak handles on nodes, retaining handles on other engine objects.
#include "zvk/RefHandle.h"

#include "engine/scene/Node.h"

namespace zvk {

RefHandle::RefHandle(engine::Ref* object) {
  if (auto* node = dynamic_cast<engine::Node*>(object)) {
    m_node = engine::WeakPtr<engine::Node>(node);
    // The count is stored at entry because getNode() tests it for equality, so cleanups that ran
    // before the handle was made do not count against the node.
    m_uNodeCleanups = node->getCleanupCount();
  } else {
    m_object = object;
  }
}

engine::Ref* RefHandle::get() const {
  if (engine::Node* node = getNode()) return node;
  // For a node handle m_object is null, so a node that is gone yields null here.
  return m_object;
}

engine::Node* RefHandle::getNode() const {
  engine::Node* node = m_node.get();
  return node != nullptr && node->getCleanupCount() == m_uNodeCleanups ? node : nullptr;
}

}  // namespace zvk
