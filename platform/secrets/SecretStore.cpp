// The protected store: a secretbox-sealed file of key/value entries and its key file.
#include "platform/secrets/SecretStore.h"

#include <fcntl.h>  // open flags: O_NOFOLLOW refuses a planted symbolic link
#include <sodium.h>
#include <sys/stat.h>  // fstat, fchmod: the key file must stay owner-only
#include <unistd.h>

#include <cerrno>
#include <cstdio>   // std::rename
#include <cstring>  // strerror, memcmp
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace platform {
namespace {

// Data file layout: magic, format version, key id, nonce, then the sealed contents (MAC first).
// The contents: a u32 entry count, then per entry a u32 key length, the key, a u32 value length
// and the value; all integers little-endian.
constexpr unsigned char kMagic[4] = {'D', 'D', 'Z', 'S'};
// loadValues accepts only this version, so raising it makes existing files count as not being
// store files.
constexpr unsigned char kVersion = 1;
constexpr size_t kKeyIdBytes = 16;
// With a 24-byte nonce this is 4 + 1 + 16 + 24 = 45: the key id starts at byte 5, the nonce at 21
// and the sealed contents at 45.
constexpr size_t kHeaderBytes = sizeof kMagic + 1 + kKeyIdBytes + crypto_secretbox_NONCEBYTES;
// The BLAKE2b key that makes the key id; any fixed text of 16 to 64 bytes would do.
constexpr char kKeyIdContext[] = "ddz-secret-store-key-id";

static_assert(crypto_secretbox_KEYBYTES == 32, "the key array in SecretStore.h holds 32 bytes");
// The - 1 leaves out the terminating zero, here and in keyIdOf.
static_assert(sizeof kKeyIdContext - 1 >= crypto_generichash_KEYBYTES_MIN,
              "key id context too short");
std::unique_ptr<SecretStore>& sharedStore() {
  static std::unique_ptr<SecretStore> store;
  return store;
}

// Copies the text, as strerror may reuse its buffer. Call it before anything else can change
// errno.
std::string errnoText() {
  return std::strerror(errno);
}

// Plaintext that is wiped when it goes out of scope.
class WipedBytes {
 public:
  // loadValues passes the size to decrypt into; writeValues starts empty and appends.
  explicit WipedBytes(size_t size = 0) : bytes_(size) {}
  // Not copyable, so passing one around cannot silently duplicate the plaintext.
  WipedBytes(const WipedBytes&) = delete;
  WipedBytes& operator=(const WipedBytes&) = delete;
  ~WipedBytes() {
    // Unlike a plain memset, sodium_memzero is not optimised away just before the memory is freed.
    if (!bytes_.empty()) sodium_memzero(bytes_.data(), bytes_.size());
  }
  std::vector<unsigned char>& bytes() { return bytes_; }

 private:
  std::vector<unsigned char> bytes_;
};

// Lowest byte first, whatever the machine's own order: 258 is written as 2, 1, 0, 0.
void appendU32(std::vector<unsigned char>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<unsigned char>(value >> shift));
}

// Reads a u32 at `pos`; false when fewer than four bytes remain.
bool readU32(const std::vector<unsigned char>& in, size_t& pos, uint32_t& value) {
  // Relies on pos never exceeding the size, which holds because each reader advances only past
  // bytes it has checked.
  if (in.size() - pos < 4) return false;
  value = 0;
  // Goes from the highest byte down, undoing appendU32: 2, 1, 0, 0 becomes 258 again.
  for (int i = 3; i >= 0; --i) value = (value << 8) | in[pos + static_cast<size_t>(i)];
  pos += 4;
  return true;
}

// Reads a length and that many bytes. On failure pos may already be past the length, so callers
// give up at once.
bool readText(const std::vector<unsigned char>& in, size_t& pos, size_t maxBytes,
              std::string& out) {
  uint32_t length = 0;
  // The length is compared with both the cap and the bytes left before anything is copied, so a
  // false length cannot cause a large allocation or a read past the end.
  if (!readU32(in, pos, length) || length > maxBytes || in.size() - pos < length) return false;
  out.assign(reinterpret_cast<const char*>(in.data() + pos), length);
  pos += length;
  return true;
}

// Accepts only what serialiseEntries could have written under the store's limits, and touches
// `out` only when the whole input is good.
bool parseEntries(const std::vector<unsigned char>& in, std::map<std::string, std::string>& out) {
  size_t pos = 0;
  uint32_t count = 0;
  if (!readU32(in, pos, count) || count > SecretStore::kMaxEntries) return false;
  std::map<std::string, std::string> values;
  for (uint32_t i = 0; i < count; ++i) {
    std::string key;
    std::string value;
    // Evaluated left to right, so the key is read before the value. An empty or repeated key makes
    // the contents malformed.
    if (!readText(in, pos, SecretStore::kMaxKeyBytes, key) || key.empty() ||
        !readText(in, pos, SecretStore::kMaxValueBytes, value) ||
        !values.emplace(std::move(key), std::move(value)).second) {
      return false;
    }
  }
  // Bytes left over after the last entry also count as malformed.
  if (pos != in.size()) return false;
  out.swap(values);
  return true;
}

void serialiseEntries(const std::map<std::string, std::string>& values,
                      std::vector<unsigned char>& out) {
  appendU32(out, static_cast<uint32_t>(values.size()));
  for (const auto& [key, value] : values) {
    appendU32(out, static_cast<uint32_t>(key.size()));
    out.insert(out.end(), key.begin(), key.end());
    appendU32(out, static_cast<uint32_t>(value.size()));
    out.insert(out.end(), value.begin(), value.end());
  }
}

// The size of the data file that would hold `values`.
size_t fileBytesFor(const std::map<std::string, std::string>& values) {
  // Must match what serialiseEntries and writeValues produce. One entry of key "a" and value "xyz"
  // takes 45 + 16 + 4 + 8 + 1 + 3 = 77 bytes.
  size_t bytes = kHeaderBytes + crypto_secretbox_MACBYTES + 4;
  for (const auto& [key, value] : values) bytes += 8 + key.size() + value.size();
  return bytes;
}

// A keyed hash of the secret key. The result can stand unencrypted in the data file, and lets
// loadValues tell a different key from damaged contents.
void keyIdOf(const unsigned char* key, unsigned char* id) {
  crypto_generichash(id, kKeyIdBytes, key, crypto_secretbox_KEYBYTES,
                     reinterpret_cast<const unsigned char*>(kKeyIdContext),
                     sizeof kKeyIdContext - 1);
}

// What opening one of the store's files gave.
enum class OpenResult { Opened, Absent, Link, Failed };

// Opens without following a symbolic link or blocking on a special file.
OpenResult openForReading(const std::string& path, int& fd) {
  fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) return OpenResult::Opened;
  // Kept apart from Failed because an absent file may be created, while one that exists but cannot
  // be opened must not be replaced.
  if (errno == ENOENT) return OpenResult::Absent;
  // With O_NOFOLLOW, open reports a symbolic link at the end of the path this way.
  if (errno == ELOOP) return OpenResult::Link;
  return OpenResult::Failed;
}

