/*
 * Keeps an append-only list of lines behind one mutex. Nothing is ever removed, so an index from
 * find stays valid and taken_ never passes the end.
 */
#include "desktop/HostRecord.h"

#include <utility>

void HostRecord::add(std::string line) {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.push_back(std::move(line));
}

std::vector<std::string> HostRecord::takeNew() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> fresh(lines_.begin() + static_cast<std::ptrdiff_t>(taken_),
                                 lines_.end());
  taken_ = lines_.size();
  return fresh;
}

std::vector<std::string> HostRecord::lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

long HostRecord::find(const std::string& text, std::size_t from) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (std::size_t i = from; i < lines_.size(); ++i) {
    if (lines_[i].find(text) != std::string::npos) return static_cast<long>(i);
  }
  return -1;
}
