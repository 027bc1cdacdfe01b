// A program run as a child process by an end-to-end test: its standard output read line by line
// on a thread of its own (so a test can wait for a line), its standard error to a file, text
// fed to its standard input, and a bounded wait for its exit. POSIX only.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

using Seconds = std::chrono::duration<double>;

class ChildProcess {
 public:
  struct SOptions {
    std::vector<std::string> args;  ///< the program first
    std::string stdinText;          ///< written to its standard input, which is then closed
    std::string stderrFile;         ///< empty: the test's own standard error
  };

  /// Starts the program. Null with `error` set when it cannot be started.
  [[nodiscard]] static std::unique_ptr<ChildProcess> start(const SOptions& options,
                                                           std::string& error);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  /// Kills the program if it still runs and joins the reader.
  ~ChildProcess();

  /// Waits until a line containing `text` has been printed; false after `timeout` or once the
  /// program closed its output without printing it.
  bool waitForLine(const std::string& text, Seconds timeout);
  /// Waits for the exit: the exit code, 128 + the signal, or nullopt after `timeout` (the
  /// program is then killed).
  std::optional<int> waitForExit(Seconds timeout);
  /// Every line printed so far.
  [[nodiscard]] std::vector<std::string> lines() const;
  /// The lines joined with newlines, for failure messages.
  [[nodiscard]] std::string output() const;

 private:
  ChildProcess(pid_t pid, int stdoutFd);
  void readOutput();

  pid_t pid_ = -1;
  int stdoutFd_ = -1;
  std::optional<int> exitCode_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;  // guarded by mutex_
  bool outputClosed_ = false;       // guarded by mutex_
  std::thread reader_;
};

}  // namespace e2e
