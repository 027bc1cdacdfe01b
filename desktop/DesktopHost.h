// The desktop host program: sets the engine up as a device would (frame size, writable folder,
// resource root), installs the Asio host bridge, launches the application and runs its frame
// loop in real time or stepped, printing what changes and playing the scripted roads; headless,
// or in a window with sound, with screenshots when asked.
#pragma once

#include <cstdio>

#include "desktop/DesktopOptions.h"

/// Exit codes of ddz-desktop.
inline constexpr int kExitPassed = 0;    ///< the roads ended where they should (or no script)
inline constexpr int kExitFailed = 1;    ///< a road failed or timed out
inline constexpr int kExitUsage = 2;     ///< bad flags or an unknown road
inline constexpr int kExitNoWindow = 3;  ///< --window, but no display: the client never started

/// Runs the host until the roads end (or, without a script, until interrupted, the window is
/// closed or the director ends). Prints its own lines to `out`. Call once per process: the application object and the
/// engine are process-wide.
int runDesktopHost(const SDesktopOptions& options, std::FILE* out);
