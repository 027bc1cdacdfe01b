// Stand-in for the native wrapper of the Tencent MTA analytics SDK. Every call is recorded in
// memory so tests can read what the client reported; nothing is sent, logged or written anywhere.
// Thread-safe: the client reports some events from host threads.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Tencent {

/// One recorded analytics call.
struct MtaCall {
  std::string operation;  ///< the wrapper function called, e.g. "trackCustomBeginKVEvent"
  std::string name;       ///< app key, page or event name; empty for the flag and count calls
  std::map<std::string, std::string> properties;  ///< key-value pairs of a key-value event
  long long number = 0;  ///< the debug flag (0 or 1) or the commit count; 0 otherwise

  /// One line for whole-sequence comparisons: the operation, then the name or number, then the
  /// properties as key=value in key order, separated by single blanks
  /// (e.g. "trackCustomBeginKVEvent connectRoom address=h:1").
  [[nodiscard]] std::string toLine() const;
  bool operator==(const MtaCall& other) const;
};

/// The analytics operations the client calls. All static; the recording is process-wide.
class MtaServiceCC {
 public:
  using Properties = std::map<std::string, std::string>;

  /// Keeps at most this many calls; older ones are forgotten first, so a long session cannot
  /// grow the recording without bound.
  static constexpr std::size_t kMaxRecordedCalls = 10000;

  static void setDebugEnable(bool enabled);
  /// Sets how many events the SDK batches before sending (count of events).
  static void commitEvents(int count);
  /// Starts the service with the app key (13 characters in production: three letters, ten digits).
  static void startStatServiceWithAppKey(const std::string& appKey);
  static void trackBeginPage(const std::string& page);
  static void trackEndPage(const std::string& page);
  /// A key-value event with no duration.
  static void trackCustomKVEvent(const std::string& event, const Properties& properties);
  /// Starts a timed key-value event; the SDK pairs it with the end call of the same name and keys.
  static void trackCustomBeginKVEvent(const std::string& event, const Properties& properties);
  static void trackCustomEndKVEvent(const std::string& event, const Properties& properties);

  /// A copy of the calls recorded so far, oldest first.
  [[nodiscard]] static std::vector<MtaCall> getRecordedCalls();
  /// The recorded calls as MtaCall::toLine() lines, oldest first.
  [[nodiscard]] static std::vector<std::string> getRecordedLines();
  /// Forgets every recorded call (test fixtures call this between tests).
  static void clearRecordedCalls();
};

}  // namespace Tencent
