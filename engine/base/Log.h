// The engine's debug log: printf-style lines to one sink. Thread-safe; the default sink writes to
// standard error, tests install a capturing sink (see engine/testing).
#pragma once

#include <functional>
#include <string>

namespace engine {

/// Formats one line and hands it to the current sink (without a trailing newline).
/// Safe to call from any thread. Lines longer than 16 KiB are cut.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Receives each formatted line. Called under the log's lock, so a sink must not log itself.
using LogSink = std::function<void(const std::string& line)>;

/// Installs a sink; an empty function restores the default (standard error).
void setLogSink(LogSink sink);

}  // namespace engine
