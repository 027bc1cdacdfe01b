// UserDefault: typed round trips through the file, defaults, write-through, damaged and missing
// files, refusals.
#include "engine/storage/UserDefault.h"

#include <cfloat>
#include <climits>
#include <filesystem>
#include <fstream>

#include "engine/storage/FileUtils.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Checks that the key-value store keeps its values in UserDefault.xml under the writable path and
// gets them back unchanged. The usual path is to set values, call reopen to drop what is in
// memory, and read again, so that the answer has to come from the file. Tests of damaged input
// write the file themselves between reopen and the first read, because that read loads it and
// later ones use memory. Two tests move the writable path, which the store follows after a reset.
class UserDefaultTest : public EngineTest {
 protected:
  // Fetched once per test and used again after reopen, so reset must clear the instance in place
  // and not replace it.
  UserDefault* store = UserDefault::getInstance();
  std::string storePath() const { return writablePath() + "UserDefault.xml"; }
  // Forgets the in-memory values so the next read comes from the file alone.
  void reopen() { UserDefault::reset(); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next read. Binary mode keeps line ends as given.
  void writeStoreFile(const std::string& text) { std::ofstream(storePath(), std::ios::binary) << text; }
};

TEST_F(UserDefaultTest, StringsRoundTripThroughTheFileByteForByte) {
  // Several of these cannot stand in XML as they are: a parser turns a raw "\r\n" into "\n", XML
  // 1.0 does not allow \x01, and \xff is not valid UTF-8. Keys with line breaks meet the same
  // problem as values.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "hello"},
      {"empty", ""},
      {"blanks", "  two  spaces  "},
      {"markup", "<a href=\"x\">&amp;'</a>"},
      {"chinese", "\xE6\x96\x97\xE5\x9C\xB0\xE4\xB8\xBB"},  // 斗地主
      {"newlines", "line\nbreak\r\nend\r"},
      {"control", std::string("\x01\x02\t\x1f", 4)},
      {"notUtf8", "\xff\xfe\x80"},
      {"key with blanks", "v"},
      {"key\nwith\rbreaks", "w"},
      {"\xE9\x94\xAE", "unicode key"},  // 键
  };
  for (const auto& [key, value] : cases) store->setStringForKey(key, value);
  reopen();
  for (const auto& [key, value] : cases) {
    // The default "absent" separates a stored empty string from a lost key.
    EXPECT_EQ(store->getStringForKey(key, "absent"), value) << key;
  }
}

TEST_F(UserDefaultTest, NumbersAndBoolsRoundTripExactly) {
  store->setIntegerForKey("intMin", INT_MIN);
  store->setIntegerForKey("intMax", INT_MAX);
  store->setIntegerForKey("zero", 0);
  // 0.1 has no exact binary form, so equality after the round trip needs enough digits in the
  // file: up to 9 significant ones for a float and 17 for a double.
  store->setFloatForKey("tenth", 0.1f);
  store->setFloatForKey("tiny", FLT_MIN);
  store->setDoubleForKey("tenthD", 0.1);
  store->setDoubleForKey("huge", 1e300);
  store->setBoolForKey("yes", true);
  store->setBoolForKey("no", false);
  reopen();
  // The default 7 matches none of the stored numbers, so a lost key cannot pass as a good read.
  EXPECT_EQ(store->getIntegerForKey("intMin", 7), INT_MIN);
  EXPECT_EQ(store->getIntegerForKey("intMax", 7), INT_MAX);
  EXPECT_EQ(store->getIntegerForKey("zero", 7), 0);
  EXPECT_EQ(store->getFloatForKey("tenth", 7.f), 0.1f);
  EXPECT_EQ(store->getFloatForKey("tiny", 7.f), FLT_MIN);
  EXPECT_EQ(store->getDoubleForKey("tenthD", 7.0), 0.1);
  EXPECT_EQ(store->getDoubleForKey("huge", 7.0), 1e300);
  EXPECT_TRUE(store->getBoolForKey("yes", false));
  EXPECT_FALSE(store->getBoolForKey("no", true));
}

TEST_F(UserDefaultTest, AbsentKeysAndTextOfAnotherTypeGiveTheDefault) {
  store->setStringForKey("word", "abc");
  // The leading 12 must not be taken as the number: the whole text has to convert.
  store->setStringForKey("partNumber", "12abc");
  // Above INT_MAX (2147483647), so it must give the default and not a wrapped or clamped number.
  store->setStringForKey("tooBig", "99999999999");
  store->setStringForKey("TRUE", "TRUE");  // only "true" and "false" read as bools
  store->setStringForKey("five", "5");
  EXPECT_EQ(store->getIntegerForKey("absent", 42), 42);
  EXPECT_EQ(store->getStringForKey("absent", "d"), "d");
  EXPECT_EQ(store->getIntegerForKey("word", 42), 42);
  EXPECT_EQ(store->getIntegerForKey("partNumber", 42), 42);
  EXPECT_EQ(store->getIntegerForKey("tooBig", 42), 42);
  EXPECT_EQ(store->getFloatForKey("word", 1.5f), 1.5f);
  EXPECT_EQ(store->getDoubleForKey("partNumber", 2.5), 2.5);
  // Asked with both defaults, because a single call could not tell a fallback from text read as
  // that same bool.
  EXPECT_TRUE(store->getBoolForKey("TRUE", true));
  EXPECT_FALSE(store->getBoolForKey("TRUE", false));
  EXPECT_EQ(store->getIntegerForKey("five", 0), 5);  // a string that is a number reads as one
}

