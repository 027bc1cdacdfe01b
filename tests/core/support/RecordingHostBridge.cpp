// The recording host bridge.
#include "tests/core/support/RecordingHostBridge.h"

#include <utility>

#include "MasterMessage.pb.h"

namespace testing_support {

// Stands in for the host by turning each call into a text line, with sent bytes copied into
// separate lists for lobby and table. Tests set answers and the hook beforehand, let the code
// under test call the bridge, then read copies of what was kept. One mutex guards all of it, and
// it is not recursive, so no method may call record or a getter while holding it.
void RecordingHostBridge::record(std::string line) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_lines.push_back(std::move(line));
}

void RecordingHostBridge::connectMaster(const std::string& host, int port) {
  record("connectMaster " + host + " " + std::to_string(port));
}

void RecordingHostBridge::connectRoom(const std::string& host, int port) {
  record("connectRoom " + host + " " + std::to_string(port));
}

void RecordingHostBridge::disconnectMaster() { record("disconnectMaster"); }

void RecordingHostBridge::disconnectRoom() {
  record("disconnectRoom");
  std::function<void()> hook;
  {
    // The hook is copied under the lock and called after its release, so it can call back into
    // this bridge without deadlock, or even replace itself.
    std::lock_guard<std::mutex> lock(m_mutex);
    hook = m_onDisconnectRoom;
  }
  if (hook) hook();
}

void RecordingHostBridge::sendMaster(const unsigned char* bytes, std::size_t length) {
  // Locks directly instead of calling record, so that the line and its frame are added in one step
  // and a reader never sees a line without its frame.
  std::lock_guard<std::mutex> lock(m_mutex);
  m_lines.push_back("sendMaster " + std::to_string(length) + " bytes");
  m_masterFrames.emplace_back(bytes, bytes + length);
}

void RecordingHostBridge::sendRoom(const unsigned char* bytes, std::size_t length) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_lines.push_back("sendRoom " + std::to_string(length) + " bytes");
  m_roomFrames.emplace_back(bytes, bytes + length);
}

std::string RecordingHostBridge::callLocalString(const std::string& name, const std::string& args) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_lines.push_back("callLocalString " + name + " " + args);
  auto it = m_answers.find(name);
  return it == m_answers.end() ? std::string() : it->second;
}

std::vector<std::string> RecordingHostBridge::getLines() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lines;
}

std::vector<RecordingHostBridge::Bytes> RecordingHostBridge::getMasterFrames() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_masterFrames;
}

std::vector<RecordingHostBridge::Bytes> RecordingHostBridge::getRoomFrames() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_roomFrames;
}

std::vector<protocol::MMessageWrapper> RecordingHostBridge::getMasterEnvelopes() const {
  std::vector<protocol::MMessageWrapper> envelopes;
  // Iterates over a copy, so parsing runs without the lock.
  for (const Bytes& frame : getMasterFrames()) {
    // Skips the varint size prefix, whose bytes have the high bit set except the last. For a
    // prefix of 0x96 0x01 the loop stops at 1 and the increment gives 2, where the body starts.
    std::size_t prefix = 0;
    while (prefix < frame.size() && (frame[prefix] & 0x80u) != 0) ++prefix;
    ++prefix;  // the prefix's last byte
    // An empty frame, or one with no final prefix byte, leaves prefix at size + 1; skipping it
    // keeps the subtraction below from wrapping around.
    if (prefix > frame.size()) continue;
    protocol::MMessageWrapper envelope;
    if (envelope.ParseFromArray(frame.data() + prefix, static_cast<int>(frame.size() - prefix))) {
      envelopes.push_back(std::move(envelope));
    }
  }
  return envelopes;
}

void RecordingHostBridge::setAnswer(const std::string& name, const std::string& answer) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_answers[name] = answer;
}

void RecordingHostBridge::setOnDisconnectRoom(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_onDisconnectRoom = std::move(hook);
}

}  // namespace testing_support
