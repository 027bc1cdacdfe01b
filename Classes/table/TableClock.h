// The wall clock of the table: the seconds since the epoch that pace the idle avatar animations
// and the local time of the top bar's clock. Tests put a clock of their own in its place.
// Engine thread only.
#pragma once

#include <ctime>
#include <functional>

namespace TableClock {

/// Seconds since the epoch, from the installed source (the system clock by default).
[[nodiscard]] std::time_t now();
/// now() as local time.
[[nodiscard]] std::tm localNow();
/// Replaces the source; an empty function puts the system clock back.
void setSource(std::function<std::time_t()> source);

}  // namespace TableClock
