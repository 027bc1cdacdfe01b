// One row (or column) of a TableView: a plain node that remembers which index it shows. Engine
// thread only.
#pragma once

#include "engine/scene/Node.h"

namespace engine::extension {

/// Anchor (0, 0). The table view positions it and sets its index; the data source fills it.
class TableViewCell : public Node {
 public:
  static constexpr long INVALID_INDEX = -1;

  /// Never null.
  static TableViewCell* create();

  /// The index the cell shows, or INVALID_INDEX while it is free.
  [[nodiscard]] long getIdx() const { return idx_; }
  void setIdx(long idx) { idx_ = idx; }
  /// Marks the cell free (index INVALID_INDEX). Children and other properties stay.
  virtual void reset() { idx_ = INVALID_INDEX; }

 protected:
  TableViewCell() = default;

 private:
  long idx_ = INVALID_INDEX;
};

}  // namespace engine::extension
