// Reads arbitrary bytes as the credential store's data file. Checks that nothing crashes, that a
// value read never exceeds the store's limits, that a refused file is kept aside and reads as
// empty, and that the store then accepts a write that a fresh store reads back.
//
// Input: one byte picks the form (even: the data file as it stands, so the fuzzer meets the
// header and the integrity check; odd: the rest is the sealed contents, sealed here under the
// store's own key and header, so the fuzzer reaches the entry parser behind the check), then
// the bytes.
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "platform/secrets/SecretStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The data file's header as the store writes it: magic (4), version (1), key id (16), nonce.
constexpr std::size_t kHeaderBytes = 4 + 1 + 16 + crypto_secretbox_NONCEBYTES;
const char* const kProbes[] = {"account", "password", "k", ""};

using fuzz::check;

std::vector<unsigned char> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const unsigned char* bytes, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

struct Setup {
  std::string folder;
  std::vector<unsigned char> key;     // the key file the store made
  std::vector<unsigned char> header;  // the header of a data file it wrote
};

// A folder in which the store itself has made its key and written one value.
const Setup& setUp() {
  static const Setup setup = [] {
    Setup s;
    engine::setLogSink([](const std::string&) {});
    check(sodium_init() >= 0);
    s.folder = fuzz::makeTemporaryFolder("secret_store_fuzz");
    {
      platform::SecretStore store(s.folder);
      check(store.setStringForKey("account", "seed"));
    }
    s.key = readFile(s.folder + platform::SecretStore::kKeyFileName);
    check(s.key.size() == crypto_secretbox_KEYBYTES);
    std::vector<unsigned char> data = readFile(s.folder + platform::SecretStore::kDataFileName);
    check(data.size() > kHeaderBytes);
    s.header.assign(data.begin(), data.begin() + kHeaderBytes);
    return s;
  }();
  return setup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const Setup& setup = setUp();
  const std::string dataPath = setup.folder + platform::SecretStore::kDataFileName;
  std::filesystem::remove(dataPath + ".damaged");
  if ((data[0] & 1) == 0) {
    writeFile(dataPath, data + 1, size - 1);
  } else {
    std::vector<unsigned char> file(setup.header);
    file.resize(kHeaderBytes + crypto_secretbox_MACBYTES + (size - 1));
    const unsigned char* nonce = setup.header.data() + kHeaderBytes - crypto_secretbox_NONCEBYTES;
    crypto_secretbox_easy(file.data() + kHeaderBytes, data + 1, size - 1, nonce, setup.key.data());
    writeFile(dataPath, file.data(), file.size());
  }

  bool anyValue = false;
  {
    platform::SecretStore store(setup.folder);
    for (const char* key : kProbes) {
      const std::string value = store.getStringForKey(key, "");
      check(value.size() <= platform::SecretStore::kMaxValueBytes);
      check(store.hasKey(key) || value.empty());
      anyValue = anyValue || store.hasKey(key);
    }
    const bool refused = std::filesystem::exists(dataPath + ".damaged");
    check(!(refused && anyValue));  // a refused file gives nothing
    // The store recovers: a write goes through and a fresh store reads it back.
    check(store.setStringForKey("password", "s3cret"));
  }
  platform::SecretStore again(setup.folder);
  check(again.getStringForKey("password") == "s3cret");
  return 0;
}
