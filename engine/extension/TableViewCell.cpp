// TableViewCell.
#include "engine/extension/TableViewCell.h"

namespace engine::extension {

// Builds a cell without an index and passes the result of init on.
TableViewCell* TableViewCell::create() {
  auto* cell = new TableViewCell();
  return autoreleaseIfInitialised(cell, cell->init());
}

}  // namespace engine::extension
