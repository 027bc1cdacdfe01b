// Small helpers many screens share: the program's own pseudo-random generator and random draws,
// the rank title of a coin count, a screenshot to a file and a text split.
//
// The own generator starts at state 0 and nothing seeds it at start-up, so every run draws the
// same sequence (the table's voice choices rely on that). Its state is process-wide and
// unguarded: engine thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// `value` in decimal ("%d").
[[nodiscard]] std::string intToString(int value);

class GameUtils {
 public:
  GameUtils() = delete;

  /// One step of the own generator, then a value in [min(a, b), max(a, b)] (the bounds are
  /// swapped when a > b).
  static int getRandomInt(int a, int b);
  /// One step, then a + ((s >> 16) x 1.5259022e-5) x (b - a): a value between a and b.
  static float getRandomFloat(float a, float b);
  /// Sets the state to `seed`, or to the current time in seconds when `seed` is 0.
  static void doRandomSeed(int seed);
  /// lo + (hi - lo) x lrand48() / 2147483647 with lo, hi the smaller and larger bound, formed
  /// in 64 bits; draws from the process generator (lrand48), not the own one.
  static float rangerandom(int a, int b);

  /// The own generator's state (replays and tests).
  [[nodiscard]] static uint32_t getSeed();
  static void setSeed(uint32_t state);

  /// The rank title of a coin count ("短工" below 100 up to "帝王" from 100000000).
  [[nodiscard]] static std::string caclLevel(long long coins);

  /// Asks the engine to save the running scene, at window size, as a JPEG under the writable
  /// folder, named "ScreenShot%Y%m%d%H%M%S.jpg" by local time ("_2", "_3", ... before ".jpg"
  /// when that name is already taken, so two shots in one second never overwrite each other).
  /// True with `path` = the file name when the request is accepted; false with `path`
  /// unchanged (and a log line) otherwise.
  static bool getScreenData(std::string& path);

  /// Splits `text` at every `separator`, empty pieces included; the last piece is kept even when
  /// empty ("a," gives {"a", ""}). An empty separator gives {text}.
  [[nodiscard]] static std::vector<std::string> split(const std::string& text,
                                                      const std::string& separator);

 private:
  // One step of the own generator: the new state.
  static uint32_t step();

  static uint32_t m_iSeed;
};
