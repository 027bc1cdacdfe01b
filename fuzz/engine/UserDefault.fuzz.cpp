// Reads arbitrary bytes as the key-value store's file. Checks that nothing crashes, that every
// typed read of a few keys gives a value or the default, and that the store then writes a file
// that reads back as exactly what it held (a damaged file is kept aside and the store starts
// empty, never half-read).
//
// Input: the file's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Keys the seeds use, and the one the target writes.
const char* const kProbes[] = {"account", "musicVolume", "k", "a", ""};
constexpr const char* kWritten = "fuzz.written";

using fuzz::check;

const std::string& folder() {
  static const std::string path = [] {
    engine::setLogSink([](const std::string&) {});
    const std::string folder = fuzz::makeTemporaryFolder("user_default_fuzz");
    engine::FileUtils::getInstance()->setWritablePath(folder);
    return folder;
  }();
  return path;
}

struct Probe {
  bool present;
  std::string text;
};

std::vector<Probe> probe(engine::UserDefault& store) {
  std::vector<Probe> seen;
  for (const char* key : kProbes) {
    (void)store.getBoolForKey(key, true);
    (void)store.getIntegerForKey(key, -7);
    (void)store.getFloatForKey(key, -7.f);
    (void)store.getDoubleForKey(key, -7.0);
    seen.push_back({store.hasKey(key), store.getStringForKey(key, "<none>")});
    check(seen.back().present || seen.back().text == "<none>");
  }
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = folder();
  const std::string path = dir + engine::UserDefault::kFileName;
  std::filesystem::remove(path + ".damaged");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::UserDefault::reset();
  engine::UserDefault& store = *engine::UserDefault::getInstance();
  const std::vector<Probe> before = probe(store);
  if (std::filesystem::exists(path + ".damaged")) {
    for (const Probe& p : before) check(!p.present);  // nothing of a damaged file is kept
  }

  // Write through and read back: every value survives, the input's bytes as a value too.
  const std::string value(reinterpret_cast<const char*>(data), size < 256 ? size : 256);
  store.setStringForKey(kWritten, value);
  check(store.flush());
  engine::UserDefault::reset();
  const std::vector<Probe> after = probe(store);
  for (std::size_t i = 0; i < before.size(); ++i) {
    check(after[i].present == before[i].present && after[i].text == before[i].text);
  }
  check(store.getStringForKey(kWritten) == value);
  return 0;
}
