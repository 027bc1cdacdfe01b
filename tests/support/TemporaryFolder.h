// A fresh folder for one test, removed with everything in it when the object goes.
#pragma once

#include <string>
#include <vector>

namespace test_support {

class TemporaryFolder {
 public:
  /// Makes /tmp/<prefix>-XXXXXX; a failure is a test failure (path() is then empty).
  explicit TemporaryFolder(const std::string& prefix = "ddz-test");
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder();

  /// The folder, without a trailing '/'.
  [[nodiscard]] const std::string& path() const { return path_; }
  /// path() + "/" + name.
  [[nodiscard]] std::string file(const std::string& name) const { return path_ + "/" + name; }
  /// The names of the entries in the folder, sorted.
  [[nodiscard]] std::vector<std::string> names() const;

 private:
  std::string path_;
};

}  // namespace test_support
