// The downloader against the local test server: data and file tasks deliver to their own
// handlers on the engine thread; a file appears under its name only when complete with a 2xx
// status, through a temporary file that never outlives a failure, a cancel or the downloader;
// failures are reported by kind; refusals; progress for a slow body.
#include "engine/network/Downloader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/EngineTest.h"
#include "support/FrameLoop.h"
#include "support/TemporaryFolder.h"
#include "support/TestHttpServer.h"

namespace {

using engine::network::DownloadError;
using engine::network::Downloader;
using engine::network::DownloaderSettings;
using engine::network::DownloadHandlers;
using engine::network::DownloadTask;
using engine::network::DownloadTaskId;
using test_support::HttpReply;
using test_support::pumpFor;
using test_support::pumpUntil;
using test_support::waitUntil;

// These appear as `detail` next to DownloadError::Network. The meaning of `detail` follows the
// error kind: an HTTP status for HttpStatus, the configured limit for TooLarge, an errno value for
// FileOperation.
constexpr long kCurlCouldntConnect = 7;  // curl.h, CURLcode
constexpr long kCurlPartialFile = 18;

// What a task's handlers saw, in order.
struct Record {
  // Only the three closing handlers append here, so comparing the whole vector with a one-element
  // list checks both which handler ran and that it ran just once.
  std::vector<std::string> events;  // "data", "file", "error"
  std::vector<unsigned char> data;
  DownloadTask task;
  // A starting value that no test here expects, so a check on the error kind cannot pass by
  // accident when onError never ran.
  DownloadError error = DownloadError::InvalidParams;
  long detail = 0;
  std::vector<std::pair<int64_t, int64_t>> progress;
  // Sticky: one callback on another thread turns it false for good. It stays true when nothing was
  // called, so it only proves something together with a check on `events`.
  bool onEngineThread = true;
  // Progress does not count as an end; a task that has only reported progress is still unfinished.
  [[nodiscard]] bool finished() const { return !events.empty(); }
};

// Builds handlers that write into `record` by reference, so the record must stay in place while
// frames can still deliver to it. The thread that calls this function is taken as the engine
// thread, so call it from the test body.
DownloadHandlers recordInto(Record& record) {
  const std::thread::id engineThread = std::this_thread::get_id();
  DownloadHandlers handlers;
  handlers.onProgress = [&record, engineThread](const DownloadTask&, int64_t received, int64_t expected) {
    record.onEngineThread = record.onEngineThread && std::this_thread::get_id() == engineThread;
    record.progress.emplace_back(received, expected);
  };
  handlers.onDataSuccess = [&record, engineThread](const DownloadTask& task, std::vector<unsigned char>& data) {
    record.onEngineThread = record.onEngineThread && std::this_thread::get_id() == engineThread;
    record.events.push_back("data");
    record.task = task;
    // The handler gets the vector by non-const reference; the record takes its own copy, so later
    // checks do not depend on what becomes of the original.
    record.data = data;
  };
  handlers.onFileSuccess = [&record, engineThread](const DownloadTask& task) {
    record.onEngineThread = record.onEngineThread && std::this_thread::get_id() == engineThread;
    record.events.push_back("file");
    record.task = task;
  };
  handlers.onError = [&record, engineThread](const DownloadTask& task, DownloadError error, long detail, const std::string&) {
    record.onEngineThread = record.onEngineThread && std::this_thread::get_id() == engineThread;
    record.events.push_back("error");
    record.task = task;
    record.error = error;
    record.detail = detail;
  };
  return handlers;
}

HttpReply replyWith(int status, std::string body) {
  HttpReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

// Binary mode keeps NUL bytes and line ends as they are. A file that cannot be opened reads as an
// empty string, so a comparison with expected content fails instead of throwing.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class DownloaderTest : public engine::testing::EngineTest {
 protected:
  [[nodiscard]] std::vector<std::string> filesInFolder() const { return temporary.names(); }
  void writeFile(const std::string& name, const std::string& content) const {
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // disk before the downloader starts. Opening also truncates, which lets a loop reset the same
    // file each round.
    std::ofstream(folder + "/" + name, std::ios::binary) << content;
  }

  // As a fixture member the server outlives each Downloader made inside a test body, so a transfer
  // still running at the end of a test has a live peer.
  test_support::TestHttpServer server;
  test_support::TemporaryFolder temporary{"ddz-downloads"};
  // Initialised from `temporary`, so it must stay declared after it.
  std::string folder = temporary.path();
};

TEST_F(DownloaderTest, DataTaskDeliversTheBodyWithNulBytesToItsHandler) {
  // The explicit length is needed: built from the literal alone, the string would stop at the
  // first NUL and hold one byte instead of five.
  const std::string body("x\0y\0z", 5);
  server.route("/data", replyWith(200, body));
  Downloader downloader;
  Record record;
  DownloadTaskId id = downloader.createDownloadDataTask(server.url("/data"), recordInto(record), "avatar");
  ASSERT_NE(id, 0u);
  EXPECT_EQ(downloader.getPendingCount(), 1u);
  // waitUntil only waits, while pumpUntil also runs frames. The reply can therefore leave the
  // server here without any handler being called.
  ASSERT_TRUE(waitUntil([&] { return server.repliesSent() == 1; }));
  // A predicate that is never true makes this a plain 0.1 s pause, time for the sent reply to
  // reach the downloader. The result is ignored on purpose.
  waitUntil([] { return false; }, 0.1);
  EXPECT_FALSE(record.finished());  // no frame has run yet

  ASSERT_TRUE(pumpUntil([&] { return record.finished(); }));
  EXPECT_EQ(record.events, std::vector<std::string>{"data"});
  EXPECT_EQ(std::string(record.data.begin(), record.data.end()), body);
  EXPECT_EQ(record.task.id, id);
  EXPECT_EQ(record.task.identifier, "avatar");
  EXPECT_EQ(record.task.requestURL, server.url("/data"));
  EXPECT_TRUE(record.task.storagePath.empty());
  EXPECT_TRUE(record.onEngineThread);
  EXPECT_EQ(downloader.getPendingCount(), 0u);
}

TEST_F(DownloaderTest, FileTaskReplacesTheTargetOnlyWhenComplete) {
  // 3 bytes of "new", one NUL and 7 bytes of "content" make 11; a writer that treated the body as
  // a C string would leave only "new".
  const std::string body("new\0content", 11);
  server.route("/file", replyWith(200, body));
  writeFile("avatar.png", "old");
  Downloader downloader;
  Record record;
  ASSERT_NE(downloader.createDownloadFileTask(server.url("/file"), folder + "/avatar.png", recordInto(record)), 0u);
  ASSERT_TRUE(pumpUntil([&] { return record.finished(); }));
  EXPECT_EQ(record.events, std::vector<std::string>{"file"});
  EXPECT_EQ(record.task.storagePath, folder + "/avatar.png");
  EXPECT_EQ(readFile(folder + "/avatar.png"), body);
  EXPECT_EQ(filesInFolder(), std::vector<std::string>{"avatar.png"});  // no temporary file left
}

TEST_F(DownloaderTest, FailedFileTasksLeaveTheTargetAsItWasAndNoTemporaryFile) {
  HttpReply cut = replyWith(200, std::string(30, 'c'));  // within the 32-byte limit below
  cut.ending = HttpReply::Ending::Cut;
  // 10 of the 30 body bytes arrive before the connection closes, so the transfer breaks off after
  // data has already come in.
  cut.cutAfterBytes = 10;
  server.route("/cut", cut);
  server.route("/missing", replyWith(404, "not here"));
  // One byte over the limit of 32. The expected detail in the table is the limit, 32, not the size
  // of the body, 33.
  server.route("/big", replyWith(200, std::string(33, 'b')));
  const std::string refused = "http://127.0.0.1:" + std::to_string(test_support::closedPort()) + "/x";

  DownloaderSettings settings;
  settings.maxFileBytes = 32;
  struct Case {
    const char* name;
    std::string url;
    DownloadError error;
    long detail;
  };
  // One row for each way to fail: after part of the body, after a complete reply with a bad
  // status, by size, and before any connection exists.
  const Case cases[] = {
      {"cut mid-body", server.url("/cut"), DownloadError::Network, kCurlPartialFile},
      {"status 404", server.url("/missing"), DownloadError::HttpStatus, 404},
      {"over the limit", server.url("/big"), DownloadError::TooLarge, 32},
      {"refused", refused, DownloadError::Network, kCurlCouldntConnect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written afresh each round, so every case starts with an existing target and a damaged one
    // cannot carry over into the next case.
    writeFile("target.bin", "old");
    Downloader downloader(settings);
    Record record;
    ASSERT_NE(downloader.createDownloadFileTask(c.url, folder + "/target.bin", recordInto(record)), 0u);
    ASSERT_TRUE(pumpUntil([&] { return record.finished(); }));
    EXPECT_EQ(record.events, std::vector<std::string>{"error"});
    EXPECT_EQ(record.error, c.error);
    EXPECT_EQ(record.detail, c.detail);
    // Checked straight after the error handler ran, with no further waiting: by the time a failure
    // is reported, the target must be intact and the temporary file already gone.
    EXPECT_EQ(readFile(folder + "/target.bin"), "old");
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"target.bin"});
  }
}

