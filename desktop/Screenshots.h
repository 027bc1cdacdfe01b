// Screenshots of a desktop run: a PNG each time the screen settles on something new and one at
// the end, numbered so that a listing of the folder reads in the order they were taken and says
// what each shows. Engine thread.
#pragma once

#include <functional>
#include <string>

/// "003-HallLayer.png": the shot's number (three digits at least) and the screen it shows made
/// safe for a file name ("HallLayer + MessageLayer#116" gives "HallLayer+MessageLayer-116"),
/// with "-end" after it for the shot taken at the end of the run.
[[nodiscard]] std::string screenshotFileName(int number, const std::string& screen, bool atEnd);

class ScreenshotTaker {
 public:
  /// Writes the frame shown now to `path` as PNG; false when it could not (it logs why).
  using Capture = std::function<bool(const std::string& path)>;
  /// `folder` must exist; `print` gets one line per shot.
  ScreenshotTaker(std::string folder, Capture capture,
                  std::function<void(const std::string& line)> print);

  /// After each drawn frame: a shot when the screen is settled (`sliding` false) and is not the
  /// one the last shot showed.
  void onFrame(unsigned long frame, const std::string& screen, bool sliding);
  /// At the end of the run: a shot of the last frame, unless the last shot was of that frame.
  void onEnd(unsigned long frame, const std::string& screen);
  /// Shots attempted so far (written or not).
  [[nodiscard]] int count() const { return count_; }

 private:
  void take(unsigned long frame, const std::string& screen, bool atEnd);

  std::string folder_;
  Capture capture_;
  std::function<void(const std::string& line)> print_;
  int count_ = 0;
  bool anyTaken_ = false;
  unsigned long lastFrame_ = 0;
  std::string lastScreen_;
};