// Reads exactly `size` bytes; false on a read error or a short file.
bool readAll(int fd, unsigned char* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::read(fd, out + done, size - done);
    // A signal may interrupt the call before it has moved any bytes, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// One write may take only part of the data, so the loop goes on from where it stopped.
bool writeAll(int fd, const unsigned char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes `data` to `path` through a fresh owner-only temporary file, synced and renamed over
// the target, then syncs the folder so the rename itself survives a crash.
bool writeFileAtomically(const std::string& folder, const std::string& path,
                         const unsigned char* data, size_t size) {
  // In the same folder as the target, because rename cannot move a file between file systems.
  const std::string temporary = path + ".tmp";
  ::unlink(temporary.c_str());  // a leftover of a crash; O_EXCL below then never follows a link
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    engine::log("secrets: could not create %s (%s)", temporary.c_str(), errnoText().c_str());
    return false;
  }
  // fchmod sets the exact mode whatever the umask was. The sync comes before the rename, so after
  // a crash the final name does not point to contents that never reached the disk.
  bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, data, size) && ::fsync(fd) == 0;
  std::string failure = ok ? "" : errnoText();
  // close can report a late write error. It runs in any case, but does not overwrite an earlier
  // reason.
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = errnoText();
  }
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    failure = errnoText();
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    engine::log("secrets: could not write %s (%s)", path.c_str(), failure.c_str());
    return false;
  }
  // The new file is already in place by now, so a failure to open or sync the folder is not
  // reported.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

