// Start, run on the thread, stop and join.
#include "devserver/DevServerThread.h"

namespace devserver {

DevServerThread::DevServerThread(DevServerConfig config)
    : server_(std::make_unique<DevServer>(std::move(config))) {
  if (server_->start()) thread_ = std::thread([this] { server_->run(); });
}

DevServerThread::~DevServerThread() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace devserver
