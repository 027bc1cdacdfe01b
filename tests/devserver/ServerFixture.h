// A dev server in-process on OS-picked ports with its own data folder and fast hashing, its
// log lines recorded, for the tests that talk to it over loopback sockets.
#pragma once

#include "devserver/DevServerThread.h"
#include "devserver/client/LobbyClient.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace devserver_test {

class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// The settings SetUp starts the server with; a test may change them and call restart().
  [[nodiscard]] devserver::DevServerConfig defaultConfig();
  /// Stops the server and starts it again with `config` on the same data folder.
  void restart(devserver::DevServerConfig config);

  /// A client connected to the lobby port (a failed connection fails the test).
  [[nodiscard]] std::unique_ptr<devserver::LobbyClient> connectLobby();
  /// A new guest's login on a fresh client: returns the client, fills `result`.
  [[nodiscard]] std::unique_ptr<devserver::LobbyClient> loginGuest(protocol::MLoginResult& result);

  /// Every log line so far.
  [[nodiscard]] std::vector<std::string> logLines() const;
  /// Waits up to two seconds for a log line containing `text`.
  [[nodiscard]] bool waitForLog(const std::string& text) const;
  /// Fails the test if a log line contains `secret`.
  void expectNeverLogged(const std::string& secret) const;

  test_support::TemporaryFolder folder_{"ddz-devserver"};
  std::unique_ptr<devserver::DevServerThread> server_;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace devserver_test
