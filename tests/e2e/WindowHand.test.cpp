// End to end, in a window and heard: ddz-desktop --window plays the classic hand against the dev
// server with every tap a left click pushed into the window's event queue (the start button, the
// cards, the hint, play and pass buttons), so each one travels the player's path: SDL event,
// window, the view's resolution policy and y flip, touch. The frame is not the design size, so a
// wrong mapping misses its button and the road times out. Sound is on, written by SDL's "disk"
// audio driver to a file: the hand must be heard there, and the music and voice lines the table
// asks for must have been opened. Without an X server the test is skipped.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "e2e/support/E2eFixture.h"
#include "support/TemporaryFolder.h"

namespace e2e {
namespace {

// ddz-desktop's exit code when --window finds no display (desktop/DesktopHost.h).
constexpr int kExitNoWindow = 3;
// A hand drawn frame by frame in a window outlasts the default road limit, more so under the
// sanitizers.
constexpr int kHandSeconds = 100;
const std::vector<std::string> kFastTable{"--seed",      "7", "--bot-wait",  "0",
                                          "--bot-delay", "0", "--deal-wait", "0"};

// The disk driver writes the device's samples as they are mixed: 16-bit stereo at 44.1 kHz.
constexpr double kSamplesPerSecond = 44100. * 2.;
// A sample this far from zero is heard; the generated music stays far above it while it plays.
constexpr int kAudibleLevel = 200;

struct SHeard {
  double seconds = 0.;  // how much sound the device was given
  double audible = 0.;  // the share of its samples that are heard
  std::size_t bytes = 0;
};

SHeard listen(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  SHeard heard;
  heard.bytes = bytes.size();
  const std::size_t samples = bytes.size() / 2;
  if (samples == 0) return heard;
  std::size_t loud = 0;
  for (std::size_t i = 0; i < samples; ++i) {
    const auto low = static_cast<uint8_t>(bytes[2 * i]);
    const auto high = static_cast<uint8_t>(bytes[2 * i + 1]);
    const auto sample = static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
    if (sample > kAudibleLevel || sample < -kAudibleLevel) ++loud;
  }
  heard.seconds = static_cast<double>(samples) / kSamplesPerSecond;
  heard.audible = static_cast<double>(loud) / static_cast<double>(samples);
  return heard;
}

// The file names of every "audio: opened 'PATH'" log line, with " as music" kept for music.
std::vector<std::string> openedSounds(const std::vector<std::string>& log) {
  const std::string marker = "audio: opened '";
  std::vector<std::string> names;
  for (const std::string& line : log) {
    const std::size_t at = line.find(marker);
    if (at == std::string::npos) continue;
    const std::size_t start = at + marker.size();
    const std::size_t end = line.find('\'', start);
    if (end == std::string::npos) continue;
    const std::string path = line.substr(start, end - start);
    const std::size_t slash = path.find_last_of('/');
    names.push_back(path.substr(slash == std::string::npos ? 0 : slash + 1) + line.substr(end + 1));
  }
  return names;
}

bool opened(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& seen : names)
    if (seen == name) return true;
  return false;
}

std::size_t countStartingWith(const std::vector<std::string>& names, const std::string& prefix) {
  std::size_t count = 0;
  for (const std::string& name : names)
    if (name.rfind(prefix, 0) == 0) ++count;
  return count;
}

TEST_F(E2eTest, AClassicHandPlayedWithTheMouseInTheWindowReachesTheSettlementAndIsHeard) {
  startLobby(kFastTable);
  test_support::TemporaryFolder sound("ddz-e2e-sound");
  const std::string output = sound.file("device.raw");
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  // Not the design size: the view scales by 700 / 768 and the clicks must still land.
  std::unique_ptr<ChildProcess> desktop =
      startDesktop("classic-hand",
                   {"--window", "--frame", "1200x700", "--timeout", std::to_string(kHandSeconds)});
  ASSERT_TRUE(desktop);
  const std::optional<int> code = desktop->waitForExit(Seconds{kHandSeconds + 10});
  ::unsetenv("SDL_DISKAUDIOFILE");
  ::unsetenv("SDL_AUDIODRIVER");
  if (code == kExitNoWindow) {
    GTEST_SKIP() << "no X server to open a window on: run this test under xvfb-run (Debian's "
                    "xvfb, which scripts/setup installs)";
  }
  const std::vector<std::string> lines = finish(*desktop);
  if (HasFailure()) return;
  EXPECT_TRUE(hasLine(lines, "window 1200x700, sound on")) << desktop->output();
  EXPECT_TRUE(hasLine(lines, "road classic-hand passed"));
  EXPECT_TRUE(hasLine(lines, "ok: tap frame:startgame.png"));
  EXPECT_TRUE(hasLine(lines, "hand ended after"));
  // The own seat took turns by the mouse: a lead by clicking a card, or the hint and play.
  EXPECT_TRUE(hasLine(lines, "(self): ")) << desktop->output();
  EXPECT_TRUE(hasLine(lines, "final coins "));

  const std::vector<std::string> log = lastLogLines();
  // No tap fell back to the engine's dispatcher: every one went through the window.
  EXPECT_FALSE(hasLine(log, "desktop: the scripted click")) << "a click was not queued";
  EXPECT_TRUE(hasLine(log, "audio: playing through SDL's 'disk' audio driver"));
  EXPECT_FALSE(hasLine(log, "audio: can't play")) << "a sound the client asked for is missing";
  EXPECT_FALSE(hasLine(log, "SimpleAudioEngine: can't")) << "a sound file is missing";
  EXPECT_FALSE(hasLine(log, "AudioEngine: can't")) << "a sound file is missing";
  const std::vector<std::string> names = openedSounds(log);
  std::string seen;
  for (const std::string& name : names) seen += " " + name;
  EXPECT_TRUE(opened(names, "MusicEx_Welcome.mp3 as music"))
      << "the lobby's music; opened:" << seen;
  // The table keeps the lobby's music unless someone robs; the deal and the settlement's tune
  // are effects.
  EXPECT_TRUE(opened(names, "Special_Dispatch.mp3")) << "the deal; opened:" << seen;
  EXPECT_TRUE(opened(names, "MusicEx_Win.mp3") || opened(names, "MusicEx_Lose.mp3"))
      << "the settlement's tune; opened:" << seen;
  // The calls of the landlord and every play are spoken in the seat's voice.
  EXPECT_GE(countStartingWith(names, "Man_") + countStartingWith(names, "Woman_"), 3u)
      << "opened:" << seen;

  const SHeard heard = listen(output);
  EXPECT_GT(heard.seconds, 2.) << heard.bytes << " bytes written by the disk driver";
  EXPECT_GT(heard.audible, 0.3) << "the hand was silent for the most part";
}

}  // namespace
}  // namespace e2e
