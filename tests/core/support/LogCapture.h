// Captures the engine log for the lifetime of the object (one at a time), restoring the
// default sink afterwards. Thread-safe: lines may come from any thread.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] std::vector<std::string> getLines() const;
  /// How many captured lines equal `line` exactly.
  [[nodiscard]] int count(const std::string& line) const;
  /// How many captured lines begin with `prefix`.
  [[nodiscard]] int countPrefix(const std::string& prefix) const;
  void clear();

 private:
  mutable std::mutex m_mutex;
  std::vector<std::string> m_lines;
};

}  // namespace testing_support
