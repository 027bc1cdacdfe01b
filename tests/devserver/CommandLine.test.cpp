// The flags of ddz-devserver and the start-up line that reports its ports.
#include "devserver/CommandLine.h"
#include "devserver/ListeningLine.h"

#include <gtest/gtest.h>

#include <variant>

namespace devserver_test {
namespace {

using devserver::CommandLine;
using devserver::parseCommandLine;

TEST(CommandLineTest, DefaultsWithoutFlags) {
  const auto parsed = parseCommandLine({});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
  const auto& config = std::get<CommandLine>(parsed).config;
  EXPECT_EQ(config.lobbyPort, 3411);
  EXPECT_EQ(config.tablePort, 3412);
  EXPECT_EQ(config.httpPort, 8081);
  EXPECT_EQ(config.dataDir, "./devserver-data");
  EXPECT_EQ(config.passwordLimits.opsLimit, devserver::PasswordLimits::interactive().opsLimit);
  EXPECT_EQ(config.lobby.acceptedVersion, 8);
}

TEST(CommandLineTest, FlagsSetTheirSetting) {
  const auto parsed = parseCommandLine({"--lobby-port", "0", "--table-port", "65535", "--http-port",
                                        "81", "--data", "/tmp/d", "--pwhash-opslimit", "1",
                                        "--pwhash-memlimit", "8192", "--hash-threads", "3"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << std::get<std::string>(parsed);
  const auto& line = std::get<CommandLine>(parsed);
  EXPECT_EQ(line.config.lobbyPort, 0);
  EXPECT_EQ(line.config.tablePort, 65535);
  EXPECT_EQ(line.config.httpPort, 81);
  EXPECT_EQ(line.config.dataDir, "/tmp/d");
  EXPECT_EQ(line.config.passwordLimits.opsLimit, 1u);
  EXPECT_EQ(line.config.passwordLimits.memLimitBytes, 8192u);
  EXPECT_EQ(line.config.hashThreads, 3u);
  EXPECT_FALSE(line.addAccount.has_value());
  EXPECT_FALSE(line.help);

  const auto add = parseCommandLine({"--add-account", "手机13800000000", "--help"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(add));
  EXPECT_EQ(std::get<CommandLine>(add).addAccount.value_or(""), "手机13800000000");
  EXPECT_TRUE(std::get<CommandLine>(add).help);
}

TEST(CommandLineTest, BadFlagsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--lobby-port", "65536"}, "--lobby-port 65536: expected a port from 0 to 65535"},
      {{"--lobby-port", "-1"}, "--lobby-port -1: expected a port"},
      {{"--table-port", "12x"}, "--table-port 12x: expected a port"},
      {{"--http-port", ""}, "--http-port : expected a port"},
      {{"--pwhash-opslimit", "3"}, "--pwhash-opslimit 3: expected"},
      {{"--pwhash-opslimit", "0"}, "--pwhash-opslimit 0: expected"},
      {{"--pwhash-memlimit", "100"}, "--pwhash-memlimit 100: expected"},
      {{"--pwhash-memlimit", "67108865"}, "--pwhash-memlimit 67108865: expected"},
      {{"--hash-threads", "0"}, "--hash-threads 0: expected"},
      {{"--data", ""}, "--data : expected a folder"},
      {{"--data"}, "--data needs a value"},
      {{"--bogus", "1"}, "unknown flag --bogus"},
      {{"stray"}, "unknown argument stray"},
  };
  for (const Case& c : cases) {
    const auto parsed = parseCommandLine(c.args);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.error;
    EXPECT_EQ(std::get<std::string>(parsed).rfind(c.error, 0), 0u) << std::get<std::string>(parsed);
  }
}

TEST(ListeningLineTest, WrittenLineReadsBackAndOthersDoNot) {
  const devserver::DevServerPorts ports{3411, 0, 65535};
  const std::string line = devserver::formatListeningLine(ports);
  EXPECT_EQ(line, "devserver listening lobby=3411 table=0 http=65535");
  for (const std::string& text : {line, line + "\n", line + "\r\n"}) {
    const auto read = devserver::parseListeningLine(text);
    ASSERT_TRUE(read.has_value()) << text;
    EXPECT_EQ(read->lobby, 3411);
    EXPECT_EQ(read->table, 0);
    EXPECT_EQ(read->http, 65535);
  }
  for (const char* bad : {"", "devserver listening", "devserver listening lobby=1 table=2",
                          "devserver listening lobby=1 table=2 http=65536",
                          "devserver listening lobby=1 table=2 http=3 extra",
                          "devserver listening table=2 lobby=1 http=3",
                          "devserver listening lobby= table=2 http=3", "devserver: serving"}) {
    EXPECT_FALSE(devserver::parseListeningLine(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace devserver_test
