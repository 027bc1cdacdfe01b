// The fixture of the end-to-end tests: each test gets its own dev server (ports the OS picks,
// its own data folder), a lobby proxy in front of it, its own client data folder, and runs
// ddz-desktop as a child process on scripted roads against the proxy.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devserver/client/DevServerProcess.h"
#include "e2e/support/ChildProcess.h"
#include "e2e/support/LobbyProxy.h"
#include "e2e/support/OutputLines.h"
#include "support/TemporaryFolder.h"

namespace e2e {

/// A desktop run's wall-clock limit (passed as --timeout) and how long a test waits for it.
inline constexpr int kRoadTimeoutSeconds = 15;
inline constexpr Seconds kExitWait{kRoadTimeoutSeconds + 5};

class E2eTest : public ::testing::Test {
 protected:
  void TearDown() override;

  /// Creates a registered account in the server's store (the server must not run yet).
  void addAccount(const std::string& name, const std::string& credential);
  /// Starts the dev server (with `serverFlags` added, e.g. {"--sandbox"}) and the proxy in
  /// front of it. Fails the test when it cannot.
  void startLobby(const std::vector<std::string>& serverFlags = {});
  /// The file the dev server logs to (its SMS gateway writes the codes there).
  [[nodiscard]] std::string serverLogFile() const;
  /// Whether a line of the dev server's log so far contains `text`.
  [[nodiscard]] bool serverLogged(const std::string& text) const;
  [[nodiscard]] LobbyProxy& proxy() { return *proxy_; }
  /// The dev server's own ports (the client reaches its lobby through the proxy).
  [[nodiscard]] devserver::DevServerPorts serverPorts() const;

  /// Starts ddz-desktop on `roads` (comma-separated) against the proxy and the server's
  /// room-address lookup, stepped, with the test's client data folder and `extra` flags.
  std::unique_ptr<ChildProcess> startDesktop(const std::string& roads,
                                             const std::vector<std::string>& extra = {});
  /// As startDesktop for one of several clients running at once: its own client data folder
  /// `dataDir` and log, and in real time unless `stepped` (a stepped client waiting at the table
  /// for the others would run through its matching clock in a moment).
  std::unique_ptr<ChildProcess> startClient(const std::string& roads, const std::string& dataDir,
                                            bool stepped,
                                            const std::vector<std::string>& extra = {});
  /// Waits for its exit; on a timeout or any exit but `expected`, fails the test with its output
  /// and the end of its log. Returns the output lines.
  std::vector<std::string> finish(ChildProcess& desktop, int expected = 0,
                                  Seconds wait = kExitWait);
  /// startDesktop, then finish.
  std::vector<std::string> runDesktop(const std::string& roads,
                                      const std::vector<std::string>& extra = {}, int expected = 0);

  /// The engine log of the last desktop run (its standard error), line by line.
  [[nodiscard]] std::vector<std::string> lastLogLines() const;

  /// The proxy's record of envelopes of `type` (either way).
  [[nodiscard]] std::vector<SSeenEnvelope> seenOfType(int type) const;

 private:
  test_support::TemporaryFolder serverData_{"ddz-e2e-server"};
  test_support::TemporaryFolder clientData_{"ddz-e2e-client"};
  test_support::TemporaryFolder logs_{"ddz-e2e-logs"};
  std::unique_ptr<devserver::DevServerProcess> server_;
  std::unique_ptr<LobbyProxy> proxy_;
  int runs_ = 0;
  std::string lastLog_;
  std::map<const ChildProcess*, std::string> logOf_;  // each run's log
};


}  // namespace e2e