// Creates the shared store on first use and again after reset.
SecretStore* SecretStore::getInstance() {
  std::unique_ptr<SecretStore>& store = sharedStore();
  if (!store) store = std::make_unique<SecretStore>();
  return store.get();
}

// Pointers from getInstance are invalid afterwards. The next store reads its files afresh.
void SecretStore::reset() {
  sharedStore().reset();
}

SecretStore::SecretStore(std::string folder) : folder_(std::move(folder)) {}

SecretStore::~SecretStore() {
  sodium_memzero(key_.data(), key_.size());
}

std::string SecretStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
  load();
  // A key stored with an empty value returns that empty value, not the default.
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool SecretStore::hasKey(const std::string& key) {
  load();
  return values_.count(key) != 0;
}

// Checks the limits, writes a changed copy to disk, and adopts the copy only if the write
// succeeded. Memory therefore never holds a value that was refused.
bool SecretStore::setStringForKey(const std::string& key, const std::string& value) {
  load();
  if (key.empty() || key.size() > kMaxKeyBytes) {
    engine::log("secrets: set refused: a key must be 1 to %zu bytes (got %zu)", kMaxKeyBytes,
                key.size());
    return false;
  }
  if (value.size() > kMaxValueBytes) {
    engine::log("secrets: set refused: a value must be at most %zu bytes (got %zu)", kMaxValueBytes,
                value.size());
    return false;
  }
  // Counts only for new keys, so a full store can still change the values it has.
  if (values_.count(key) == 0 && values_.size() >= kMaxEntries) {
    engine::log("secrets: set refused: the store already holds %zu values", kMaxEntries);
    return false;
  }
  std::map<std::string, std::string> next = values_;
  next[key] = value;
  // Never write a file this store would refuse to read back.
  if (fileBytesFor(next) > kMaxFileBytes) {
    engine::log("secrets: set refused: the store would grow past %zu bytes", kMaxFileBytes);
    return false;
  }
  if (!writeValues(next)) return false;
  values_.swap(next);
  return true;
}

bool SecretStore::deleteValueForKey(const std::string& key) {
  load();
  // Nothing to remove is a success, and the file is not rewritten.
  if (values_.count(key) == 0) return true;
  std::map<std::string, std::string> next = values_;
  next.erase(key);
  if (!writeValues(next)) return false;
  values_.swap(next);
  return true;
}

// Every public read or write calls this first; the files are read on the first call only.
void SecretStore::load() {
  if (loaded_) return;
  // Set before the work, so a failed load is not repeated, and its log lines not either, on each
  // later call.
  loaded_ = true;
  if (folder_.empty()) folder_ = engine::FileUtils::getInstance()->getWritablePath();
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
  // sodium_init returns 1 when the library was already initialised, which is fine too.
  sodiumReady_ = sodium_init() >= 0;
  if (!sodiumReady_) {
    engine::log("secrets: libsodium could not start; the store reads empty and refuses writes");
    return;
  }
  // The key comes first, because loadValues needs both its bytes and its state.
  keyState_ = loadKey();
  dataState_ = loadValues();
}

