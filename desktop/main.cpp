// ddz-desktop: the client on a desktop, headless, against a lobby server given by flag.
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/DesktopHost.h"
#include "desktop/DesktopOptions.h"
#include "desktop/Road.h"

// Parses the flags, then either reports a bad command line on stderr, prints the help with the
// road list, or runs the desktop host, whose result becomes the exit code.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  SDesktopOptions options;
  std::string error;
  // Tested before help, so a failed parse exits with the usage code.
  if (!parseDesktopOptions(args, options, error)) {
    std::fprintf(stderr, "ddz-desktop: %s\n%s", error.c_str(), desktopUsage().c_str());
    return kExitUsage;
  }
  if (options.help) {
    std::fputs(desktopUsage().c_str(), stdout);
    std::fputs("roads:\n", stdout);
    for (const SRoad& road : builtInRoads())
      std::printf("  %-16s %s\n", road.name.c_str(), road.summary.c_str());
    return kExitPassed;
  }
  return runDesktopHost(options, stdout);
}
