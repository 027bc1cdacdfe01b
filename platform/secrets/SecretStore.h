// The protected store for credentials: string values by key, kept in one file encrypted with
// libsodium's secretbox (XSalsa20-Poly1305) under a random key that lives in its own owner-only
// file beside it. Values never reach the log; log lines name keys' files and what went wrong.
// Engine thread only (the client reads and writes credentials from its screens).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace platform {

/// Reads lazily on first use and writes through on every change, atomically (write, sync,
/// rename), so a crash never leaves a half-written file. A missing store reads as empty; a
/// damaged one, or one made under another key, is logged, kept aside as "secrets.dat.damaged"
/// and read as empty. A key file that is not a regular file owned by this user with owner-only
/// permissions is logged, kept aside as "secrets.key.rejected" and replaced by a new key at the
/// next write. When a file exists but cannot be read (permissions, I/O), writes are refused
/// rather than replacing what may still be good.
class SecretStore {
 public:
  static constexpr const char* kKeyFileName = "secrets.key";
  static constexpr const char* kDataFileName = "secrets.dat";
  /// Limits on what is stored; larger keys and values are refused when set.
  static constexpr size_t kMaxKeyBytes = 256;
  static constexpr size_t kMaxValueBytes = 64 * 1024;
  static constexpr size_t kMaxEntries = 256;
  /// The largest data file read or written; a set that would grow the file past it is refused,
  /// and a larger file found on disk is damaged.
  static constexpr size_t kMaxFileBytes = 1024 * 1024;

  /// The store under FileUtils::getWritablePath(), as that path is at the store's first use.
  static SecretStore* getInstance();
  /// Forgets the process-wide store, so the next getInstance() reads the files again under the
  /// writable path of that moment (tests). Does not touch the files.
  static void reset();

  /// A store whose two files live in `folder` (which must exist). An empty folder means
  /// FileUtils' writable path, looked up at first use.
  explicit SecretStore(std::string folder = "");
  SecretStore(const SecretStore&) = delete;
  SecretStore& operator=(const SecretStore&) = delete;
  /// Wipes the key from memory.
  ~SecretStore();

  /// The value stored under `key`, or `defaultValue` when there is none.
  [[nodiscard]] std::string getStringForKey(const std::string& key,
                                            const std::string& defaultValue = "");
  /// True when a value is stored under `key`.
  [[nodiscard]] bool hasKey(const std::string& key);
  /// Stores `value` (any bytes) under `key` and writes the file. Returns false with a log line,
  /// and keeps the previous value, for an empty or oversized key, an oversized value, a full
  /// store or a failed write.
  bool setStringForKey(const std::string& key, const std::string& value);
  /// Removes `key` and writes the file. True when the key is absent afterwards; false with a log
  /// line, keeping the value, when the write failed.
  bool deleteValueForKey(const std::string& key);

  /// The folder of the files, with a trailing '/' once resolved.
  [[nodiscard]] const std::string& getFolder() const { return folder_; }

 private:
  enum class FileState {
    Absent,       // no file
    Usable,       // read and verified
    Replaceable,  // damaged, foreign or rejected: kept aside, replaced at the next write
    Unreadable,   // exists but could not be read: never overwritten
  };

  void load();
  FileState loadKey();
  FileState loadValues();
  bool ensureKey();
  bool writeValues(const std::map<std::string, std::string>& values);
  void keepAside(const std::string& name, const char* suffix);
  [[nodiscard]] std::string pathOf(const std::string& name) const { return folder_ + name; }

  std::string folder_;
  bool loaded_ = false;
  bool sodiumReady_ = false;
  FileState keyState_ = FileState::Absent;
  FileState dataState_ = FileState::Absent;
  std::array<unsigned char, 32>
      key_{};  // crypto_secretbox_KEYBYTES; valid when keyState_ is Usable
  std::map<std::string, std::string> values_;
};

}  // namespace platform
