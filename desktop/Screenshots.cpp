#include "desktop/Screenshots.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace {

// Far below any file system's name limit, however many dialogs a description lists.
constexpr std::size_t kMaxScreenChars = 120;

// Letters, digits, '_', '-' and '+' stay; a tag's '#' reads as '-'; spaces go; anything else
// (a path separator, a bracket, a byte of a Chinese name) becomes '_'.
std::string fileSafe(const std::string& screen) {
  std::string safe;
  for (const char c : screen) {
    if (safe.size() == kMaxScreenChars) break;
    const bool ascii = static_cast<unsigned char>(c) < 0x80;
    if (ascii &&
        (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '+')) {
      safe += c;
    } else if (c == '#') {
      safe += '-';
    } else if (c != ' ') {
      safe += '_';
    }
  }
  return safe.empty() ? std::string("screen") : safe;
}

}  // namespace

std::string screenshotFileName(int number, const std::string& screen, bool atEnd) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%03d-", number);
  return prefix + fileSafe(screen) + (atEnd ? "-end" : "") + ".png";
}

ScreenshotTaker::ScreenshotTaker(std::string folder, Capture capture,
                                 std::function<void(const std::string& line)> print)
    : folder_(std::move(folder)), capture_(std::move(capture)), print_(std::move(print)) {}

void ScreenshotTaker::onFrame(unsigned long frame, const std::string& screen, bool sliding) {
  if (sliding || (anyTaken_ && screen == lastScreen_)) return;
  take(frame, screen, false);
}

void ScreenshotTaker::onEnd(unsigned long frame, const std::string& screen) {
  if (anyTaken_ && frame == lastFrame_) return;
  take(frame, screen, true);
}

void ScreenshotTaker::take(unsigned long frame, const std::string& screen, bool atEnd) {
  // A failed shot counts too: the next screen does not retry it frame after frame.
  anyTaken_ = true;
  lastFrame_ = frame;
  lastScreen_ = screen;
  const std::string path =
      (std::filesystem::path(folder_) / screenshotFileName(++count_, screen, atEnd)).string();
  if (capture_(path)) {
    print_("screenshot " + path);
  } else {
    print_("screenshot " + path + " not written (the log says why)");
  }
}
