// The desktop host program: sets the engine up as a device would (frame size, writable folder,
// resource root), installs the Asio host bridge, launches the application and runs its frame
// loop in real time or stepped, printing what changes and playing the scripted roads.
#pragma once

#include <cstdio>
#include <string>

#include "desktop/DesktopOptions.h"

/// Exit codes of ddz-desktop.
inline constexpr int kExitPassed = 0;  ///< the roads ended where they should (or no script)
inline constexpr int kExitFailed = 1;  ///< a road failed or timed out
inline constexpr int kExitUsage = 2;   ///< bad flags or an unknown road

/// Runs the host until the roads end (or, without a script, until interrupted or the director
/// ends). Prints its own lines to `out`. Call once per process: the application object and the
/// engine are process-wide.
int runDesktopHost(const SDesktopOptions& options, std::FILE* out);

/// The lines the flags that this build cannot serve print, one per flag given ("" when none).
/// The one place a window, screenshots or sound get wired in.
[[nodiscard]] std::string unavailableFeatures(const SDesktopOptions& options);