// Sorts the key file into four states. Absent and Replaceable let ensureKey make a new key;
// Unreadable forbids it, since the file may hold a good key that still opens the data.
SecretStore::FileState SecretStore::loadKey() {
  const std::string path = pathOf(kKeyFileName);
  int fd = -1;
  switch (openForReading(path, fd)) {
    case OpenResult::Opened:
      break;
    case OpenResult::Absent:
      return FileState::Absent;
    case OpenResult::Link:
      engine::log("secrets: the key file %s is a symbolic link; it is not used", path.c_str());
      keepAside(kKeyFileName, ".rejected");
      return FileState::Replaceable;
    case OpenResult::Failed:
      engine::log("secrets: the key file %s could not be opened (%s)", path.c_str(),
                  errnoText().c_str());
      return FileState::Unreadable;
  }
  struct stat info {};
  const char* problem = nullptr;
  // Examines the open descriptor rather than the path, so the file checked is the same one that is
  // read.
  if (::fstat(fd, &info) != 0) {
    problem = "could not be examined";
  } else if (!S_ISREG(info.st_mode)) {
    problem = "is not a regular file";
  } else if (info.st_uid != ::geteuid()) {
    problem = "belongs to another user";
  } else if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    problem = "is open to other users (it must be owner-only)";
  } else if (info.st_size != static_cast<off_t>(key_.size())) {
    problem = "has the wrong size";
  }
  if (problem == nullptr && !readAll(fd, key_.data(), key_.size())) {
    ::close(fd);
    // A read that failed part way may have left some key bytes behind.
    sodium_memzero(key_.data(), key_.size());
    engine::log("secrets: the key file %s could not be read (%s)", path.c_str(),
                errnoText().c_str());
    return FileState::Unreadable;
  }
  ::close(fd);
  if (problem != nullptr) {
    engine::log("secrets: the key file %s %s; it is not used", path.c_str(), problem);
    keepAside(kKeyFileName, ".rejected");
    return FileState::Replaceable;
  }
  return FileState::Usable;
}

// Fills values_ only when every check passes; otherwise the store reads as empty. The state
// returned decides whether writeValues may later put a new file in this place.
SecretStore::FileState SecretStore::loadValues() {
  const std::string path = pathOf(kDataFileName);
  int fd = -1;
  switch (openForReading(path, fd)) {
    case OpenResult::Opened:
      break;
    case OpenResult::Absent:
      engine::log("secrets: no data file %s yet; the store is empty", path.c_str());
      return FileState::Absent;
    case OpenResult::Link:
      engine::log("secrets: the data file %s is a symbolic link; read as empty", path.c_str());
      keepAside(kDataFileName, ".damaged");
      return FileState::Replaceable;
    case OpenResult::Failed:
      engine::log("secrets: the data file %s could not be opened (%s); read as empty", path.c_str(),
                  errnoText().c_str());
      return FileState::Unreadable;
  }
  // Without the key nobody can tell whether the data is good, so it stays where it is and is not
  // moved aside.
  if (keyState_ == FileState::Unreadable) {
    ::close(fd);
    engine::log("secrets: the key file could not be read, so neither can %s; read as empty",
                path.c_str());
    return FileState::Unreadable;
  }
  struct stat info {};
  std::vector<unsigned char> file;
  const char* problem = nullptr;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = "is not a regular file";
  } else if (static_cast<unsigned long long>(info.st_size) > kMaxFileBytes) {
    problem = "is larger than any store file";
  } else {
    // An empty file passes the read and is then refused as too short for a header.
    file.resize(static_cast<size_t>(info.st_size));
    if (!readAll(fd, file.data(), file.size())) {
      ::close(fd);
      engine::log("secrets: the data file %s could not be read (%s); read as empty", path.c_str(),
                  errnoText().c_str());
      return FileState::Unreadable;
    }
  }
  ::close(fd);

  unsigned char ownId[kKeyIdBytes];
  // ownId stays unset without a usable key; the branch for a missing key below comes before the
  // comparison that reads it.
  if (keyState_ == FileState::Usable) keyIdOf(key_.data(), ownId);
  if (problem != nullptr) {
    // already named
  } else if (file.size() < kHeaderBytes + crypto_secretbox_MACBYTES ||
             std::memcmp(file.data(), kMagic, sizeof kMagic) != 0 ||
             file[sizeof kMagic] != kVersion) {
    problem = "is not a store file";
  } else if (keyState_ != FileState::Usable) {
    // Whatever key is made later could not open this data, so it is moved out of the way now.
    problem = "has no usable key beside it";
  } else if (std::memcmp(file.data() + sizeof kMagic + 1, ownId, kKeyIdBytes) != 0) {
    problem = "was made under another key";
  }
  if (problem == nullptr) {
    const unsigned char* nonce = file.data() + sizeof kMagic + 1 + kKeyIdBytes;
    const unsigned char* sealed = file.data() + kHeaderBytes;
    size_t sealedBytes = file.size() - kHeaderBytes;
    // The length check above guarantees at least the MAC, so this cannot wrap. An empty store
    // still has 4 bytes here for its count.
    WipedBytes plain(sealedBytes - crypto_secretbox_MACBYTES);
    // The MAC is verified first: a wrong key or a changed byte gives an error and no plaintext.
    if (crypto_secretbox_open_easy(plain.bytes().data(), sealed, sealedBytes, nonce, key_.data()) !=
        0) {
      problem = "failed its integrity check";
    } else if (!parseEntries(plain.bytes(), values_)) {
      problem = "holds malformed entries";
    }
  }
  if (problem != nullptr) {
    engine::log("secrets: the data file %s %s; read as empty", path.c_str(), problem);
    keepAside(kDataFileName, ".damaged");
    return FileState::Replaceable;
  }
  return FileState::Usable;
}

