// ddz-devserver as a child process, for end-to-end tests and tools: started with OS-picked
// ports and a data folder of the caller's, its ports read from its start-up line, stopped with
// SIGTERM. POSIX only.
#pragma once

#include "devserver/ListeningLine.h"
#include "devserver/client/FramedClient.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace devserver {

struct DevServerProcessOptions {
  /// The program; by default the ddz-devserver this build made.
  std::string binary = defaultDevServerBinary();
  /// --data; required (each test its own folder).
  std::string dataDir;
  /// Flags added after the ports and --data (e.g. {"--pwhash-opslimit", "1"}).
  std::vector<std::string> extraArgs;
  /// When not empty, the server's log (stderr) goes to this file, else to this process's stderr.
  std::string logFile;
  /// How long to wait for the start-up line.
  Milliseconds startTimeout{10000};

  [[nodiscard]] static std::string defaultDevServerBinary();
};

class DevServerProcess {
 public:
  /// Starts the server on ports 0, 0, 0 with the fastest credential hashing and waits for its
  /// start-up line. Null when it cannot start or exits first (`error` then says why).
  [[nodiscard]] static std::unique_ptr<DevServerProcess> start(
      const DevServerProcessOptions& options, std::string* error = nullptr);
  DevServerProcess(const DevServerProcess&) = delete;
  DevServerProcess& operator=(const DevServerProcess&) = delete;
  /// Stops the server if it still runs.
  ~DevServerProcess();

  /// SIGTERM, then waits up to `timeout` (SIGKILL after it). Returns the exit code, 128 + the
  /// signal for a server that died of one, or -1 when it was already stopped.
  int stop(Milliseconds timeout = Milliseconds{5000});

  [[nodiscard]] const DevServerPorts& ports() const { return ports_; }
  [[nodiscard]] pid_t pid() const { return pid_; }

 private:
  DevServerProcess(pid_t pid, int stdoutFd, DevServerPorts ports)
      : pid_(pid), stdoutFd_(stdoutFd), ports_(ports) {}

  pid_t pid_ = -1;
  int stdoutFd_ = -1;  // kept open so a late write to stdout cannot kill the server by SIGPIPE
  DevServerPorts ports_;
};

}  // namespace devserver
