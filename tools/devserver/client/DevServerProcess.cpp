// posix_spawn with stdout on a pipe (and stderr to a file), the start-up line read with poll.
#include "devserver/client/DevServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

// Runs the server as a child process whose stdout is a pipe back to this one. start() spawns it,
// waits for one line on the pipe and parses the ports out of it; stop() ends and reaps the child
// and closes the pipe. The process object takes over the pid and the pipe's read end before the
// wait begins, so a failed start is cleaned up by the same stop() as a normal end.
extern char** environ;

namespace devserver {

namespace {

using Clock = std::chrono::steady_clock;

// Follows the shell convention, so a child ended by SIGTERM (15) gives 143.
int exitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Reads from `fd` until a whole line has come (returned without its newline), the writer
// closes it, or the deadline passes (nullopt for both).
std::optional<std::string> readLine(int fd, Clock::time_point deadline) {
  std::string line;
  for (;;) {
    // Worked out anew each round, so interrupted calls and slowly arriving bytes cannot stretch
    // the deadline. Less than a millisecond left is cut to 0 and counts as expired.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char c = 0;
    const ssize_t n = read(fd, &c, 1);  // byte by byte: nothing after the line is taken
    if (n < 0 && errno == EINTR) continue;
    // 0 means end of file: the child exited or closed its stdout before finishing a line.
    if (n <= 0) return std::nullopt;
    if (c == '\n') return line;
    line += c;
  }
}

}  // namespace

std::string DevServerProcessOptions::defaultDevServerBinary() {
#ifdef DDZ_DEVSERVER_BINARY
  return DDZ_DEVSERVER_BINARY;
#else
  return "ddz-devserver";
#endif
}

std::unique_ptr<DevServerProcess> DevServerProcess::start(const DevServerProcessOptions& options,
                                                          std::string* error) {
  const auto fail = [error](const std::string& why) -> std::unique_ptr<DevServerProcess> {
    if (error) *error = why;
    return nullptr;
  };
  if (options.dataDir.empty()) return fail("no data folder given");
  std::vector<std::string> args = {options.binary,
                                   "--lobby-port",
                                   "0",
                                   "--table-port",
                                   "0",
                                   "--http-port",
                                   "0",
                                   "--data",
                                   options.dataDir,
                                   "--pwhash-opslimit",
                                   "1",
                                   "--pwhash-memlimit",
                                   "8192"};
  args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
  std::vector<char*> argv;
  // These pointers refer to the strings in args, so args must not change between here and the
  // spawn.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  // Close-on-exec keeps both pipe descriptors out of the spawned program; the copy that dup2 makes
  // on its stdout does not carry the flag and stays open.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return fail(std::string("pipe: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  if (!options.logFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.logFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
  }
  pid_t pid = -1;
  // posix_spawn does not search PATH, so a bare program name is looked up in the working
  // directory. It returns the error number itself, which is why rc and not errno goes into the
  // message.
  const int rc = posix_spawn(&pid, options.binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to go before reading: while it is open, a child that exits early
  // gives no end of file, and readLine would wait out the whole timeout.
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    return fail("cannot start " + options.binary + ": " + std::strerror(rc));
  }
  std::unique_ptr<DevServerProcess> process(new DevServerProcess(pid, pipeFds[0], {}));
  const std::optional<std::string> line = readLine(pipeFds[0], Clock::now() + options.startTimeout);
  const std::optional<DevServerPorts> ports = line ? parseListeningLine(*line) : std::nullopt;
  if (!ports) {
    // Stopping first reaps the child, which yields the exit code for the message.
    const int code = process->stop();
    return fail(line ? "unexpected start-up line: " + *line
                     : "no start-up line (exit code " + std::to_string(code) + ")");
  }
  process->ports_ = *ports;
  return process;
}

DevServerProcess::~DevServerProcess() {
  stop();
}

int DevServerProcess::stop(Milliseconds timeout) {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  const Clock::time_point deadline = Clock::now() + timeout;
  int status = 0;
  pid_t done = 0;
  while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Still running at the deadline. SIGKILL cannot be caught, so the wait after it may block.
  if (done == 0) {
    kill(pid_, SIGKILL);
    done = waitpid(pid_, &status, 0);
  }
  // Marks the child as reaped: a second stop(), such as the destructor's, then returns -1 and
  // cannot signal a process that has since been given the same pid.
  pid_ = -1;
  if (stdoutFd_ >= 0) close(stdoutFd_);
  stdoutFd_ = -1;
  return done > 0 ? exitCode(status) : -1;
}

}  // namespace devserver
