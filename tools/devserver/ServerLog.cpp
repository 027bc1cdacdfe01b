// Log lines go to the sink under one lock.
#include "devserver/ServerLog.h"

#include <cstdio>

namespace devserver {

void ServerLog::write(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (sink_) {
    sink_(line);
    return;
  }
  std::fprintf(stderr, "devserver: %s\n", line.c_str());
  std::fflush(stderr);
}

std::string maskedCredential(std::string_view credential) {
  return "<hidden, " + std::to_string(credential.size()) + " bytes>";
}

}  // namespace devserver
