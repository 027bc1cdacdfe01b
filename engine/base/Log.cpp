// The engine's debug log and its replaceable sink.
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>  // vsnprintf, fputs for the default sink
#include <mutex>

namespace engine {
namespace {

// Formats each line in a stack buffer of this size, then delivers it under one mutex to the
// installed sink, or to standard error when none is set. Replacing the sink takes the same mutex,
// so it cannot change mid-delivery.
constexpr size_t kMaxLineBytes = 16 * 1024;

// Built on first use, so logging from another file's static initialiser finds it ready.
std::mutex& logMutex() {
  static std::mutex m;
  return m;
}

LogSink& currentSink() {
  static LogSink sink;
  return sink;
}

}  // namespace

void log(const char* format, ...) {
  char buffer[kMaxLineBytes];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return;
  // vsnprintf returns the length the full text needs, not what it wrote: 20000 is cut to 16383,
  // leaving out the terminator.
  std::string line(
      buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1);

  std::lock_guard<std::mutex> lock(logMutex());
  if (currentSink()) {
    currentSink()(line);
  } else {
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
  }
}

void setLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(logMutex());
  currentSink() = std::move(sink);
}

}  // namespace engine
