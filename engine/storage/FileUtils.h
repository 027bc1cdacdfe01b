// File lookup and access for the engine: resource roots, asset search paths, the writable folder,
// bounded whole-file reads and atomic writes. Thread-safe (network workers write files too).
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// The process-wide file lookup. Names are resolved against the search paths under each resource
/// root; a name with a ".." component is always refused, so outside input cannot climb out of the
/// asset and writable folders.
class FileUtils {
 public:
  /// Files above this size are refused by the whole-file reads (a setting, see setMaxFileBytes).
  static constexpr std::size_t kDefaultMaxFileBytes = 64u * 1024u * 1024u;

  /// The one instance; lives for the whole process. Any thread.
  static FileUtils* getInstance();
  /// Puts every setting back to its default: one resource root (the current working folder), an
  /// empty search-path list, the writable path = the current working folder, the default size limit.
  static void reset();

  // --- Settings ---------------------------------------------------------------------------------

  /// Replaces the resource roots. Relative roots are made absolute against the current folder;
  /// each is kept with a trailing '/'. Roots with a ".." component are skipped with a log line.
  void setResourceRoots(const std::vector<std::string>& roots);
  void addResourceRoot(const std::string& root);
  [[nodiscard]] std::vector<std::string> getResourceRoots() const;

  /// Replaces the search-path list (it is never extended implicitly). Each entry is a folder
  /// relative to every resource root, or an absolute folder; kept with a trailing '/'. Entries
  /// with a ".." component are skipped with a log line.
  void setSearchPaths(const std::vector<std::string>& paths);
  /// Appends (or, with front, prepends) one search path; same rules as setSearchPaths.
  void addSearchPath(const std::string& path, bool front = false);
  [[nodiscard]] std::vector<std::string> getSearchPaths() const;

  /// The folder for files the application writes (store, captures, downloads); ends with '/'.
  [[nodiscard]] std::string getWritablePath() const;
  /// Sets the writable folder (made absolute, trailing '/' added). It is not created here.
  void setWritablePath(const std::string& path);

  /// Size limit of getDataFromFile / getStringFromFile, in bytes (default kDefaultMaxFileBytes).
  void setMaxFileBytes(std::size_t bytes);
  [[nodiscard]] std::size_t getMaxFileBytes() const;

  // --- Lookup -----------------------------------------------------------------------------------

  /// The absolute path of an asset, or "" when nothing matches.
  /// An absolute name is returned as it is. Otherwise, for each search path in order, the name is
  /// tried under each resource root in order (an absolute search path only once, on its own);
  /// then the bare name under each root; the first that exists wins.
  /// A name with a ".." component is refused with a log line; a plain miss is logged too (use
  /// findFullPath where a miss is expected).
  [[nodiscard]] std::string fullPathForFilename(const std::string& name) const;
  /// As fullPathForFilename, but a miss is silent (a ".." refusal is still logged).
  [[nodiscard]] std::string findFullPath(const std::string& name) const;

  /// True when the name resolves to an existing file or folder. Silent on a miss.
  [[nodiscard]] bool isFileExist(const std::string& name) const;
  [[nodiscard]] bool isDirectoryExist(const std::string& path) const;
  [[nodiscard]] static bool isAbsolutePath(const std::string& path);
  /// True when the path has a ".." component (such names are refused everywhere).
  [[nodiscard]] static bool hasParentComponent(const std::string& path);

  // --- Reading (names resolve as in findFullPath) -----------------------------------------------

  /// The whole file as bytes; empty with a log line when it is missing, unreadable, refused or
  /// larger than the size limit.
  [[nodiscard]] std::vector<uint8_t> getDataFromFile(const std::string& name) const;
  /// The whole file as text; "" with a log line on the same failures.
  [[nodiscard]] std::string getStringFromFile(const std::string& name) const;
  /// The whole file into `out`; false with exactly one log line (naming the file) when it is
  /// missing, refused, unreadable or over the size limit. Use it where an empty file and a
  /// failed read must be told apart.
  bool getContents(const std::string& name, std::string& out) const;

  // --- Writing (a relative path is taken under the writable path) -------------------------------

  /// Writes the whole file atomically: into a temporary file beside it, flushed to disk, then
  /// renamed over the target, so a reader never sees a half-written file. False with a log line on
  /// failure (the old file, if any, is left as it was). A path with ".." is refused.
  bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const;
  bool writeStringToFile(const std::string& text, const std::string& path) const;
  /// Creates a folder and its parents; true when it exists afterwards.
  bool createDirectory(const std::string& path) const;
  /// Removes one file; false when it did not exist or could not be removed.
  bool removeFile(const std::string& path) const;

  /// The absolute target for a write: the path itself when absolute, else under the writable path;
  /// "" (and a log line) for a path with a ".." component or an empty path.
  [[nodiscard]] std::string resolveWritePath(const std::string& path) const;

 private:
  struct State {
    std::vector<std::string> resourceRoots;  // absolute, each ending in '/'
    std::vector<std::string> searchPaths;    // relative or absolute, each ending in '/' (or "")
    std::string writablePath;                // absolute, ending in '/'
    std::size_t maxFileBytes = kDefaultMaxFileBytes;
  };
  static State defaultState();

  FileUtils();
  std::string lookup(const std::string& name, bool logMiss) const;
  bool writeBytes(const char* bytes, std::size_t size, const std::string& path) const;

  mutable std::mutex mutex_;
  State state_;
};

}  // namespace engine
