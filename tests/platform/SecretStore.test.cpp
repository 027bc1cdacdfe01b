// The protected store: values survive a restart; the files are owner-only and hold no readable
// value; a missing, damaged or foreign data file and a rejected key file read as empty with one
// log line, are kept aside and are replaced by the next write; refusals leave everything as it
// was; a failed write keeps the previous value; and no value ever reaches the log.
#include "platform/secrets/SecretStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::SecretStore;

// Distinct enough that a search of the log or a file cannot find them by chance.
const std::string kPassword = std::string("pa55\0word-7Q", 12);
// Characters of several bytes each, so the store is also tried with values outside ASCII.
const std::string kInputPassword = "密码-input-9Z";

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives "", the same
// as an empty one.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read back at once.
void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Each test gets its own folder and a sink that collects the log lines. Tests act through
// short-lived stores on that folder, so a later store has to take its values from the files.
class SecretStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this, so TearDown has to remove it before the fixture is destroyed. The
    // lock covers lines logged from another thread.
    engine::setLogSink([this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex);
      lines.push_back(line);
    });
  }
  void TearDown() override {
    engine::setLogSink({});
    for (const std::string& line : lines) {
      EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
      // The password holds a NUL, so a line that printed it as a C string would stop after "pa55"
      // and escape the full 12-byte search above. This shorter search catches that case.
      EXPECT_EQ(line.find("pa55"), std::string::npos) << line;
      EXPECT_EQ(line.find(kInputPassword), std::string::npos) << line;
    }
  }

  fs::path keyFile() const { return fs::path(folder) / SecretStore::kKeyFileName; }
  fs::path dataFile() const { return fs::path(folder) / SecretStore::kDataFileName; }
  // Counts lines, not occurrences: a line holding the text twice adds one. Used with logSize, it
  // shows that the expected line is there and that nothing else was logged.
  size_t logCount(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex);
    size_t count = 0;
    for (const std::string& line : lines) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }
  size_t logSize() {
    std::lock_guard<std::mutex> lock(mutex);
    return lines.size();
  }
  // Called once the setup is done, so that the counts that follow cover only the step under test.
  void clearLog() {
    std::lock_guard<std::mutex> lock(mutex);
    lines.clear();
  }
  // A store in `folder` holding the password, as the login would leave it.
  void storePassword() {
    SecretStore store(folder);
    // A failed ASSERT here returns from this helper only; the calling test carries on.
    ASSERT_TRUE(store.setStringForKey("password", kPassword));
  }

  // Must stay declared before folder, which is initialised from its path.
  test_support::TemporaryFolder temporary{"ddz-secrets"};
  std::string folder = temporary.path();
  std::mutex mutex;
  std::vector<std::string> lines;
};

TEST_F(SecretStoreTest, ValuesSurviveARestart) {
  {
    // The inner scope ends this store before the next one opens, so the values checked below come
    // from disk and not from memory.
    SecretStore store(folder);
    EXPECT_TRUE(store.setStringForKey("password", "first"));
    EXPECT_TRUE(store.setStringForKey("password", kPassword));  // overwrite
    EXPECT_TRUE(store.setStringForKey("input_password", kInputPassword));
    EXPECT_TRUE(store.setStringForKey("empty", ""));
    EXPECT_EQ(store.getStringForKey("password"), kPassword);
  }
  SecretStore reopened(folder);
  EXPECT_EQ(reopened.getStringForKey("password"), kPassword);
  // 4 bytes of "pa55", the NUL and 7 bytes of "word-7Q" make 12. A value cut at the NUL would have
  // size 4.
  EXPECT_EQ(reopened.getStringForKey("password").size(), 12u);  // the NUL survived
  EXPECT_EQ(reopened.getStringForKey("input_password"), kInputPassword);
  EXPECT_TRUE(reopened.hasKey("empty"));
  // A stored empty value is not an absent one: it comes back as "", while an absent key gives the
  // default.
  EXPECT_EQ(reopened.getStringForKey("empty", "default"), "");
  EXPECT_FALSE(reopened.hasKey("username"));
  EXPECT_EQ(reopened.getStringForKey("username", "default"), "default");
}

TEST_F(SecretStoreTest, DeletedValuesStayDeleted) {
  storePassword();
  {
    SecretStore store(folder);
    EXPECT_TRUE(store.setStringForKey("input_password", kInputPassword));
    EXPECT_TRUE(store.deleteValueForKey("password"));
    EXPECT_TRUE(store.deleteValueForKey("never-set"));  // absent afterwards, as asked
    EXPECT_FALSE(store.hasKey("password"));
  }
  // Reopening shows that the deletion reached the file and that the other entry was kept.
  SecretStore reopened(folder);
  EXPECT_FALSE(reopened.hasKey("password"));
  EXPECT_EQ(reopened.getStringForKey("input_password"), kInputPassword);
}

