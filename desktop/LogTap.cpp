/*
 * Keeps a bounded window of log lines under one mutex, numbered from the start of the run: a
 * line's number is its deque index plus dropped_.
 */
#include "desktop/LogTap.h"

#include <cstdio>

#include "engine/base/Log.h"

void LogTap::install() {
  engine::setLogSink([this](const std::string& line) { add(line); });
}

void LogTap::uninstall() {
  engine::setLogSink(nullptr);
}

void LogTap::add(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (print_) std::fprintf(stderr, "%s\n", line.c_str());
  lines_.push_back(line);
  if (lines_.size() > kMaxLines) {
    lines_.pop_front();
    ++dropped_;
  }
}

long LogTap::find(const std::string& text, std::size_t from) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // With dropped_ at 100, from 150 starts at index 50 and from 40 starts at index 0.
  for (std::size_t i = from < dropped_ ? 0 : from - dropped_; i < lines_.size(); ++i) {
    if (lines_[i].find(text) != std::string::npos) return static_cast<long>(i + dropped_);
  }
  return -1;
}

std::string LogTap::lineAt(std::size_t number) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (number < dropped_ || number - dropped_ >= lines_.size()) return {};
  return lines_[number - dropped_];
}