TEST_F(UserDefaultTest, EverySetIsOnDiskAtOnce) {
  store->setIntegerForKey("coins", 300);
  ASSERT_TRUE(fs::exists(storePath()));
  // Read straight from disk with no flush or reopen before it, which shows that the setter did the
  // writing.
  std::string text = FileUtils::getInstance()->getStringFromFile(storePath());
  EXPECT_NE(text.find("coins"), std::string::npos);
  EXPECT_NE(text.find("300"), std::string::npos);
  store->deleteValueForKey("coins");
  // Dropping the memory here makes hasKey answer from the file, so the deletion must have been
  // written too.
  reopen();
  EXPECT_FALSE(store->hasKey("coins"));
  // Only the store itself is in the folder: the write went through a temporary file and a rename.
  std::size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(writablePath())) {
    EXPECT_EQ(entry.path().filename(), "UserDefault.xml");
    ++entries;
  }
  EXPECT_EQ(entries, 1u);
  EXPECT_TRUE(store->flush());
}

TEST_F(UserDefaultTest, AMissingFileReadsAsEmptyWithOneLogLine) {
  EXPECT_EQ(store->getIntegerForKey("anything", 9), 9);
  EXPECT_EQ(logCount("UserDefault"), 1u);
  EXPECT_EQ(store->getIntegerForKey("other", 8), 8);
  EXPECT_EQ(logCount("UserDefault"), 1u);  // read once per reset, not per call
}

TEST_F(UserDefaultTest, ADamagedFileIsKeptAsideLoggedAndReadAsEmpty) {
  // In order: no XML, a wrong root, an entry without a key, a value that is not hex, and an
  // unknown element. Where an entry for "a" looks usable, it must still not be returned.
  const char* damaged[] = {
      "not xml at all <<<",
      "<otherRoot><entry key=\"a\" value=\"1\"/></otherRoot>",
      "<userDefaultRoot><entry value=\"1\"/></userDefaultRoot>",
      "<userDefaultRoot><entry key=\"a\" valueHex=\"zz\"/></userDefaultRoot>",
      "<userDefaultRoot><item key=\"a\" value=\"1\"/></userDefaultRoot>",
  };
  for (const char* text : damaged) {
    clearLog();
    reopen();
    // Must come before the first getter, which loads the file and would otherwise find the wrong
    // content.
    writeStoreFile(text);
    EXPECT_EQ(store->getStringForKey("a", "empty"), "empty") << text;
    EXPECT_EQ(logCount("damaged"), 1u) << text;
    // The copy has the same name on every pass, so each damaged file must replace the one kept
    // before it.
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(storePath() + ".damaged"), text);
    // The store works again: a new value is saved to a good file.
    store->setStringForKey("a", "fresh");
    reopen();
    EXPECT_EQ(store->getStringForKey("a", "empty"), "fresh") << text;
    fs::remove(storePath());
  }
}

TEST_F(UserDefaultTest, AnOversizedFileIsTreatedAsDamaged) {
  writeStoreFile(std::string(UserDefault::kMaxFileBytes + 1, ' '));
  EXPECT_EQ(store->getIntegerForKey("a", 3), 3);
  EXPECT_EQ(logCount("damaged"), 1u);
}

TEST_F(UserDefaultTest, AnEmptyKeyIsRefusedAndChangesNothing) {
  store->setStringForKey("kept", "1");
  clearLog();
  store->setStringForKey("", "x");
  store->setIntegerForKey("", 5);
  EXPECT_EQ(logCount("empty key"), 2u);
  EXPECT_FALSE(store->hasKey(""));
  reopen();
  EXPECT_EQ(store->getStringForKey("kept"), "1");
  EXPECT_FALSE(store->hasKey(""));
}

TEST_F(UserDefaultTest, AFailedWriteKeepsTheChangeUntilAFlushSucceeds) {
  const std::string folder = writablePath() + "later/";
  // The path has to change before reopen, so that the next load and save use the missing folder.
  FileUtils::getInstance()->setWritablePath(folder);  // does not exist yet
  reopen();
  store->setIntegerForKey("score", 12);
  EXPECT_TRUE(logContains("could not save"));
  EXPECT_EQ(store->getIntegerForKey("score"), 12);
  // The folder is still missing, so flush must report failure and keep 12 in memory for the next
  // try.
  EXPECT_FALSE(store->flush());
  fs::create_directories(folder);
  EXPECT_TRUE(store->flush());
  // Without this the last read could be answered from memory and would not prove that flush wrote
  // the score.
  reopen();
  EXPECT_EQ(store->getIntegerForKey("score"), 12);
}

TEST_F(UserDefaultTest, ResetReadsTheFileOfTheNewWritablePath) {
  store->setIntegerForKey("where", 1);
  const std::string other = writablePath() + "other/";
  fs::create_directories(other);
  FileUtils::getInstance()->setWritablePath(other);
  reopen();
  // The file with 1 still exists in the first folder; the default 0 shows that it is no longer the
  // one read.
  EXPECT_EQ(store->getIntegerForKey("where", 0), 0);
  EXPECT_EQ(UserDefault::getFilePath(), other + "UserDefault.xml");
}

}  // namespace
}  // namespace engine::testing
