// A handle on an engine object that never hands out a destroyed one: the lookup tables of the
// layout reader keep their objects through it. Engine thread only.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

namespace zvk {

/// Nodes are held weakly, everything else is retained:
/// - a node is not retained, because a layout's reader is kept alive by a node inside the
///   layout, and a retained node would keep that chain alive for ever. The handle reads null
///   once the node is destroyed or cleaned up (a node removed with cleanup is on its way out,
///   so it reads as gone even while something else still retains it).
/// - other objects (rich-text runs, physics objects, animations) hold no path back to the
///   reader, so retaining them until the handle goes is safe.
/// A handle is a small value: copies are independent and cost the node nothing.
class RefHandle {
 public:
  RefHandle() = default;
  explicit RefHandle(engine::Ref* object);

  /// The object, or null when it was null, or is a node that has been cleaned up or destroyed.
  [[nodiscard]] engine::Ref* get() const;
  /// get() as a node (null for other objects).
  [[nodiscard]] engine::Node* getNode() const;

 private:
  engine::WeakPtr<engine::Node> m_node;  // nodes
  unsigned int m_uNodeCleanups = 0;      // the node's cleanup count when it was entered
  engine::RefPtr<engine::Ref> m_object;  // everything else
};

}  // namespace zvk