TEST_F(SecretStoreTest, FilesAreOwnerOnlyAndHoldNoReadableValue) {
  ::umask(022);  // the usual mask: files would come out 0644 unless made owner-only on purpose
  storePassword();
  struct stat key {};
  struct stat data {};
  ASSERT_EQ(::stat(keyFile().c_str(), &key), 0);
  ASSERT_EQ(::stat(dataFile().c_str(), &data), 0);
  // st_mode also carries the file type, so only the permission bits are compared.
  EXPECT_EQ(key.st_mode & 0777, 0600u);
  EXPECT_EQ(data.st_mode & 0777, 0600u);
  EXPECT_EQ(key.st_size, 32);
  const std::string sealed = readFile(dataFile());
  EXPECT_EQ(sealed.find("pa55"), std::string::npos);
  EXPECT_EQ(sealed.find("password"), std::string::npos);  // keys are sealed too
  EXPECT_EQ(sealed.substr(0, 4), "DDZS");
  EXPECT_FALSE(fs::exists(dataFile().string() + ".tmp"));
  EXPECT_FALSE(fs::exists(keyFile().string() + ".tmp"));
}

TEST_F(SecretStoreTest, FreshFolderReadsEmptyWithOneLogLine) {
  SecretStore store(folder);
  EXPECT_EQ(store.getStringForKey("password", "none"), "none");
  EXPECT_EQ(logCount("no data file"), 1u);
  // The total equals the count above, so the matching line is the only one logged.
  EXPECT_EQ(logSize(), 1u);
  EXPECT_EQ(store.getStringForKey("password", "none"), "none");
  EXPECT_EQ(logSize(), 1u);             // read once, logged once
  EXPECT_FALSE(fs::exists(keyFile()));  // nothing is made until a value is set
}

TEST_F(SecretStoreTest, DamagedDataFileReadsEmptyIsKeptAsideAndReplacedByTheNextWrite) {
  // Byte offsets in the data file: magic 0..3, version 4, key id 5..20, nonce 21..44, then the
  // sealed contents (16-byte MAC first).
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    std::string (*damage)(const std::string& file);
    const char* logText;
  };
  // Each entry is meant to trip one check. The 45-byte cut leaves a full header (4 + 1 + 16 + 24)
  // with nothing sealed after it. The oversized file keeps its valid start and adds kMaxFileBytes
  // zeros, so it passes the limit whatever its first size was.
  const Case cases[] = {
      {"empty", [](const std::string&) { return std::string(); }, "is not a store file"},
      {"header only", [](const std::string& f) { return f.substr(0, 45); }, "is not a store file"},
      {"wrong magic", [](const std::string& f) { return "XDZS" + f.substr(4); },
       "is not a store file"},
      {"unknown version",
       [](const std::string& f) { return f.substr(0, 4) + '\x02' + f.substr(5); },
       "is not a store file"},
      {"flipped sealed byte",
       [](const std::string& f) {
         // Byte 50 lies in the MAC, which fills bytes 45 to 60. The header stays valid, so the
         // file gets as far as the integrity check.
         std::string d = f;
         d[50] = static_cast<char>(d[50] ^ 0x01);
         return d;
       },
       "failed its integrity check"},
      {"truncated contents", [](const std::string& f) { return f.substr(0, f.size() - 1); },
       "failed its integrity check"},
      {"over the size limit",
       [](const std::string& f) { return f + std::string(SecretStore::kMaxFileBytes, '\0'); },
       "is larger than any store file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts a valid file back for this round, overwriting the "after" value that the round before
    // left under the same key.
    storePassword();
    const std::string damaged = c.damage(readFile(dataFile()));
    writeFile(dataFile(), damaged);
    clearLog();

    SecretStore store(folder);
    // This read is what finds the damage and moves the file aside, so the file checks must come
    // after it.
    EXPECT_EQ(store.getStringForKey("password", "none"), "none");
    EXPECT_EQ(logCount(c.logText), 1u);
    EXPECT_EQ(logCount("read as empty"), 1u);
    // One line in total and one match for each text mean that the reason and "read as empty" stand
    // in the same line.
    EXPECT_EQ(logSize(), 1u);
    EXPECT_FALSE(fs::exists(dataFile()));
    EXPECT_EQ(readFile(dataFile().string() + ".damaged"), damaged);

    EXPECT_TRUE(store.setStringForKey("password", "after"));
    SecretStore reopened(folder);
    EXPECT_EQ(reopened.getStringForKey("password"), "after");
    // Without this, the next round could find the old copy and pass the existence of a kept file
    // on to the wrong case.
    fs::remove(dataFile().string() + ".damaged");
  }
}