// Makes the key only when something is first written, so merely reading creates no files.
bool SecretStore::ensureKey() {
  if (keyState_ == FileState::Usable) return true;
  if (keyState_ == FileState::Unreadable) {
    engine::log(
        "secrets: write refused: the key file exists but could not be read, so it is not replaced");
    return false;
  }
  std::array<unsigned char, crypto_secretbox_KEYBYTES> fresh{};
  crypto_secretbox_keygen(fresh.data());
  bool ok = writeFileAtomically(folder_, pathOf(kKeyFileName), fresh.data(), fresh.size());
  // The new key is adopted only once it is on disk; otherwise data could be sealed under a key
  // that is lost at exit.
  if (ok) {
    key_ = fresh;
    keyState_ = FileState::Usable;
  }
  // Runs on success and failure alike, so no copy of the key stays on the stack.
  sodium_memzero(fresh.data(), fresh.size());
  return ok;
}

// Seals the given values as a whole new file. values_ is left alone, and callers update it after
// this returns true.
bool SecretStore::writeValues(const std::map<std::string, std::string>& values) {
  if (!sodiumReady_) {
    engine::log("secrets: write refused: libsodium is not available");
    return false;
  }
  // Writing now would destroy entries that may only be out of reach for the moment.
  if (dataState_ == FileState::Unreadable) {
    engine::log(
        "secrets: write refused: the data file exists but could not be read, so it is not "
        "replaced");
    return false;
  }
  // Must come before sealing, as it may be what fills key_.
  if (!ensureKey()) return false;

  WipedBytes plain;
  serialiseEntries(values, plain.bytes());
  // Sized exactly, since sealing adds only the MAC to the plaintext length.
  std::vector<unsigned char> file(kHeaderBytes + crypto_secretbox_MACBYTES + plain.bytes().size());
  std::memcpy(file.data(), kMagic, sizeof kMagic);
  file[sizeof kMagic] = kVersion;
  keyIdOf(key_.data(), file.data() + sizeof kMagic + 1);
  unsigned char* nonce = file.data() + sizeof kMagic + 1 + kKeyIdBytes;
  // Drawn anew for each write, because secretbox must not use a nonce twice with the same key. It
  // is stored unencrypted, as opening needs it.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(file.data() + kHeaderBytes, plain.bytes().data(), plain.bytes().size(),
                        nonce, key_.data());
  if (!writeFileAtomically(folder_, pathOf(kDataFileName), file.data(), file.size())) return false;
  // A file that was absent or set aside has now been replaced by a good one.
  dataState_ = FileState::Usable;
  return true;
}

// Renames a rejected file instead of deleting it, so its contents can still be looked at.
void SecretStore::keepAside(const std::string& name, const char* suffix) {
  const std::string from = pathOf(name);
  const std::string to = from + suffix;
  // Rename replaces an earlier file of that name, so only the latest rejected one is kept. A
  // symbolic link is moved itself, not its target.
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    engine::log("secrets: could not keep %s aside as %s (%s)", from.c_str(), to.c_str(),
                errnoText().c_str());
  }
}

}  // namespace platform
