// File lookup under resource roots and search paths, bounded reads and atomic writes.
#include "engine/storage/FileUtils.h"

#include <atomic>
#include <cstdio>  // fopen/fwrite/fflush for the temporary file of an atomic write
#include <filesystem>
#include <fstream>
#include <unistd.h>  // fsync, getpid: the temporary file reaches the disk before the rename

#include "engine/base/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Turns asset names into paths on disk, reads whole files up to a size limit and replaces files
// through a temporary. Reads pass from getContents through lookup, which tries search paths and
// then bare roots; writes pass through resolveWritePath, which puts relative paths under the
// writable folder. Both routes turn down names with a ".." component. Settings live in one State
// behind a mutex, and file work runs on copies taken under that lock, so slow disk calls don't
// block other threads. Folders are stored with a trailing slash, which lets paths be built by
// plain concatenation.
std::string withTrailingSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path.push_back('/');
  return path;
}

// An empty path means the current folder: "." becomes "/cwd/." and normalises to "/cwd/". If the
// absolute form can't be computed, the path is kept as given. Normalising is lexical, so the
// folder need not exist.
std::string absoluteFolder(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), ec);
  if (ec) p = fs::path(path);
  return withTrailingSlash(p.lexically_normal().string());
}

// Falls back to "./" when the working folder can't be read, which still works as a prefix for
// concatenation.
std::string currentFolder() {
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  return ec ? std::string("./") : withTrailingSlash(p.string());
}

// The folders of a list that have no ".." component, each normalised; the others are logged.
template <typename Normalise>
std::vector<std::string> safeFolders(const std::vector<std::string>& folders, const char* what,
                                     Normalise normalise) {
  std::vector<std::string> kept;
  for (const std::string& folder : folders) {
    // The test has to come before normalising, which would fold "a/../b" into "b" and hide the
    // component being refused.
    if (FileUtils::hasParentComponent(folder)) {
      log("FileUtils: %s '%s' refused: it has a '..' component", what, folder.c_str());
      continue;
    }
    kept.push_back(normalise(folder));
  }
  return kept;
}

// The error_code overload keeps a failed status query from throwing; such a path counts as absent.
bool exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

}  // namespace

// Search paths and the size limit are left to the member initialisers of State, so a new setting
// needs its default there or here.
FileUtils::State FileUtils::defaultState() {
  State s;
  s.resourceRoots = {currentFolder()};
  s.writablePath = currentFolder();
  return s;
}

FileUtils::FileUtils() : state_(defaultState()) {}

// A function-local static is built on first use, and the language makes that first construction
// thread-safe.
FileUtils* FileUtils::getInstance() {
  static FileUtils instance;
  return &instance;
}

void FileUtils::reset() {
  FileUtils* self = getInstance();
  // Built before the lock is taken, because finding the current folder queries the system.
  State fresh = defaultState();
  std::lock_guard<std::mutex> lock(self->mutex_);
  self->state_ = std::move(fresh);
}

bool FileUtils::isAbsolutePath(const std::string& path) {
  return !path.empty() && path[0] == '/';
}

