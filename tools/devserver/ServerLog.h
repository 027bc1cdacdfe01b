// The dev server's log: one line per event, to stderr by default or to a sink a test installs.
// Credentials never reach it; callers log maskedCredential() instead. Any thread may write.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace devserver {

class ServerLog {
 public:
  /// Receives each line without its newline.
  using Sink = std::function<void(const std::string& line)>;

  /// Writes to stderr.
  ServerLog() = default;
  /// Writes to `sink`; an empty sink writes to stderr.
  explicit ServerLog(Sink sink) : sink_(std::move(sink)) {}
  ServerLog(const ServerLog&) = delete;
  ServerLog& operator=(const ServerLog&) = delete;

  /// Writes one line; lines from different threads never interleave.
  void write(const std::string& line);

 private:
  std::mutex mutex_;
  Sink sink_;
};

/// What a log line shows in place of a credential (or of an account name that may be one):
/// its length only, e.g. "<hidden, 32 bytes>".
[[nodiscard]] std::string maskedCredential(std::string_view credential);

}  // namespace devserver
