// ddz-devserver as a program: its start-up line, serving a login, a hand on the table flags,
// --add-account, flag errors and a clean stop on SIGTERM.
#include "devserver/client/DevServerProcess.h"
#include "devserver/client/HttpGet.h"
#include "devserver/client/LobbyClient.h"
#include "support/TemporaryFolder.h"

#include "ScriptedPlayer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace devserver_test {
namespace {

using devserver::DevServerProcess;
using devserver::DevServerProcessOptions;

// A file that cannot be opened reads as an empty string, so a check that some text is absent means
// something only after another check has found text in the same file.
std::string readFile(const std::string& path) {
  std::ifstream file(path);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Runs a shell command line; returns its exit code.
int run(const std::string& command) {
  // std::system returns a wait status, not the exit code. The code has to be unpacked from it, and
  // a shell that did not exit normally gives -1, which matches none of the codes expected below.
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string& binary() {
  // Looked up on the first call and kept, so the returned reference stays valid for the whole run.
  static const std::string path = DevServerProcessOptions::defaultDevServerBinary();
  return path;
}

TEST(DevServerProcessTest, ServesOnThePortsItPrintsAndStopsCleanly) {
  test_support::TemporaryFolder folder("ddz-devserver-process");
  DevServerProcessOptions options;
  options.dataDir = folder.file("data");
  options.logFile = folder.file("server.log");
  std::string error;
  auto server = DevServerProcess::start(options, &error);
  ASSERT_TRUE(server) << error;
  const auto ports = server->ports();
  EXPECT_NE(ports.lobby, 0);
  // Each room listens on its own port, and the line the server prints must hold the real ports,
  // never 0.
  for (int room = 1; room <= 8; ++room) {
    EXPECT_NE(ports.tablePort(room), 0) << room;
    EXPECT_NE(ports.tablePort(room), ports.lobby) << room;
  }

  devserver::LobbyClient client;
  ASSERT_TRUE(client.connect(ports.lobby));
  const auto hall = client.enterHall("", "");
  ASSERT_TRUE(hall.has_value());
  // The room list counts from 0 while tablePort counts from 1, so entry 0 is room 1.
  EXPECT_EQ(hall->rooms.roomlist(0).roomport(), ports.tablePort(1));
  // The HTTP answer must name the same port as the start-up line, here for room 2, as the body is
  // compared whole.
  const auto address =
      devserver::httpGet(ports.http, "/rest/GameService/zone_address?id=2&type=socket");
  ASSERT_TRUE(address.has_value());
  EXPECT_EQ(address->body,
            "{\"url\":\"socket://127.0.0.1:" + std::to_string(ports.tablePort(2)) + "\"}");

  // The client is still connected here, which is what makes the server log that it closed lobby#1.
  // Stopping also has to come before the log is read, since the lines looked for are written
  // during the shutdown.
  EXPECT_EQ(server->stop(), 0);
  const std::string log = readFile(options.logFile);
  EXPECT_NE(log.find("devserver: stopping on signal 15"), std::string::npos) << log;
  EXPECT_NE(log.find("devserver: lobby#1: closed: server stopping"), std::string::npos) << log;
  // The credential part of a guest's nickname is enough to log in again, so it must not appear in
  // the log. The two finds above have already shown that the log is not empty.
  const std::string credential =
      devserver::splitGuestNickname(hall->login.userinfo().nickname()).credential;
  EXPECT_EQ(log.find(credential), std::string::npos);
  EXPECT_TRUE(readFile(options.dataDir + "/devserver.sqlite3").size() > 0);
}

TEST(DevServerProcessTest, TableFlagsGiveAHandWithBotsAtOnceAndItsDealReplays) {
  // An ASSERT inside this lambda leaves only the lambda, not the test. The deal therefore goes out
  // through a pointer, and a run that failed early leaves the vector empty.
  const auto firstDeal = [](const std::string& data, std::vector<int>* deal) {
    DevServerProcessOptions options;
    options.dataDir = data;
    // With the three waits at 0 the bots sit down, the cards are dealt and the moves follow
    // without pauses. The seed fixes the deal.
    options.extraArgs = {"--seed", "11", "--bot-wait", "0", "--bot-delay", "0", "--deal-wait", "0"};
    std::string error;
    auto server = DevServerProcess::start(options, &error);
    ASSERT_TRUE(server) << error;
    ScriptedPlayer player;
    ASSERT_TRUE(player.login(server->ports().lobby));
    ASSERT_TRUE(player.enter(server->ports().tablePort(2), 2));
    ASSERT_TRUE(player.playHand());
    const auto& begin = player.last(protocol::RMessageWrapper::RBeginCardResult).begincardresult();
    deal->assign(begin.cards().begin(), begin.cards().end());
    const auto& end = player.last(protocol::RMessageWrapper::RCardEndResult).cardendresult();
    // The result of the hand must have reached the stored account: from a starting count of 10000,
    // a score of -200 would have to show as 9800 at the lobby.
    EXPECT_EQ(player.coinsAtLobby(server->ports().lobby), 10000 + end.scoreend(0).score());
    EXPECT_EQ(server->stop(), 0);
  };
  test_support::TemporaryFolder folder("ddz-devserver-process");
  std::vector<int> first, second;
  // Each run gets its own data folder, so nothing stored by the first can shape the second. Only
  // the seed and the room are shared.
  firstDeal(folder.file("a"), &first);
  firstDeal(folder.file("b"), &second);
  // Two failed runs would leave two empty vectors that compare equal, so the size is checked as
  // well.
  EXPECT_EQ(first.size(), 17u);
  EXPECT_EQ(first, second);
}

TEST(DevServerProcessTest, AddAccountMakesALoginThatWorks) {
  test_support::TemporaryFolder folder("ddz-devserver-process");
  const std::string data = folder.file("data");
  // The password arrives on standard input as one line. The doubled backslash reaches the shell as
  // \n, which printf turns into the line end. Output and errors go to separate files, each
  // rewritten on every run.
  const std::string add = "printf 'pass word\\n' | " + binary() + " --data " + data +
                          " --pwhash-opslimit 1 --pwhash-memlimit 8192 --add-account "
                          "手机13912345678 > " +
                          folder.file("out") + " 2> " + folder.file("err");
  ASSERT_EQ(run(add), 0) << readFile(folder.file("err"));
  EXPECT_EQ(readFile(folder.file("out")), "created user 1000001\n");
  EXPECT_EQ(run(add), 1);  // the name is taken now
  // The second run has overwritten the error file, so this text can only come from the refused
  // attempt.
  EXPECT_NE(readFile(folder.file("err")).find("the account name is taken"), std::string::npos);

  DevServerProcessOptions options;
  options.dataDir = data;
  auto server = DevServerProcess::start(options);
  ASSERT_TRUE(server);
  devserver::LobbyClient client;
  ASSERT_TRUE(client.connect(server->ports().lobby));
  ASSERT_TRUE(client.checkVersion().has_value());
  // The password is the whole line without its line end, with the space inside kept. Had it been
  // cut at the space, "pass" below would log in.
  EXPECT_EQ(client.login("手机13912345678", "pass word")->userinfo().userid(), 1000001);
  EXPECT_EQ(client.login("手机13912345678", "pass")->loginresulttype(),
            protocol::MLoginResult::LOGININCORRECT);
}

TEST(DevServerProcessTest, BadFlagsOrATakenPortFailToStart) {
  test_support::TemporaryFolder folder("ddz-devserver-process");
  // The exit codes differ by cause: 2 for a bad flag, 0 for the help and 1 for a server that
  // cannot start.
  EXPECT_EQ(run(binary() + " --lobby-port 70000 2>/dev/null"), 2);
  EXPECT_EQ(run(binary() + " --help >/dev/null"), 0);

  DevServerProcessOptions first;
  first.dataDir = folder.file("a");
  // This server must stay alive until the command below has run, as it holds the lobby port that
  // is to be found taken. The other ports are 0 and the data folder is another one, so only the
  // lobby port can clash.
  auto server = DevServerProcess::start(first);
  ASSERT_TRUE(server);
  const std::string taken = binary() + " --lobby-port " + std::to_string(server->ports().lobby) +
                            " --table-port 0 --http-port 0 --data " + folder.file("b") + " 2>" +
                            folder.file("err");
  EXPECT_EQ(run(taken), 1);
  EXPECT_NE(readFile(folder.file("err")).find("lobby: cannot listen on 127.0.0.1:"),
            std::string::npos);
}

}  // namespace
}  // namespace devserver_test
