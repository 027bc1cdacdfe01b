// The engine's log as the desktop host sees it: each line is kept (the newest kMaxLines) for
// roads that wait on a log line, and printed to standard error unless quiet. Any thread.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

class LogTap {
 public:
  /// Lines kept; older ones are forgotten (their numbers stay counted).
  static constexpr std::size_t kMaxLines = 20000;

  explicit LogTap(bool print) : print_(print) {}

  /// Installs this tap as the engine's log sink; uninstall() puts the default back. The tap
  /// must outlive the installation.
  void install();
  static void uninstall();

  /// Keeps (and prints) one line.
  void add(const std::string& line);
  /// Number of the first kept line at or after `from` that contains `text`, or -1. Line numbers
  /// count every line since the start.
  [[nodiscard]] long find(const std::string& text, std::size_t from) const;
  /// The line of that number, or "" when it is forgotten or not yet written.
  [[nodiscard]] std::string lineAt(std::size_t number) const;

 private:
  const bool print_;
  mutable std::mutex mutex_;
  std::deque<std::string> lines_;  // guarded by mutex_
  std::size_t dropped_ = 0;        // lines forgotten from the front
};
