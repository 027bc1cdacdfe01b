// The tables a feature store keeps beside the store's schema in the same file: created when
// missing, so the store's migrations need not know them. Network thread only.
#pragma once

#include <initializer_list>

namespace devserver {

class ServerLog;
class Store;

/// Runs each statement (CREATE ... IF NOT EXISTS) on the store's connection, in order; false,
/// with the log line "store: cannot create the <what> table: <error>", at the first that fails.
[[nodiscard]] bool createFeatureTables(Store& store, ServerLog& log, const char* what,
                                       std::initializer_list<const char*> statements);

}  // namespace devserver
