// A handle on an engine object that never hands out a destroyed one: the lookup tables of the
// layout reader keep their objects through it. Engine thread only.
#pragma once

namespace engine {
class Node;
class Ref;
}  // namespace engine

namespace zvk {

class RefSentinel;

/// Nodes are held weakly, everything else is retained:
/// - a node is not retained, because a layout's reader is kept alive by a node inside the
///   layout, and a retained node would keep that chain alive for ever. Instead the handle
///   registers a sentinel listener (a custom listener nobody dispatches) at the node's
///   scene-graph priority; the event dispatcher unregisters it when the node is cleaned up or
///   destroyed, so get() gives null from then on. A node removed with cleanup therefore reads
///   as gone even while something else still retains it.
/// - other objects (rich-text runs, physics objects, animations) hold no path back to the
///   reader, so retaining them until the handle goes is safe.
/// Copies share one hold (one sentinel per node, however many copies); the last copy to go
/// takes the sentinel off a node that is still there.
class RefHandle {
 public:
  RefHandle() = default;
  explicit RefHandle(engine::Ref* object);
  RefHandle(const RefHandle& other);
  RefHandle& operator=(const RefHandle& other);
  RefHandle(RefHandle&& other) noexcept;
  RefHandle& operator=(RefHandle&& other) noexcept;
  ~RefHandle();

  /// The object, or null when it was null, or is a node that has been cleaned up or destroyed.
  [[nodiscard]] engine::Ref* get() const;
  /// get() as a node (null for other objects).
  [[nodiscard]] engine::Node* getNode() const;

 private:
  void reset();

  engine::Ref* m_pObject = nullptr;     // retained unless it is a node
  RefSentinel* m_pSentinel = nullptr;  // shared by copies; nodes only
};

}  // namespace zvk
