// Registration of the table.
#include "table/TableRegistration.h"

#include "core/ScreenRegistry.h"

void registerTable(ScreenRegistry& registry) {
  (void)registry;  // the table scene registers here as it is built
}
