// The log capture used by the core's tests.
#include "tests/core/support/LogCapture.h"

#include "engine/base/Log.h"

namespace testing_support {

// Keeps engine log lines in a list that tests copy out or count. The installed sink captures a
// bare this, so the object must outlive its use as sink, which the destructor ends by setting an
// empty one.
LogCapture::LogCapture() {
  engine::setLogSink([this](const std::string& line) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.push_back(line);
  });
}

LogCapture::~LogCapture() {
  engine::setLogSink({});
}

std::vector<std::string> LogCapture::getLines() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lines;
}

int LogCapture::count(const std::string& line) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  int n = 0;
  for (const std::string& l : m_lines) n += l == line ? 1 : 0;
  return n;
}

int LogCapture::countPrefix(const std::string& prefix) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  int n = 0;
  // A line shorter than the prefix compares unequal, and an empty prefix counts every line.
  for (const std::string& l : m_lines) n += l.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
  return n;
}

void LogCapture::clear() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_lines.clear();
}

}  // namespace testing_support
