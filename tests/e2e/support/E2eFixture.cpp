/*
 * Sets up a dev server, a recording proxy in front of its lobby and any number of desktop clients,
 * and gathers their output and logs for the checks. Accounts come first, then startLobby(), then
 * the clients, since a client's command line needs the ports of both server and proxy. Each client
 * logs to a numbered file, remembered by process, so that a failure with several clients running
 * shows the right log.
 */
#include "e2e/support/E2eFixture.h"

#include <fstream>
#include <sstream>

namespace e2e {
namespace {

std::string tail(const std::string& path, std::size_t lines) {
  std::ifstream in(path);
  std::vector<std::string> all;
  for (std::string line; std::getline(in, line);) all.push_back(line);
  std::string text;
  // With 50 lines and a limit of 20 this starts at 30. With 12 lines it starts at 0, where the
  // unsigned subtraction would wrap. A file that cannot be opened gives an empty text.
  for (std::size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i)
    text += all[i] + "\n";
  return text;
}

}  // namespace

void E2eTest::TearDown() {
  // The proxy goes first, while the server its connections lead to still runs. Either may be null
  // if the test failed early.
  proxy_.reset();
  if (server_) server_->stop();
}

void E2eTest::addAccount(const std::string& name, const std::string& credential) {
  ASSERT_FALSE(server_) << "accounts are added before the server starts";
  std::string error;
  // The credential travels through standard input, so it does not appear among the process's
  // arguments.
  auto adder = ChildProcess::start(
      {{devserver::DevServerProcessOptions::defaultDevServerBinary(), "--data", serverData_.path(),
        "--pwhash-opslimit", "1", "--pwhash-memlimit", "8192", "--add-account", name},
       credential + "\n",
       logs_.file("add-account.log")},
      error);
  ASSERT_TRUE(adder) << error;
  EXPECT_EQ(adder->waitForExit(kExitWait), 0)
      << adder->output() << tail(logs_.file("add-account.log"), 20);
}

void E2eTest::startLobby(const std::vector<std::string>& serverFlags) {
  devserver::DevServerProcessOptions options;
  options.dataDir = serverData_.path();
  options.logFile = serverLogFile();
  options.extraArgs = serverFlags;
  std::string error;
  server_ = devserver::DevServerProcess::start(options, &error);
  ASSERT_TRUE(server_) << error << "\n" << tail(options.logFile, 20);
  // Needs the running server's lobby port. If the server failed to start, the assertion has
  // already returned and the proxy stays null, which startClient() checks.
  proxy_ = std::make_unique<LobbyProxy>(server_->ports().lobby);
}

std::string E2eTest::serverLogFile() const {
  return logs_.file("devserver.log");
}

// Reads the file from the start on each call, so it sees what the server has written up to now.
// The text must lie within one line.
bool E2eTest::serverLogged(const std::string& text) const {
  std::ifstream in(serverLogFile());
  for (std::string line; std::getline(in, line);) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

std::unique_ptr<ChildProcess> E2eTest::startDesktop(const std::string& roads,
                                                    const std::vector<std::string>& extra) {
  return startClient(roads, clientData_.path(), true, extra);
}

std::unique_ptr<ChildProcess> E2eTest::startClient(const std::string& roads,
                                                   const std::string& dataDir, bool stepped,
                                                   const std::vector<std::string>& extra) {
  EXPECT_TRUE(proxy_) << "startLobby() first";
  // The expectation records the failure but does not return, and ASSERT_TRUE cannot be used in a
  // function that returns a value.
  if (!proxy_) return nullptr;
  lastLog_ = logs_.file("desktop-" + std::to_string(++runs_) + ".log");
  std::vector<std::string> args{DDZ_DESKTOP_BINARY};
  if (stepped) args.push_back("--stepped");
  // Only the lobby address leads through the proxy; the room lookup goes straight to the server,
  // so the proxy's record holds lobby traffic alone.
  const std::vector<std::string> own{"--script",  roads,
                                     "--lobby",   "127.0.0.1:" + std::to_string(proxy_->port()),
                                     "--lookup",  "127.0.0.1:" + std::to_string(serverPorts().http),
                                     "--data",    dataDir,
                                     "--timeout", std::to_string(kRoadTimeoutSeconds)};
  args.insert(args.end(), own.begin(), own.end());
  // The caller's flags come last, so a "--timeout 120" follows the default 15 on the command line.
  args.insert(args.end(), extra.begin(), extra.end());
  std::string error;
  auto desktop = ChildProcess::start({args, "", lastLog_}, error);
  EXPECT_TRUE(desktop) << error;
  if (desktop) logOf_[desktop.get()] = lastLog_;
  return desktop;
}

std::vector<std::string> E2eTest::finish(ChildProcess& desktop, int expected, Seconds wait) {
  // May follow a test's own waitForExit(), whose stored code is then returned at once. A timeout
  // gives nullopt, which equals no expected code.
  const std::optional<int> code = desktop.waitForExit(wait);
  const auto log = logOf_.find(&desktop);
  EXPECT_EQ(code, std::optional<int>(expected))
      << "ddz-desktop output:\n"
      << desktop.output() << "--- end of its log:\n"
      << tail(log != logOf_.end() ? log->second : lastLog_, 30);
  return desktop.lines();
}

std::vector<std::string> E2eTest::runDesktop(const std::string& roads,
                                             const std::vector<std::string>& extra, int expected) {
  auto desktop = startDesktop(roads, extra);
  if (!desktop) return {};
  return finish(*desktop, expected);
}

// Reads the log of the client started last, which with several clients need not be the one
// finished last.
std::vector<std::string> E2eTest::lastLogLines() const {
  std::ifstream in(lastLog_);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

devserver::DevServerPorts E2eTest::serverPorts() const {
  return server_ ? server_->ports() : devserver::DevServerPorts{};
}

std::vector<SSeenEnvelope> E2eTest::seenOfType(int type) const {
  std::vector<SSeenEnvelope> found;
  for (const SSeenEnvelope& e : proxy_->seen()) {
    if (e.type == type) found.push_back(e);
  }
  return found;
}

}  // namespace e2e
