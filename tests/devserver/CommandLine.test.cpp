// The flags of ddz-devserver and the start-up line that reports its ports.
#include "devserver/CommandLine.h"
#include "devserver/ListeningLine.h"

#include <gtest/gtest.h>

#include <variant>

namespace devserver_test {
namespace {

using devserver::CommandLine;
using devserver::parseCommandLine;

// An empty argument list must parse to a full configuration, so each value below is what the
// server runs with when its flag is left out.
TEST(CommandLineTest, DefaultsWithoutFlags) {
  const auto parsed = parseCommandLine({});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
  const auto& config = std::get<CommandLine>(parsed).config;
  EXPECT_EQ(config.lobbyPort, 3411);
  EXPECT_EQ(config.tablePort, 3412);
  EXPECT_EQ(config.httpPort, 8081);
  EXPECT_EQ(config.dataDir, "./devserver-data");
  // Compared with interactive() instead of a number, so this check follows any change to that
  // preset.
  EXPECT_EQ(config.passwordLimits.opsLimit, devserver::PasswordLimits::interactive().opsLimit);
  EXPECT_EQ(config.lobby.acceptedVersion, 8);
  // No seed is kept as an empty optional, which stays distinct from a seed of 0 given on the
  // command line.
  EXPECT_FALSE(config.tables.seed.has_value());
  EXPECT_EQ(config.tables.botWait, std::chrono::seconds(1));
  EXPECT_EQ(config.tables.botDelay, std::chrono::milliseconds(1000));
  EXPECT_EQ(config.tables.dealWait, std::chrono::milliseconds(4000));
  EXPECT_EQ(config.tables.turnTimeout, std::chrono::seconds(30));
}

// Several values sit on the edge of their range: 65528 is the last table port, 60000 the longest
// deal wait and 1 the shortest turn timeout. Tightening a limit by one breaks this test, while
// BadFlagsAreNamed covers the far side of the same edges.
TEST(CommandLineTest, FlagsSetTheirSetting) {
  const auto parsed = parseCommandLine(
      {"--lobby-port", "0", "--table-port", "65528", "--http-port", "81", "--data", "/tmp/d",
       "--pwhash-opslimit", "1", "--pwhash-memlimit", "8192", "--hash-threads", "3", "--seed",
       "18446744073709551615", "--bot-wait", "0", "--bot-delay", "0", "--deal-wait", "60000",
       "--turn-timeout", "1"});
  // The streamed std::get runs only when the assertion fails, which is when the variant holds the
  // error text. Called on a successful parse it would throw.
  ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << std::get<std::string>(parsed);
  const auto& line = std::get<CommandLine>(parsed);
  EXPECT_EQ(line.config.lobbyPort, 0);
  EXPECT_EQ(line.config.tablePort, 65528);  // rooms 1 to 8 on 65528 to 65535
  EXPECT_EQ(line.config.httpPort, 81);
  EXPECT_EQ(line.config.dataDir, "/tmp/d");
  EXPECT_EQ(line.config.passwordLimits.opsLimit, 1u);
  EXPECT_EQ(line.config.passwordLimits.memLimitBytes, 8192u);
  EXPECT_EQ(line.config.hashThreads, 3u);
  // This is 2^64 - 1, the largest uint64_t. A parser going through a signed 64-bit number would
  // refuse it.
  EXPECT_EQ(line.config.tables.seed, std::optional<uint64_t>(18446744073709551615ull));
  EXPECT_EQ(line.config.tables.botWait, std::chrono::seconds(0));
  EXPECT_EQ(line.config.tables.botDelay, std::chrono::milliseconds(0));
  EXPECT_EQ(line.config.tables.dealWait, std::chrono::milliseconds(60000));
  EXPECT_EQ(line.config.tables.turnTimeout, std::chrono::seconds(1));
  EXPECT_FALSE(line.addAccount.has_value());
  EXPECT_FALSE(line.help);

  // Both flags must come through together: parsing goes on after --add-account and --help only
  // sets a field, leaving it to the caller to decide which one wins.
  const auto add = parseCommandLine({"--add-account", "手机13800000000", "--help"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(add));
  EXPECT_EQ(std::get<CommandLine>(add).addAccount.value_or(""), "手机13800000000");
  EXPECT_TRUE(std::get<CommandLine>(add).help);
}

// Errors come back as the string alternative of the variant, and each starts with the flag and the
// value as typed, so a user can see which argument to correct.
TEST(CommandLineTest, BadFlagsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Most pairs step just past a limit. Eight rooms take consecutive ports, so 65529 would need
  // 65529 + 7 = 65536, one more than a port can be. The seed ending in 616 is 2^64 and must be
  // refused, not wrapped to 0. An empty value and a missing value are separate errors: "--data"
  // with "" expects a folder, while "--data" alone needs a value.
  const Case cases[] = {
      {{"--lobby-port", "65536"}, "--lobby-port 65536: expected a port from 0 to 65535"},
      {{"--lobby-port", "-1"}, "--lobby-port -1: expected a port"},
      {{"--table-port", "12x"}, "--table-port 12x: expected a port"},
      {{"--table-port", "65529"}, "--table-port 65529: expected a port from 0 to 65528"},
      {{"--seed", "-1"}, "--seed -1: expected a number"},
      {{"--seed", "18446744073709551616"}, "--seed 18446744073709551616: expected"},
      {{"--bot-wait", "3601"}, "--bot-wait 3601: expected seconds from 0 to 3600"},
      {{"--turn-timeout", "0"}, "--turn-timeout 0: expected seconds from 1 to 3600"},
      {{"--bot-delay", "60001"}, "--bot-delay 60001: expected milliseconds"},
      {{"--deal-wait", "1.5"}, "--deal-wait 1.5: expected milliseconds"},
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
    // Has to stop the test on failure, because the std::get<std::string> below throws when the
    // parse succeeded.
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.error;
    // rfind with position 0 can match only at the start of the text, so this is a prefix test.
    // That lets the table give just the opening words of the longer messages.
    EXPECT_EQ(std::get<std::string>(parsed).rfind(c.error, 0), 0u) << std::get<std::string>(parsed);
  }
}

TEST(ListeningLineTest, WrittenLineReadsBackAndOthersDoNot) {
  // Holds both extremes of a port, 0 for room 3 and 65535 for room 8, to show that neither is
  // dropped or refused on the way through the text.
  const devserver::DevServerPorts ports{3411, {3412, 3413, 0, 3415, 3416, 3417, 3418, 65535}, 80};
  const std::string line = devserver::formatListeningLine(ports);
  EXPECT_EQ(line,
            "devserver listening lobby=3411 table=3412,3413,0,3415,3416,3417,3418,65535 http=80");
  // The reader must accept the bare line as well as one that still carries its line ending, LF or
  // CRLF.
  for (const std::string& text : {line, line + "\n", line + "\r\n"}) {
    const auto read = devserver::parseListeningLine(text);
    ASSERT_TRUE(read.has_value()) << text;
    EXPECT_EQ(read->lobby, 3411);
    EXPECT_EQ(read->tables, ports.tables);
    EXPECT_EQ(read->tablePort(1), 3412);
    EXPECT_EQ(read->tablePort(8), 65535);
    // Rooms are numbered from 1 to 8. A number on either side gives port 0 and must not index
    // outside the array.
    EXPECT_EQ(read->tablePort(0), 0);
    EXPECT_EQ(read->tablePort(9), 0);
    EXPECT_EQ(read->http, 80);
  }
  // The format is strict: exactly eight table ports, each at most 65535, the fields in their fixed
  // order, no empty number and nothing after the http port. The entry ending in "8, http=3" covers
  // a trailing comma, which would otherwise pass as eight ports.
  for (const char* bad : {"", "devserver listening", "devserver listening lobby=1 table=2",
                          "devserver listening lobby=1 table=2 http=3",  // one port, not eight
                          "devserver listening lobby=1 table=1,2,3,4,5,6,7 http=3",
                          "devserver listening lobby=1 table=1,2,3,4,5,6,7,8,9 http=3",
                          "devserver listening lobby=1 table=1,2,3,4,5,6,7,8, http=3",
                          "devserver listening lobby=1 table=1,2,3,4,5,6,7,65536 http=3",
                          "devserver listening lobby=1 table=1,2,3,4,5,6,7,8 http=65536",
                          "devserver listening lobby=1 table=1,2,3,4,5,6,7,8 http=3 extra",
                          "devserver listening table=1,2,3,4,5,6,7,8 lobby=1 http=3",
                          "devserver listening lobby= table=1,2,3,4,5,6,7,8 http=3",
                          "devserver: serving"}) {
    EXPECT_FALSE(devserver::parseListeningLine(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace devserver_test
