// The recording analytics stand-in.
#include "platform/analytics/MtaServiceCC.h"

#include <deque>
#include <mutex>
#include <utility>

namespace Tencent {
namespace {

// Keeps an in-process history of analytics calls in one shared queue behind a mutex. The static
// service functions turn their arguments into an MtaCall through recordNamed or recordNumber, and
// both hand it to record, which takes the lock and appends. Readers take the same lock and get
// copies, so the queue itself never leaves this code.
struct Recording {
  std::mutex mutex;
  std::deque<MtaCall> calls;
};

// The local static is built on first use, and C++ makes that initialisation happen once even when
// several threads arrive together.
Recording& recording() {
  static Recording* instance = new Recording();  // never destroyed: host threads may report late
  return *instance;
}

void record(MtaCall call) {
  Recording& r = recording();
  std::lock_guard<std::mutex> lock(r.mutex);
  // Dropping before appending keeps the size at the cap: call 10001 pushes out the first one.
  if (r.calls.size() == MtaServiceCC::kMaxRecordedCalls) r.calls.pop_front();
  r.calls.push_back(std::move(call));
}

void recordNamed(const char* operation, const std::string& name,
                 const MtaServiceCC::Properties& properties = {}) {
  MtaCall call;
  call.operation = operation;
  call.name = name;
  call.properties = properties;
  record(std::move(call));
}

// Leaves name empty, which is why toLine must choose the number for these operations.
void recordNumber(const char* operation, long long number) {
  MtaCall call;
  call.operation = operation;
  call.number = number;
  record(std::move(call));
}

}  // namespace

std::string MtaCall::toLine() const {
  std::string line = operation;
  line += ' ';
  // An operation recorded through recordNumber must be listed here, or its line would show the
  // empty name. commitEvents(5) gives "commitEvents 5".
  const bool numbered = operation == "setDebugEnable" || operation == "commitEvents";
  line += numbered ? std::to_string(number) : name;
  for (const auto& [key, value] : properties) {
    line += ' ';
    line += key;
    line += '=';
    line += value;
  }
  return line;
}

bool MtaCall::operator==(const MtaCall& other) const {
  return operation == other.operation && name == other.name && properties == other.properties &&
         number == other.number;
}

void MtaServiceCC::setDebugEnable(bool enabled) {
  recordNumber("setDebugEnable", enabled ? 1 : 0);
}

void MtaServiceCC::commitEvents(int count) {
  recordNumber("commitEvents", count);
}

void MtaServiceCC::startStatServiceWithAppKey(const std::string& appKey) {
  recordNamed("startStatServiceWithAppKey", appKey);
}

void MtaServiceCC::trackBeginPage(const std::string& page) {
  recordNamed("trackBeginPage", page);
}

void MtaServiceCC::trackEndPage(const std::string& page) {
  recordNamed("trackEndPage", page);
}

void MtaServiceCC::trackCustomKVEvent(const std::string& event, const Properties& properties) {
  recordNamed("trackCustomKVEvent", event, properties);
}

void MtaServiceCC::trackCustomBeginKVEvent(const std::string& event, const Properties& properties) {
  recordNamed("trackCustomBeginKVEvent", event, properties);
}

void MtaServiceCC::trackCustomEndKVEvent(const std::string& event, const Properties& properties) {
  recordNamed("trackCustomEndKVEvent", event, properties);
}

std::vector<MtaCall> MtaServiceCC::getRecordedCalls() {
  Recording& r = recording();
  std::lock_guard<std::mutex> lock(r.mutex);
  return {r.calls.begin(), r.calls.end()};
}

std::vector<std::string> MtaServiceCC::getRecordedLines() {
  std::vector<std::string> lines;
  // The loop runs over a copy, so the lock is already released while the lines are built.
  for (const MtaCall& call : getRecordedCalls()) lines.push_back(call.toLine());
  return lines;
}

void MtaServiceCC::clearRecordedCalls() {
  Recording& r = recording();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.calls.clear();
}

}  // namespace Tencent
