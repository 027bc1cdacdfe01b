/*
 * Spawns a program with pipes on its standard input and output and owns it until it is reaped.
 * start() feeds the input, closes it and hands the process and the reading end of the output to
 * the object, whose thread cuts the output into lines. The waiting methods sleep on the condition
 * variable that this thread signals, under the mutex that guards the lines. The exit code is
 * stored once the process is reaped, and from then on it is neither killed nor waited for again.
 */
#include "e2e/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

extern char** environ;

namespace e2e {
namespace {

// Follows the shell's convention: exit(3) gives 3, and death by SIGKILL (signal 9) gives 128 + 9 =
// 137.
int exitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const SOptions& options, std::string& error) {
  if (options.args.empty()) {
    error = "no program given";
    return nullptr;
  }
  int out[2];
  int in[2];
  // Close-on-exec keeps the pipe ends out of other children. A second client holding this one's
  // writing end would keep the output open after the program's exit, and the reader would wait on.
  // The copies dup2 makes on descriptors 0 and 1 lack the flag, so the program keeps those.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  if (!options.stderrFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.stderrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
  }
  std::vector<std::string> args = options.args;
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // No PATH search is done, so the first argument must be a path. The error is the return value,
  // not errno.
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its writing end, or the reader would never see the end of the output.
  close(out[1]);
  close(in[0]);
  if (rc != 0) {
    close(out[0]);
    close(in[1]);
    error = "cannot start " + options.args.front() + ": " + std::strerror(rc);
    return nullptr;
  }
  // Short texts only (an account's credential): they fit the pipe, so this never blocks.
  const std::string& text = options.stdinText;
  for (std::size_t written = 0; written < text.size();) {
    const ssize_t n = write(in[1], text.data() + written, text.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  close(in[1]);
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid, out[0]));
}

ChildProcess::ChildProcess(pid_t pid, int stdoutFd) : pid_(pid), stdoutFd_(stdoutFd) {
  reader_ = std::thread([this] { readOutput(); });
}

// An unset exit code means the process was not reaped, so its pid still belongs to it. The kill
// comes before the join because the reader ends only when the output closes, and the descriptor is
// closed last because the reader uses it.
ChildProcess::~ChildProcess() {
  if (!exitCode_) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (reader_.joinable()) reader_.join();
  close(stdoutFd_);
}

void ChildProcess::readOutput() {
  std::string pending;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(stdoutFd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // A read can end inside a line: "ab\ncd" yields the line "ab", and "cd" waits here for the
    // next read.
    pending.append(buffer, static_cast<std::size_t>(n));
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      lines_.push_back(pending.substr(0, end));
      pending.erase(0, end + 1);
    }
    changed_.notify_all();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (!pending.empty()) lines_.push_back(pending);
  outputClosed_ = true;
  changed_.notify_all();
}

bool ChildProcess::waitForLine(const std::string& text, Seconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Kept across wake-ups, so each line is searched once, starting with those printed before the
  // call. It stops at the match; if it reaches the end of the lines, the output closed without
  // one.
  std::size_t checked = 0;
  return changed_.wait_for(lock, timeout, [&] {
    for (; checked < lines_.size(); ++checked) {
      if (lines_[checked].find(text) != std::string::npos) return true;
    }
    return outputClosed_;
  }) && checked < lines_.size();
}

std::optional<int> ChildProcess::waitForExit(Seconds timeout) {
  if (exitCode_) return exitCode_;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The output closes when the program exits (it holds the only writing end), so wait on that
  // first, then reap it.
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_until(lock, deadline, [this] { return outputClosed_; });
  }
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exitCode_ = exitCodeOf(status);
      return exitCode_;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // only between exit and reaping
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
  // Stored even after a timeout: this call returns nullopt, but a later one returns the code, 137
  // if the kill ended the program.
  exitCode_ = exitCodeOf(status);
  return std::nullopt;
}

std::vector<std::string> ChildProcess::lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

std::string ChildProcess::output() const {
  std::string text;
  for (const std::string& line : lines()) text += line + "\n";
  return text;
}

}  // namespace e2e
