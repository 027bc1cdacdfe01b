// Starting the in-process server and reading its log.
#include "ServerFixture.h"

#include <chrono>
#include <thread>

namespace devserver_test {

// Runs a server inside the test process: SetUp passes defaultConfig() to restart(), and the client
// helpers connect to the ports the running server reports. The log sink and the test's readers
// share lines_, so both take mutex_, and searches work on the copy logLines() returns. restart()
// leaves lines_ alone, so a search also finds lines from servers started earlier in the same test.
devserver::DevServerConfig ServerFixture::defaultConfig() {
  devserver::DevServerConfig config;
  config.lobbyPort = 0;
  config.tablePort = 0;
  config.httpPort = 0;
  config.dataDir = folder_.path();
  config.passwordLimits = devserver::PasswordLimits::fastest();
  config.logSink = [this](const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(line);
  };
  return config;
}

void ServerFixture::SetUp() {
  restart(defaultConfig());
}

void ServerFixture::TearDown() {
  server_.reset();
}

void ServerFixture::restart(devserver::DevServerConfig config) {
  // Ends the old server before the new one is constructed; assigning alone would build the second
  // while the first still had the data folder.
  server_.reset();
  server_ = std::make_unique<devserver::DevServerThread>(std::move(config));
  ASSERT_TRUE(server_->isRunning());
}

std::unique_ptr<devserver::LobbyClient> ServerFixture::connectLobby() {
  auto client = std::make_unique<devserver::LobbyClient>();
  EXPECT_TRUE(client->connect(server_->ports().lobby));
  return client;
}

std::unique_ptr<devserver::LobbyClient> ServerFixture::loginGuest(protocol::MLoginResult& result) {
  auto client = connectLobby();
  const auto version = client->checkVersion();
  EXPECT_TRUE(version.has_value());
  const auto login = client->login("", "");
  EXPECT_TRUE(login.has_value());
  if (login) result = *login;
  return client;
}

std::vector<std::string> ServerFixture::logLines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

bool ServerFixture::waitForLog(const std::string& text) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Looks at least once, then polls, because a line may be logged after the client call that
  // caused it returns.
  do {
    for (const std::string& line : logLines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

void ServerFixture::expectNeverLogged(const std::string& secret) const {
  // An empty string is found at position 0 of any line, so it would fail every comparison below.
  ASSERT_FALSE(secret.empty());
  for (const std::string& line : logLines()) {
    EXPECT_EQ(line.find(secret), std::string::npos) << "logged: " << line;
  }
}

}  // namespace devserver_test
