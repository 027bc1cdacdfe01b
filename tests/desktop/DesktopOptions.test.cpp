// The command line of ddz-desktop: each flag, the defaults, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/DesktopOptions.h"

namespace {

// Feeds argument lists, without a program name, to parseDesktopOptions and checks either the
// filled SDesktopOptions or the exact error text. Every parse gets a fresh options object and
// error string, so nothing carries over from one case to the next. The sound cases go one step
// further and hand the parsed options to isSoundOn, which derives its answer from several flags
// together.
TEST(DesktopOptions, DefaultsHoldWithoutFlags) {
  SDesktopOptions options;
  std::string error;
  ASSERT_TRUE(parseDesktopOptions({}, options, error));
  EXPECT_EQ(options.frameWidth, 1311.f);
  EXPECT_EQ(options.frameHeight, 768.f);
  EXPECT_EQ(options.dataDir, "ddz-desktop-data");
  EXPECT_TRUE(options.lobbyHost.empty());
  EXPECT_TRUE(options.roads.empty());
  EXPECT_FALSE(options.stepped);
}

TEST(DesktopOptions, EveryFlagIsRead) {
  SDesktopOptions options;
  std::string error;
  // --stepped, --quiet, --window and --mute take no value, so the flag and value columns shift
  // after --stepped: "15" belongs to the --timeout on the line above it.
  ASSERT_TRUE(parseDesktopOptions({"--lobby",    "127.0.0.1:40123",
                                   "--lookup",   "127.0.0.1:40124",
                                   "--data",     "d",
                                   "--assets",   "a",
                                   "--frame",    "1024x600",
                                   "--script",   "guest-to-hall,logout,,guest-to-hall",
                                   "--stepped",  "--timeout",
                                   "15",         "--quiet",
                                   "--account",  "bob",
                                   "--password", "pw",
                                   "--window",   "--screenshot",
                                   "shots",      "--mute"},
                                  options, error))
      << error;
  EXPECT_EQ(options.lobbyHost, "127.0.0.1");
  EXPECT_EQ(options.lobbyPort, 40123);
  EXPECT_EQ(options.lookupHost, "127.0.0.1");
  EXPECT_EQ(options.lookupPort, 40124);
  EXPECT_EQ(options.dataDir, "d");
  EXPECT_EQ(options.assetsDir, "a");
  EXPECT_EQ(options.frameWidth, 1024.f);
  EXPECT_EQ(options.frameHeight, 600.f);
  // The doubled comma leaves an empty item that is dropped, so four pieces give three roads. Order
  // and the repeated guest-to-hall are kept.
  EXPECT_EQ(options.roads, (std::vector<std::string>{"guest-to-hall", "logout", "guest-to-hall"}));
  EXPECT_TRUE(options.stepped);
  EXPECT_EQ(options.timeoutSeconds, 15.);
  EXPECT_TRUE(options.quiet);
  EXPECT_EQ(options.account, "bob");
  EXPECT_EQ(options.password, "pw");
  EXPECT_TRUE(options.window);
  EXPECT_EQ(options.screenshotDir, "shots");
  EXPECT_TRUE(options.mute);
  // sound stays false under --window with --mute; whether anything plays is for isSoundOn to work
  // out.
  EXPECT_FALSE(options.sound);
}

TEST(DesktopOptions, SoundPlaysInTheWindowUnlessMutedAndHeadlessOnlyWhenAsked) {
  struct SCase {
    std::vector<std::string> args;
    bool soundOn;
  };
  // --sound together with --mute has no row here because the parser refuses that pair, which would
  // stop the test at its ASSERT.
  const SCase cases[] = {
      {{}, false},
      {{"--window"}, true},
      {{"--window", "--mute"}, false},
      {{"--sound"}, true},
      {{"--mute"}, false},
      {{"--window", "--sound"}, true},
      {{"--screenshot", "shots"}, false},
  };
  for (const SCase& c : cases) {
    SDesktopOptions options;
    std::string error;
    ASSERT_TRUE(parseDesktopOptions(c.args, options, error)) << error;
    EXPECT_EQ(isSoundOn(options), c.soundOn) << ::testing::PrintToString(c.args);
  }
}

TEST(DesktopOptions, MalformedValuesAreRefusedAndNamed) {
  struct SCase {
    std::vector<std::string> args;
    const char* error;
  };
  // Ports 0 and 65536 sit just outside the accepted range of 1 to 65535. "0x600" is a frame of
  // zero width, not a hexadecimal number. A lone "," names no road at all, unlike a stray comma
  // between real names.
  const SCase cases[] = {
      {{"--lobby", "127.0.0.1"}, "bad value for --lobby: \"127.0.0.1\""},
      {{"--lobby", "127.0.0.1:0"}, "bad value for --lobby: \"127.0.0.1:0\""},
      {{"--lobby", "127.0.0.1:65536"}, "bad value for --lobby: \"127.0.0.1:65536\""},
      {{"--lobby", ":80"}, "bad value for --lobby: \":80\""},
      {{"--lookup", "127.0.0.1"}, "bad value for --lookup: \"127.0.0.1\""},
      {{"--frame", "1024"}, "bad value for --frame: \"1024\""},
      {{"--frame", "0x600"}, "bad value for --frame: \"0x600\""},
      {{"--frame", "1024x"}, "bad value for --frame: \"1024x\""},
      {{"--timeout", "soon"}, "bad value for --timeout: \"soon\""},
      {{"--script", ","}, "bad value for --script: \",\""},
      {{"--data"}, "--data needs a value"},
      {{"--fly"}, "unknown flag --fly"},
      {{"--timeout"}, "--timeout needs a value"},
      {{"stray"}, "unexpected argument stray"},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--sound", "--window", "--mute"}, "--sound and --mute contradict each other; give one"},
  };
  for (const SCase& c : cases) {
    SDesktopOptions options;
    std::string error;
    // front() needs at least one argument in each row, so an empty list must not be added here.
    EXPECT_FALSE(parseDesktopOptions(c.args, options, error)) << c.args.front();
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