TEST_F(DownloaderTest, DataTaskOverTheLimitFails) {
  DownloaderSettings settings;
  // The limit is inclusive: a body of exactly 8 bytes is delivered as data, and 9 bytes end in an
  // error.
  settings.maxDataBytes = 8;
  const struct {
    size_t bytes;
    const char* event;
  } cases[] = {{8, "data"}, {9, "error"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    server.route("/sized", replyWith(200, std::string(c.bytes, 'd')));
    Downloader downloader(settings);
    Record record;
    ASSERT_NE(downloader.createDownloadDataTask(server.url("/sized"), recordInto(record)), 0u);
    ASSERT_TRUE(pumpUntil([&] { return record.finished(); }));
    EXPECT_EQ(record.events, std::vector<std::string>{c.event});
  }
}

TEST_F(DownloaderTest, FileTaskIntoAMissingFolderIsAFileError) {
  server.route("/file", replyWith(200, "content"));
  Downloader downloader;
  Record record;
  // The task is accepted with a non-zero id, because the missing folder is no reason for refusal.
  // The failure arrives later through onError, with the errno value as detail, and the downloader
  // does not create the folders itself.
  ASSERT_NE(downloader.createDownloadFileTask(server.url("/file"), folder + "/no/such/dir/f.bin", recordInto(record)), 0u);
  ASSERT_TRUE(pumpUntil([&] { return record.finished(); }));
  EXPECT_EQ(record.events, std::vector<std::string>{"error"});
  EXPECT_EQ(record.error, DownloadError::FileOperation);
  EXPECT_EQ(record.detail, ENOENT);
}

TEST_F(DownloaderTest, CancelledFileTaskCallsNothingAndRemovesItsTemporaryFile) {
  // 4000 bytes in 4 pieces with 300 ms pauses keep the transfer going for about 900 ms, which
  // leaves room to see the temporary file and cancel before the body is complete.
  HttpReply trickle = replyWith(200, std::string(4000, 't'));
  trickle.ending = HttpReply::Ending::Trickle;
  trickle.pieces = 4;
  trickle.pauseMilliseconds = 300;
  server.route("/slow", trickle);
  Downloader downloader;
  Record record;
  DownloadTaskId id = downloader.createDownloadFileTask(server.url("/slow"), folder + "/slow.bin", recordInto(record));
  ASSERT_NE(id, 0u);
  // The first piece has reached the temporary file.
  ASSERT_TRUE(waitUntil([&] { return filesInFolder().size() == 1; }));
  // The temporary name is the target's name, the task id and ".part", for example
  // "slow.bin.1.part" for id 1. The id keeps two tasks for the same target from sharing a
  // temporary file.
  EXPECT_EQ(filesInFolder()[0], "slow.bin." + std::to_string(id) + ".part");
  EXPECT_TRUE(downloader.cancelTask(id));
  // The first cancel already forgot the id, so a repeat finds nothing and returns false.
  EXPECT_FALSE(downloader.cancelTask(id));
  // Still no frame has run: the removal must not depend on the engine thread stepping frames.
  ASSERT_TRUE(waitUntil([&] { return filesInFolder().empty(); }));
  // Frames run only now, so a callback queued before or after the cancel would show up in
  // `events`.
  pumpFor(0.2);
  EXPECT_TRUE(record.events.empty());
  EXPECT_TRUE(record.progress.empty() || record.progress.size() <= 1u);  // nothing after the cancel matters
}

TEST_F(DownloaderTest, DestroyingTheDownloaderDropsTasksAndTheirTemporaryFiles) {
  HttpReply held = replyWith(200, "late");
  held.ending = HttpReply::Ending::Held;
  server.route("/held", held);
  auto downloader = std::make_unique<Downloader>();
  Record record;
  ASSERT_NE(downloader->createDownloadFileTask(server.url("/held"), folder + "/held.bin", recordInto(record)), 0u);
  // Waits until the request has reached the server, so the downloader is destroyed with a transfer
  // truly in flight and not with one that has yet to start.
  ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
  downloader.reset();
  // No waiting between the reset and this check: once the destructor returns, no temporary file
  // may remain.
  EXPECT_TRUE(filesInFolder().empty());
  server.releaseHeld();
  pumpFor(0.2);
  EXPECT_TRUE(record.events.empty());
}

TEST_F(DownloaderTest, SlowBodyReportsRisingProgressBeforeSuccess) {
  // 4 pieces of 1000 bytes with 150 ms between them: at least one report lands between pieces.
  HttpReply trickle = replyWith(200, std::string(4000, 'p'));
  // Only the ending is set; the number of pieces and the pause keep their defaults.
  trickle.ending = HttpReply::Ending::Trickle;
  server.route("/slow", trickle);
  Downloader downloader;
  Record record;
  ASSERT_NE(downloader.createDownloadDataTask(server.url("/slow"), recordInto(record)), 0u);
  ASSERT_TRUE(pumpUntil([&] { return record.finished(); }));
  EXPECT_EQ(record.events, std::vector<std::string>{"data"});
  EXPECT_EQ(record.data.size(), 4000u);
  ASSERT_FALSE(record.progress.empty());
  int64_t previous = 0;
  for (const auto& [received, expected] : record.progress) {
    // Strictly greater, starting from 0: a report of zero bytes or a repeated count would fail.
    // Reports of 1000, 2000 and 4000 would pass; the last one need not reach 4000.
    EXPECT_GT(received, previous);
    EXPECT_LE(received, 4000);
    EXPECT_EQ(expected, 4000);
    previous = received;
  }
  EXPECT_TRUE(record.onEngineThread);
}

TEST_F(DownloaderTest, TasksRunSideBySideEachWithItsOwnHandlers) {
  server.route("/a", replyWith(200, "alpha"));
  server.route("/b", replyWith(200, "beta"));
  Downloader downloader;
  Record first;
  Record second;
  ASSERT_NE(downloader.createDownloadDataTask(server.url("/a"), recordInto(first), "a"), 0u);
  ASSERT_NE(downloader.createDownloadFileTask(server.url("/b"), folder + "/b.txt", recordInto(second), "b"), 0u);
  // Either task may end first, so one loop waits for both. Separate records and identifiers would
  // expose a result delivered to the wrong handlers.
  ASSERT_TRUE(pumpUntil([&] { return first.finished() && second.finished(); }));
  EXPECT_EQ(first.events, std::vector<std::string>{"data"});
  EXPECT_EQ(std::string(first.data.begin(), first.data.end()), "alpha");
  EXPECT_EQ(first.task.identifier, "a");
  EXPECT_EQ(second.events, std::vector<std::string>{"file"});
  EXPECT_EQ(second.task.identifier, "b");
  EXPECT_EQ(readFile(folder + "/b.txt"), "beta");
}

TEST_F(DownloaderTest, UnusableTasksAreRefusedWithOneLogLine) {
  Downloader downloader;
  Record record;
  const struct {
    const char* name;
    std::string url;
    std::string storagePath;  // empty: a data task
    const char* logText;
  } cases[] = {
      {"relative data url", "/avatar.png", "", "must be an absolute http"},
      {"file scheme", "file:///etc/passwd", "", "must be an absolute http"},
      {"file task without path", server.url("/file"), "-", "has no storage path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearLog();
    // The "-" in the table only selects the file branch and is never passed on; the call gets an
    // empty path, which is what must be refused.
    DownloadTaskId id = c.storagePath.empty()
                            ? downloader.createDownloadDataTask(c.url, recordInto(record))
                            : downloader.createDownloadFileTask(c.url, "", recordInto(record));
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(logCount(c.logText), 1u);
    // Together with the count above, this shows that the expected line is the only one logged
    // since clearLog.
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(downloader.getPendingCount(), 0u);
  }
  pumpFor(0.05);
  EXPECT_TRUE(record.events.empty());
  EXPECT_EQ(server.requestCount(), 0u);

  // The same downloader is used again, so this also shows that refusals leave it able to work.
  server.route("/file", replyWith(200, "ok"));
  ASSERT_NE(downloader.createDownloadDataTask(server.url("/file"), recordInto(record)), 0u);
  ASSERT_TRUE(pumpUntil([&] { return record.finished(); }));
  EXPECT_EQ(record.events, std::vector<std::string>{"data"});
}

TEST_F(DownloaderTest, LogLinesCarryNoBodyAndNoQuery) {
  server.route("/data", replyWith(200, "SECRET-BYTES"));
  Downloader downloader;
  Record record;
  clearLog();
  ASSERT_NE(downloader.createDownloadDataTask(server.url("/data?token=hunter2"), recordInto(record)), 0u);
  ASSERT_TRUE(pumpUntil([&] { return record.finished(); }));
  // The 12 is the length of "SECRET-BYTES". The line names the path without the query, although
  // the request was made with one.
  EXPECT_EQ(logCount("download /data: 12 bytes"), 1u);
  for (const std::string& line : logLines()) {
    EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
  }
}

}  // namespace
