// What the fuzz targets that work on files share: a failed expectation that stops the run, and
// a temporary folder of the process that goes when the fuzzer exits.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>  // mkdtemp

namespace fuzz {

/// Stops the run, so libFuzzer keeps the input, when an expectation does not hold.
inline void check(bool condition) {
  if (!condition) std::abort();
}

/// A new folder under /tmp named after `name`, with a trailing '/'; removed at exit. One per
/// process.
inline std::string makeTemporaryFolder(const std::string& name) {
  static std::string folder;
  std::string pattern = "/tmp/" + name + ".XXXXXX";
  check(mkdtemp(pattern.data()) != nullptr);
  folder = pattern + "/";
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
  return folder;
}

}  // namespace fuzz