TEST_F(SecretStoreTest, DataFileMadeUnderAnotherKeyReadsEmpty) {
  storePassword();
  {
    // A store in a separate folder makes its own key file, so its data file is intact but sealed
    // under a different key.
    test_support::TemporaryFolder otherDevice("ddz-secrets-other");
    SecretStore other(otherDevice.path());
    ASSERT_TRUE(other.setStringForKey("password", "other device"));
    // Only the data file is copied. This folder keeps its own key, which is how the two come to
    // disagree.
    fs::copy_file(otherDevice.file(SecretStore::kDataFileName), dataFile(),
                  fs::copy_options::overwrite_existing);
  }
  clearLog();

  SecretStore store(folder);
  EXPECT_EQ(store.getStringForKey("password", "none"), "none");
  EXPECT_EQ(logCount("was made under another key; read as empty"), 1u);
  EXPECT_EQ(logSize(), 1u);
  EXPECT_TRUE(fs::exists(dataFile().string() + ".damaged"));
  EXPECT_TRUE(store.setStringForKey("password", "mine"));
  // A new store reads the value back, so the replacement was sealed under the key that lies in
  // this folder.
  EXPECT_EQ(SecretStore(folder).getStringForKey("password"), "mine");
}

TEST_F(SecretStoreTest, RejectedKeyFileIsKeptAsideAndReplacedByAFreshOne) {
  struct Case {
    const char* name;
    void (*spoil)(const fs::path& key);
    const char* logText;
  };
  // The two chmod cases leave the contents alone, so only the mode can be the reason. The link
  // case points at the untouched key file, so it must be refused for being a link.
  const Case cases[] = {
      {"open to others", [](const fs::path& key) { ::chmod(key.c_str(), 0644); },
       "is open to other users"},
      {"group writable", [](const fs::path& key) { ::chmod(key.c_str(), 0620); },
       "is open to other users"},
      {"wrong size", [](const fs::path& key) { fs::resize_file(key, 16); }, "has the wrong size"},
      {"symbolic link",
       [](const fs::path& key) {
         fs::rename(key, key.string() + ".real");
         fs::create_symlink(key.string() + ".real", key);
       },
       "is a symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from an empty folder, because the round before leaves ".rejected", ".damaged" and
    // perhaps ".real" files that would blur this round's checks.
    fs::remove_all(folder);
    fs::create_directory(folder);
    storePassword();
    c.spoil(keyFile());
    clearLog();

    SecretStore store(folder);
    EXPECT_EQ(store.getStringForKey("password", "none"), "none");
    EXPECT_EQ(logCount(c.logText), 1u);
    EXPECT_EQ(logCount("has no usable key beside it; read as empty"), 1u);
    EXPECT_EQ(logSize(), 2u);  // the key line and the data line
    // In the link case the file kept aside is the link itself. symlink_status looks at that entry
    // without following it, so the check doesn't depend on where the link points.
    EXPECT_TRUE(fs::exists(fs::symlink_status(keyFile().string() + ".rejected")));
    EXPECT_TRUE(fs::exists(dataFile().string() + ".damaged"));

    EXPECT_TRUE(store.setStringForKey("password", "fresh"));
    struct stat key {};
    // lstat doesn't follow links, so a symbolic link still in the key file's place would fail the
    // regular-file check below.
    ASSERT_EQ(::lstat(keyFile().c_str(), &key), 0);
    EXPECT_TRUE(S_ISREG(key.st_mode));
    EXPECT_EQ(key.st_mode & 0777, 0600u);
    EXPECT_EQ(SecretStore(folder).getStringForKey("password"), "fresh");
  }
}

TEST_F(SecretStoreTest, KeyFileOfAnotherUserIsRejected) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand the key file to another user";
  storePassword();
  // The mode stays as it was and root can still open the file, so the rejection has to come from
  // the owner check.
  ASSERT_EQ(::chown(keyFile().c_str(), 65534, 65534), 0);
  clearLog();
  SecretStore store(folder);
  EXPECT_EQ(store.getStringForKey("password", "none"), "none");
  EXPECT_EQ(logCount("belongs to another user"), 1u);
  EXPECT_TRUE(store.setStringForKey("password", "fresh"));
  struct stat key {};
  ASSERT_EQ(::stat(keyFile().c_str(), &key), 0);
  // The replacement key belongs to the running user, not to the owner of the rejected one.
  EXPECT_EQ(key.st_uid, ::geteuid());
}

