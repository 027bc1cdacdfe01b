// One call that returns every engine singleton to its initial state, for test set-up and
// tear-down.
#pragma once

namespace engine::testing {

/// Purges the Director (scenes exit, are cleaned up and released; scheduler, action manager and
/// dispatcher emptied; view and settings back to defaults), empties the NotificationCenter and
/// every cache and store, then drains the autorelease pool. Engine thread.
void resetAllSingletons();

}  // namespace engine::testing
