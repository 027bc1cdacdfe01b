// A host bridge for tests: records every call as one line, keeps the frames sent, answers
// string commands from a table, and can run a hook when asked to close the table connection
// (to play a host that reports the close at once). Thread-safe.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/HostBridge.h"

namespace protocol {
class MMessageWrapper;
}

namespace testing_support {

class RecordingHostBridge : public HostBridge {
 public:
  using Bytes = std::vector<unsigned char>;

  void connectMaster(const std::string& host, int port) override;
  void connectRoom(const std::string& host, int port) override;
  void disconnectRoom() override;
  void disconnectMaster() override;
  void sendMaster(const unsigned char* bytes, std::size_t length) override;
  void sendRoom(const unsigned char* bytes, std::size_t length) override;
  std::string callLocalString(const std::string& name, const std::string& args) override;

  /// Every call so far, oldest first: "connectMaster <host> <port>", "connectRoom <host> <port>",
  /// "disconnectRoom", "disconnectMaster", "sendMaster <n> bytes", "sendRoom <n> bytes", "callLocalString <name> <args>".
  [[nodiscard]] std::vector<std::string> getLines() const;
  [[nodiscard]] std::vector<Bytes> getMasterFrames() const;
  [[nodiscard]] std::vector<Bytes> getRoomFrames() const;
  /// The lobby frames' envelopes, each parsed after its size prefix; a frame that does not
  /// parse is left out (compare the count with getMasterFrames()).
  [[nodiscard]] std::vector<protocol::MMessageWrapper> getMasterEnvelopes() const;

  /// What callLocalString answers for `name` (empty text when not set).
  void setAnswer(const std::string& name, const std::string& answer);
  /// Runs after each disconnectRoom is recorded, outside the bridge's lock.
  void setOnDisconnectRoom(std::function<void()> hook);

 private:
  void record(std::string line);

  mutable std::mutex m_mutex;
  std::vector<std::string> m_lines;
  std::vector<Bytes> m_masterFrames;
  std::vector<Bytes> m_roomFrames;
  std::map<std::string, std::string> m_answers;
  std::function<void()> m_onDisconnectRoom;
};

}  // namespace testing_support