TEST_F(SecretStoreTest, MissingKeyFileMakesTheDataUnreadable) {
  storePassword();
  fs::remove(keyFile());
  clearLog();
  SecretStore store(folder);
  EXPECT_EQ(store.getStringForKey("password", "none"), "none");
  EXPECT_EQ(logCount("has no usable key beside it; read as empty"), 1u);
  // A missing key adds no line of its own, unlike a rejected key, which logs one line for the key
  // and one for the data.
  EXPECT_EQ(logSize(), 1u);
  EXPECT_TRUE(fs::exists(dataFile().string() + ".damaged"));
}

TEST_F(SecretStoreTest, UnreadableDataFileIsNeverOverwritten) {
  // Root reads files whatever their mode, so as root the check runs in a child that has dropped
  // to an unprivileged user; the child's exit status is the number of the first failed check.
  auto scenario = [this]() -> int {
    storePassword();
    // The bytes are kept to prove at the end that the refused write changed nothing. Unlike a
    // damaged file, one that can't be opened stays in place.
    const std::string before = readFile(dataFile());
    if (::chmod(dataFile().c_str(), 0) != 0) return 1;
    clearLog();
    {
      SecretStore store(folder);
      if (store.getStringForKey("password", "none") != "none") return 2;
      if (logCount("could not be opened") != 1) return 3;
      // The set must be refused: the store couldn't read what the file holds, so writing would
      // lose values that may still be good.
      if (store.setStringForKey("password", "would replace it")) return 4;
      if (logCount("write refused") != 1) return 5;
    }
    ::chmod(dataFile().c_str(), 0600);
    // Readable again once the mode is restored, the file must hold the same bytes, and a new store
    // must still find the password.
    if (readFile(dataFile()) != before) return 6;
    if (SecretStore(folder).getStringForKey("password") != kPassword) return 7;
    return 0;
  };
  // Without root the mode already blocks the read, so the scenario runs in this process.
  if (::geteuid() != 0) {
    EXPECT_EQ(scenario(), 0);
    return;
  }
  constexpr uid_t kNobody = 65534;
  // The folder changes hands before the fork, as the child needs to create files in it after
  // giving up root.
  ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, because after setuid the process may no longer change it. Status 100
    // stands apart from the scenario's 1 to 7. _exit skips destructors and exit handlers, so the
    // fixture is torn down only in the parent.
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(100);
    ::_exit(scenario());
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit status to read, so this is checked before WEXITSTATUS.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the first failed check in the child";
}

