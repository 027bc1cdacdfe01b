// The persistent key-value store ("UserDefault.xml" under the writable path), with typed access.
// Engine thread only.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace engine {

/// Typed settings that survive a restart. The file is read on first use after a reset; every
/// change is written through at once, atomically (write and rename), so a crash or a missing
/// flush loses nothing. A missing file reads as empty; a damaged one is logged, kept aside as
/// "UserDefault.xml.damaged" and read as empty.
class UserDefault {
 public:
  /// File name of the store under FileUtils::getWritablePath().
  static constexpr const char* kFileName = "UserDefault.xml";
  /// A store file larger than this is treated as damaged.
  static constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;

  static UserDefault* getInstance();
  /// Forgets the in-memory state, so the next access reads the file under the writable path of
  /// that moment. Does not touch the file.
  static void reset();

  /// Each getter returns the stored value, or `defaultValue` when the key is absent or its text
  /// does not read as that type (a bool is "true" or "false"; numbers must be the whole text).
  [[nodiscard]] bool getBoolForKey(const std::string& key, bool defaultValue = false);
  [[nodiscard]] int getIntegerForKey(const std::string& key, int defaultValue = 0);
  [[nodiscard]] float getFloatForKey(const std::string& key, float defaultValue = 0.f);
  [[nodiscard]] double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
  [[nodiscard]] std::string getStringForKey(const std::string& key,
                                            const std::string& defaultValue = "");

  /// Each setter stores the value and writes the file. An empty key is refused with a log line.
  void setBoolForKey(const std::string& key, bool value);
  void setIntegerForKey(const std::string& key, int value);
  void setFloatForKey(const std::string& key, float value);
  void setDoubleForKey(const std::string& key, double value);
  void setStringForKey(const std::string& key, const std::string& value);
  /// Removes the key (and writes the file) when present.
  void deleteValueForKey(const std::string& key);

  /// Writes the file if a change is not on disk yet (a previous write failed). True when the file
  /// holds every change afterwards; false with a log line otherwise.
  bool flush();

  /// The full path of the store file under the current writable path.
  [[nodiscard]] static std::string getFilePath();
  [[nodiscard]] bool hasKey(const std::string& key);

 private:
  struct State {
    bool loaded = false;                        // the file has been read since the last reset
    bool dirty = false;                         // a change is not on disk yet
    std::map<std::string, std::string> values;  // key -> value text
  };

  UserDefault() = default;
  void ensureLoaded();
  const std::string* find(const std::string& key);
  void store(const std::string& key, std::string text);

  State state_;
};

}  // namespace engine
