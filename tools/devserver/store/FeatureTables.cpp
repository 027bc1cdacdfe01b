/*
 * Runs a feature's table and index definitions in order on the store's connection, stopping at the
 * first failure.
 */
#include "devserver/store/FeatureTables.h"

#include "devserver/ServerLog.h"
#include "devserver/store/Statement.h"
#include "devserver/store/Store.h"

#include <string>

namespace devserver {

bool createFeatureTables(Store& store, ServerLog& log, const char* what,
                         std::initializer_list<const char*> statements) {
  for (const char* sql : statements) {
    // Prepared only after the previous statement has run, because an index cannot be prepared
    // before its table exists.
    Statement create(store.connection(), sql);
    if (!create.ok() || !create.run()) {
      log.write(std::string("store: cannot create the ") + what + " table: " + create.error());
      return false;
    }
  }
  return true;
}

}  // namespace devserver
