// What the desktop host saw, in order: connections asked for, opened, failed and lost, envelopes
// sent and received (by type, never their content) and string commands with their answers. The
// network thread and the engine thread both add to it; the script runner prints what is new
// each frame and roads wait on it.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

class HostRecord {
 public:
  /// Appends one line. Any thread.
  void add(std::string line);
  /// The lines added since the previous call (all of them on the first). Any thread, but meant
  /// for one reader.
  [[nodiscard]] std::vector<std::string> takeNew();
  /// Every line so far. Any thread.
  [[nodiscard]] std::vector<std::string> lines() const;
  /// Index of the first line at or after `from` that contains `text`, or -1.
  [[nodiscard]] long find(const std::string& text, std::size_t from = 0) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;  // guarded by mutex_
  std::size_t taken_ = 0;           // lines already handed out by takeNew
};