TEST_F(SecretStoreTest, RefusedSetsLeaveEverythingAsItWas) {
  storePassword();
  const std::string before = readFile(dataFile());
  SecretStore store(folder);
  // Reads the value first, so the refusals below meet a store that already holds its contents.
  ASSERT_EQ(store.getStringForKey("password"), kPassword);
  struct Case {
    const char* name;
    std::string key;
    std::string value;
    const char* logText;
  };
  // Each case is just outside a limit: 0 and 257 bytes for a key of 1 to 256, and 65537 bytes for
  // a value of at most 65536.
  const Case cases[] = {
      {"empty key", "", "v", "a key must be 1 to 256 bytes"},
      {"key of 257 bytes", std::string(257, 'k'), "v", "a key must be 1 to 256 bytes"},
      {"value of 64 KiB + 1", "password", std::string(64 * 1024 + 1, 'v'),
       "a value must be at most 65536 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearLog();
    EXPECT_FALSE(store.setStringForKey(c.key, c.value));
    EXPECT_EQ(logCount(c.logText), 1u);
    EXPECT_EQ(logSize(), 1u);
    EXPECT_EQ(store.getStringForKey("password"), kPassword);
    // Both sides are checked after each refusal: the value in memory above, and the file byte for
    // byte here.
    EXPECT_EQ(readFile(dataFile()), before);
  }
  // The limits themselves are allowed.
  EXPECT_TRUE(store.setStringForKey(std::string(256, 'k'), std::string(64 * 1024, 'v')));
  EXPECT_EQ(SecretStore(folder).getStringForKey(std::string(256, 'k')).size(), 64u * 1024u);
}

TEST_F(SecretStoreTest, StoreStopsAtItsEntryCount) {
  SecretStore store(folder);
  for (size_t i = 0; i < SecretStore::kMaxEntries; ++i) {
    ASSERT_TRUE(store.setStringForKey("k" + std::to_string(i), "v")) << i;
  }
  clearLog();
  // Key and value are well within their own limits, so only the number of entries can be the
  // reason for the refusal.
  EXPECT_FALSE(store.setStringForKey("one too many", "v"));
  EXPECT_EQ(logCount("already holds 256 values"), 1u);
  EXPECT_TRUE(store.setStringForKey("k0", "changed"));  // replacing is not growing
  EXPECT_EQ(SecretStore(folder).getStringForKey("k0"), "changed");
}

TEST_F(SecretStoreTest, StoreNeverGrowsPastTheFileItCanReadBack) {
  // File bytes: header 45 + MAC 16 + count 4 = 65, plus per entry 8 + key + value. With 3-byte
  // keys and 64 KiB values an entry is 8 + 3 + 65536 = 65547 bytes: 15 entries make
  // 65 + 15 * 65547 = 983270 bytes (fits in 1048576), 16 would make 1048817 (does not).
  SecretStore store(folder);
  const std::string big(SecretStore::kMaxValueBytes, 'b');
  for (int i = 0; i < 15; ++i) {
    // Room for three characters and the NUL. %02d pads to "k00" up to "k14", which keeps each key
    // at the 3 bytes the sum above counts on.
    char key[4];
    std::snprintf(key, sizeof key, "k%02d", i);
    ASSERT_TRUE(store.setStringForKey(key, big)) << i;
  }
  // An exact match confirms the sum, so the refusal below comes from the 16th entry, which would
  // pass the limit by 241 bytes.
  EXPECT_EQ(fs::file_size(dataFile()), 983270u);
  clearLog();
  EXPECT_FALSE(store.setStringForKey("k15", big));
  EXPECT_EQ(logCount("would grow past 1048576 bytes"), 1u);
  SecretStore reopened(folder);
  // The last accepted value reads back in full, so a file this close to the limit is still usable,
  // and the refused key never reached it.
  EXPECT_EQ(reopened.getStringForKey("k14"), big);
  EXPECT_FALSE(reopened.hasKey("k15"));
}

TEST_F(SecretStoreTest, FailedWriteKeepsThePreviousValue) {
  storePassword();
  // A folder where the temporary file must go: it can be neither removed nor created.
  const fs::path blocker = dataFile().string() + ".tmp";
  fs::create_directory(blocker);
  // The file inside keeps the folder from being removed, as a plain remove would succeed on an
  // empty one.
  writeFile(blocker / "keep", "x");
  SecretStore store(folder);
  ASSERT_EQ(store.getStringForKey("password"), kPassword);
  clearLog();
  EXPECT_FALSE(store.setStringForKey("password", "lost"));
  EXPECT_EQ(logCount("could not create"), 1u);
  // The store's own copy must fall back as well. If it kept "lost", memory and file would disagree
  // until the next restart.
  EXPECT_EQ(store.getStringForKey("password"), kPassword);
  // Deleting has to write the file too, so it fails in the same way and the key stays.
  EXPECT_FALSE(store.deleteValueForKey("password"));
  EXPECT_TRUE(store.hasKey("password"));
  EXPECT_EQ(SecretStore(folder).getStringForKey("password"), kPassword);

  fs::remove_all(blocker);
  // The same store object is used again, which shows that a failed write doesn't block later ones.
  EXPECT_TRUE(store.setStringForKey("password", "saved"));
  EXPECT_EQ(SecretStore(folder).getStringForKey("password"), "saved");
}

TEST_F(SecretStoreTest, SharedStoreLivesUnderTheWritablePath) {
  engine::FileUtils::getInstance()->setWritablePath(folder);
  // Drops any shared store made earlier, so that the next getInstance starts from the path set
  // above.
  SecretStore::reset();
  SecretStore* store = SecretStore::getInstance();
  EXPECT_EQ(SecretStore::getInstance(), store);
  EXPECT_TRUE(store->setStringForKey("password", kPassword));
  // The path was set without a trailing slash, and the store reports it with one.
  EXPECT_EQ(store->getFolder(), folder + "/");
  EXPECT_TRUE(fs::exists(keyFile()));
  EXPECT_TRUE(fs::exists(dataFile()));
  // After this reset the value has to come from the files, as it would after a restart.
  SecretStore::reset();
  EXPECT_EQ(SecretStore::getInstance()->getStringForKey("password"), kPassword);
  // Both shared objects are reset so that later tests don't inherit this test's temporary folder.
  SecretStore::reset();
  engine::FileUtils::reset();
}

}  // namespace
