// The downloader's hand-off between its worker and the engine thread under load, for the thread
// sanitizer: file and data tasks side by side, half cancelled at once; each surviving task ends
// once on the engine thread and no temporary file is left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/network/Downloader.h"
#include "engine/testing/EngineTest.h"
#include "support/FrameLoop.h"
#include "support/TemporaryFolder.h"
#include "support/TestHttpServer.h"

namespace {

using engine::network::Downloader;
using engine::network::DownloadHandlers;
using engine::network::DownloadTask;
using engine::network::DownloadTaskId;
using test_support::HttpReply;

class DownloaderThreadsTest : public engine::testing::EngineTest {};

TEST_F(DownloaderThreadsTest, TasksSideBySideEndOnceOnTheEngineThread) {
  test_support::TemporaryFolder temporary("ddz-downloads-tsan");
  const std::string folder = temporary.path();
  test_support::TestHttpServer server;
  HttpReply reply;
  reply.body = std::string(2048, 'd');
  server.route("/d", reply);

  constexpr int kTasks = 24;  // even: file tasks; every 3rd cancelled at once
  Downloader downloader;
  std::vector<int> ends(kTasks, 0);
  const std::thread::id engineThread = std::this_thread::get_id();
  bool allOnEngineThread = true;
  std::vector<std::string> expectedFiles;
  for (int i = 0; i < kTasks; ++i) {
    DownloadHandlers handlers;
    auto end = [&, i] {
      allOnEngineThread = allOnEngineThread && std::this_thread::get_id() == engineThread;
      ++ends[i];
    };
    handlers.onDataSuccess = [end](const DownloadTask&, std::vector<unsigned char>&) { end(); };
    handlers.onFileSuccess = [end](const DownloadTask&) { end(); };
    handlers.onError = [end](const DownloadTask&, engine::network::DownloadError, long, const std::string&) { end(); };
    const std::string name = "f" + std::to_string(i);
    DownloadTaskId id = i % 2 == 0 ? downloader.createDownloadFileTask(server.url("/d"), folder + "/" + name, handlers)
                                   : downloader.createDownloadDataTask(server.url("/d"), handlers);
    ASSERT_NE(id, 0u);
    if (i % 3 == 0) {
      EXPECT_TRUE(downloader.cancelTask(id));
    } else if (i % 2 == 0) {
      expectedFiles.push_back(name);
    }
  }
  ASSERT_TRUE(test_support::pumpUntil([&] { return downloader.getPendingCount() == 0; }));
  std::sort(expectedFiles.begin(), expectedFiles.end());
  // Cancelled transfers remove their temporary files on the worker, just after the cancel.
  ASSERT_TRUE(test_support::pumpUntil([&] { return temporary.names() == expectedFiles; }));
  test_support::pumpFor(0.05);
  EXPECT_TRUE(allOnEngineThread);
  for (int i = 0; i < kTasks; ++i) EXPECT_EQ(ends[i], i % 3 == 0 ? 0 : 1) << i;
}

}  // namespace
