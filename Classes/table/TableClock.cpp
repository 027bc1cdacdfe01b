/*
 * Reads the time through one replaceable function kept in a function-local static. localNow goes
 * through now, so a replaced source moves both.
 */
#include "table/TableClock.h"

#include <utility>

namespace {

std::function<std::time_t()>& source() {
  static std::function<std::time_t()> installed;
  return installed;
}

}  // namespace

namespace TableClock {

std::time_t now() {
  return source() ? source()() : std::time(nullptr);
}

std::tm localNow() {
  const std::time_t seconds = now();
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

void setSource(std::function<std::time_t()> source_) {
  source() = std::move(source_);
}

}  // namespace TableClock
