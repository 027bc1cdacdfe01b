// Steps the engine's frame loop from a test until a condition holds, bounded in wall time, so
// that results the network workers queue for the engine thread get delivered.
#pragma once

#include <functional>

namespace test_support {

/// Runs Director::mainLoop frames (sleeping about a millisecond between them) until `done()`
/// is true or `seconds` of wall time have passed. Returns done()'s last value.
bool pumpUntil(const std::function<bool()>& done, double seconds = 10.0);

/// Runs frames for `seconds` of wall time, for checking that something does not happen.
void pumpFor(double seconds);

/// Waits, without running frames, until `done()` or `seconds` pass. Returns done()'s last value.
bool waitUntil(const std::function<bool()>& done, double seconds = 10.0);

}  // namespace test_support
