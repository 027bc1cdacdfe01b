// The installed parts of the table around the cards.
#include "table/TableParts.h"

#include <utility>

namespace {

TableParts& installed() {
  static TableParts parts;
  return parts;
}

}  // namespace

void installTableParts(TableParts parts) {
  installed() = std::move(parts);
}

const TableParts& getTableParts() {
  return installed();
}