bool FileUtils::hasParentComponent(const std::string& path) {
  // Backslashes count as separators too: asset names written on another system use them.
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    // Compares whole components, so "a..b" passes while "a/../b" is caught: the first component is
    // "a", the second starts at 2, ends at 4 and is "..".
    if (end - start == 2 && path.compare(start, 2, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

void FileUtils::setResourceRoots(const std::vector<std::string>& roots) {
  // Filtering and normalising run on a local list; the lock covers just the swap. An input whose
  // entries are all refused leaves an empty list, and relative names then match only under
  // absolute search paths.
  std::vector<std::string> kept = safeFolders(roots, "resource root", absoluteFolder);
  std::lock_guard<std::mutex> lock(mutex_);
  state_.resourceRoots = std::move(kept);
}

void FileUtils::addResourceRoot(const std::string& root) {
  std::vector<std::string> roots = getResourceRoots();
  // Roots already stored pass through absoluteFolder again, which leaves them unchanged since they
  // are absolute and normalised.
  roots.push_back(root);
  setResourceRoots(roots);
}

std::vector<std::string> FileUtils::getResourceRoots() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_.resourceRoots;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  std::vector<std::string> kept = safeFolders(paths, "search path", withTrailingSlash);
  std::lock_guard<std::mutex> lock(mutex_);
  state_.searchPaths = std::move(kept);
}

// Rebuilds the list from a copy, so the new entry gets the same check and trailing slash as the
// others. An empty path stays "" and stands for the roots themselves.
void FileUtils::addSearchPath(const std::string& path, bool front) {
  std::vector<std::string> paths = getSearchPaths();
  paths.insert(front ? paths.begin() : paths.end(), path);
  setSearchPaths(paths);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_.searchPaths;
}

std::string FileUtils::getWritablePath() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_.writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
  std::string folder = absoluteFolder(path);
  std::lock_guard<std::mutex> lock(mutex_);
  state_.writablePath = std::move(folder);
}

// The limit is fetched anew by each getContents call, so a change takes effect from the next read.
void FileUtils::setMaxFileBytes(std::size_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  state_.maxFileBytes = bytes;
}

std::size_t FileUtils::getMaxFileBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_.maxFileBytes;
}

// Shared by the two public lookups, which differ in whether a miss is logged. With root "/app/",
// search path "hd/" and name "a.png" it tries "/app/hd/a.png", then "/app/a.png". The result may
// be a folder as well as a file.
std::string FileUtils::lookup(const std::string& name, bool logMiss) const {
  if (name.empty()) {
    if (logMiss) log("FileUtils: no file found for an empty name");
    return {};
  }
  if (hasParentComponent(name)) {
    log("FileUtils: '%s' refused: names may not contain '..'", name.c_str());
    return {};
  }
  // No disk check happens here, so callers that need the file to be present must test for it
  // themselves.
  if (isAbsolutePath(name)) return name;

  std::vector<std::string> roots;
  std::vector<std::string> searchPaths;
  {
    // Copies both lists under one lock, so they belong to the same moment, and releases it before
    // the disk is probed.
    std::lock_guard<std::mutex> lock(mutex_);
    roots = state_.resourceRoots;
    searchPaths = state_.searchPaths;
  }
  for (const std::string& searchPath : searchPaths) {
    if (isAbsolutePath(searchPath)) {
      std::string candidate = searchPath + name;
      if (exists(candidate)) return candidate;
      continue;
    }
    for (const std::string& root : roots) {
      std::string candidate = root + searchPath + name;
      if (exists(candidate)) return candidate;
    }
  }
  for (const std::string& root : roots) {
    std::string candidate = root + name;
    if (exists(candidate)) return candidate;
  }
  if (logMiss) log("FileUtils: no file found for '%s'", name.c_str());
  return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  return lookup(name, true);
}

std::string FileUtils::findFullPath(const std::string& name) const {
  return lookup(name, false);
}

bool FileUtils::isFileExist(const std::string& name) const {
  // An absolute path resolves to itself without a look at the disk, so check that it is there.
  const std::string path = findFullPath(name);
  return !path.empty() && exists(path);
}

// Tests the first match of the lookup; a regular file found earlier under the same name gives
// false even if a later root has such a folder.
bool FileUtils::isDirectoryExist(const std::string& path) const {
  std::string full = findFullPath(path);
  std::error_code ec;
  return !full.empty() && fs::is_directory(full, ec);
}

