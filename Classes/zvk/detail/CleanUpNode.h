// The invisible child that ties a layout's reader to the layout's root node: it keeps the reader
// alive while the root lives and runs the layout's enter and exit handlers. Engine thread only.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace zvk {

class ZVKReader;

/// Draws nothing and has no size. Holds one reference to its reader, dropped exactly once: on
/// cleanup (the root removed with cleanup) or, for a root that is never cleaned up, when the
/// node is destroyed.
class CleanUpNode : public engine::Node {
 public:
  /// Retains `reader` (null gives a node that holds nothing). With `runsHandlers`, entering the
  /// stage runs the reader's "onEnter" handlers and leaving it the "onExit" ones; a layout has one
  /// such node however many files it includes. Never null.
  static CleanUpNode* create(ZVKReader* reader, bool runsHandlers);

  void onEnter() override;
  void onExit() override;
  /// Releases the reader (once), after the base cleanup.
  void cleanup() override;

  /// The reader still held, or null after cleanup.
  [[nodiscard]] ZVKReader* getReader() const { return m_pReader.get(); }
  [[nodiscard]] bool runsHandlers() const { return m_bRunsHandlers; }

 protected:
  CleanUpNode();
  ~CleanUpNode() override;

 private:
  void runHandlers(const char* eventName);

  engine::RefPtr<ZVKReader> m_pReader;  // until released once
  bool m_bRunsHandlers = false;
};

}  // namespace zvk