// The checks run from cheap to costly, and each failure returns before out is touched, so the
// caller's string keeps its old content on false.
bool FileUtils::getContents(const std::string& name, std::string& out) const {
  std::string full = fullPathForFilename(name);
  if (full.empty()) return false;
  std::error_code ec;
  // Needed for absolute names, which the lookup returns without looking at the disk.
  if (!fs::exists(full, ec)) {
    log("FileUtils: can't read '%s': no such file", full.c_str());
    return false;
  }
  // Folders and devices have no meaningful size to read, so they stop here.
  if (!fs::is_regular_file(full, ec)) {
    log("FileUtils: can't read '%s': not a regular file", full.c_str());
    return false;
  }
  std::uintmax_t size = fs::file_size(full, ec);
  std::size_t limit = getMaxFileBytes();
  // The limit is compared before the buffer is allocated, so an oversized file costs no memory. A
  // file of exactly the limit is accepted.
  if (ec || size > limit) {
    log("FileUtils: can't read '%s': %ju bytes is over the limit of %zu", full.c_str(),
        static_cast<std::uintmax_t>(ec ? 0 : size), limit);
    return false;
  }
  std::ifstream in(full, std::ios::binary);
  if (!in) {
    log("FileUtils: can't open '%s'", full.c_str());
    return false;
  }
  out.resize(static_cast<std::size_t>(size));
  in.read(out.data(), static_cast<std::streamsize>(size));
  // A file that shrank while being read gives what was there; one that grew is cut at the
  // measured size, which keeps the limit honest.
  out.resize(static_cast<std::size_t>(in.gcount()));
  return true;
}

// An empty result can mean an empty file or a failure; getContents tells the two apart.
std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
  std::string bytes;
  if (!getContents(name, bytes)) return {};
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
  std::string text;
  if (!getContents(name, text)) return {};
  return text;
}

// Each write, folder creation and removal goes through this one rule. With writable path "/data/",
// "saves/a.txt" becomes "/data/saves/a.txt"; an absolute path is kept and may lie outside that
// folder.
std::string FileUtils::resolveWritePath(const std::string& path) const {
  if (path.empty()) {
    log("FileUtils: refused to write: empty path");
    return {};
  }
  if (hasParentComponent(path)) {
    log("FileUtils: refused to write '%s': paths may not contain '..'", path.c_str());
    return {};
  }
  return isAbsolutePath(path) ? path : getWritablePath() + path;
}

// The target is replaced by the final rename alone, so a failure at an earlier step leaves the old
// content in place. Missing parent folders are not created, so call createDirectory first.
bool FileUtils::writeBytes(const char* bytes, std::size_t size, const std::string& path) const {
  std::string target = resolveWritePath(path);
  if (target.empty()) return false;
  // Unique per process and call, so two writers of one target never share a temporary file.
  static std::atomic<unsigned> counter{0};
  // The temporary sits beside the target because rename can't cross file systems. For target
  // "/w/a.xml" in process 41, the first call uses "/w/a.xml.tmp41-0".
  std::string temporary =
      target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    log("FileUtils: can't write '%s': the folder is missing or read-only", target.c_str());
    return false;
  }
  bool ok = std::fwrite(bytes, 1, size, file) == size;
  // The call stands before "&& ok" so that it runs even after an earlier failure; the fclose below
  // relies on this order to release the handle in every case.
  ok = std::fflush(file) == 0 && ok;
  // fflush hands the C library's buffer to the system and fsync pushes it to the disk, so the
  // order matters: syncing first would miss bytes still in the buffer.
  ok = ::fsync(::fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  // A failed write short-circuits past the rename, so incomplete data doesn't reach the target;
  // the temporary is then deleted.
  if (!ok || std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::remove(temporary.c_str());
    log("FileUtils: can't write '%s': write or rename failed", target.c_str());
    return false;
  }
  return true;
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const {
  return writeBytes(reinterpret_cast<const char*>(data.data()), data.size(), path);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) const {
  return writeBytes(text.data(), text.size(), path);
}

bool FileUtils::createDirectory(const std::string& path) const {
  std::string target = resolveWritePath(path);
  if (target.empty()) return false;
  std::error_code ec;
  fs::create_directories(target, ec);
  // Asks for the end state because create_directories also returns false when the folder was
  // already there.
  return fs::is_directory(target, ec);
}

bool FileUtils::removeFile(const std::string& path) const {
  std::string target = resolveWritePath(path);
  if (target.empty()) return false;
  std::error_code ec;
  // The type test keeps folders out, since fs::remove would delete an empty one.
  return fs::is_regular_file(target, ec) && fs::remove(target, ec);
}

}  // namespace engine
