// FileUtils: lookup order over search paths and resource roots, ".." refusals, bounded reads and
// atomic writes under the writable path.
#include "engine/storage/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Checks how file names are resolved to paths and how files are read, written and removed, using
// real files under the test's own folders. Lookups combine search paths with resource roots, while
// relative writes go under the writable path. The tests set up the files and settings they need,
// call the shared FileUtils object and compare both the result and the number of log lines. Many
// loops clear the log before a case, so that a count belongs to that case alone.
class FileUtilsTest : public EngineTest {
 protected:
  FileUtils* files = FileUtils::getInstance();

  // Two roots under the test's folder, each with "images" and "fonts".
  void makeTwoRoots() {
    rootA = resourceRoot() + "a/";
    rootB = resourceRoot() + "b/";
    // Only the roots are made here; the folders inside them appear when a case writes a file
    // there.
    fs::create_directories(rootA);
    fs::create_directories(rootB);
    files->setResourceRoots({rootA, rootB});
    files->setSearchPaths({"images", "fonts"});
  }
  // Both end in a slash, so relative names can be appended directly.
  std::string rootA, rootB;
};

TEST_F(FileUtilsTest, LookupTriesEachSearchPathUnderEachRootThenTheBareName) {
  makeTwoRoots();
  struct Case {
    const char* name;
    std::vector<std::string> present;  // relative to the test's resource root
    const char* expected;              // relative to the test's resource root
  };
  // Order worked out from the rule: (images under a, images under b, fonts under a, fonts under
  // b, a, b), first existing wins.
  const Case cases[] = {
      {"one.png", {"a/one.png", "b/images/one.png"}, "b/images/one.png"},
      {"two.png", {"a/fonts/two.png", "b/images/two.png"}, "b/images/two.png"},
      {"three.png", {"a/images/three.png", "b/images/three.png"}, "a/images/three.png"},
      {"four.png", {"b/four.png", "b/fonts/four.png"}, "b/fonts/four.png"},
      {"five.png", {"b/five.png"}, "b/five.png"},
      {"sub/six.png", {"a/sub/six.png", "b/images/sub/six.png"}, "b/images/sub/six.png"},
  };
  for (const Case& c : cases) {
    // Files from earlier cases stay on disk, so the cases use different names to keep out of each
    // other's way.
    for (const std::string& p : c.present) writeResource(p, "x");
    // For two.png, images under a has no match and images under b has one, so the copy in fonts
    // under a is never reached: the order of search paths outranks the order of roots.
    EXPECT_EQ(files->fullPathForFilename(c.name), resourceRoot() + c.expected) << c.name;
  }
  EXPECT_TRUE(logLines().empty());
}

TEST_F(FileUtilsTest, AnAbsoluteNameIsReturnedAsItIs) {
  // The file does not exist, yet the path comes back unchanged and unlogged; callers who need to
  // know must ask isFileExist().
  EXPECT_EQ(files->fullPathForFilename("/no/such/file.png"), "/no/such/file.png");
  EXPECT_TRUE(logLines().empty());
}

TEST_F(FileUtilsTest, AnAbsoluteNameExistsOnlyWhenItIsOnDisk) {
  writeResource("here.png", "x");
  EXPECT_TRUE(files->isFileExist(resourceRoot() + "here.png"));
  EXPECT_FALSE(files->isFileExist("/no/such/file.png"));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(FileUtilsTest, AMissIsEmptyAndLoggedOnceByThePlainFormOnly) {
  EXPECT_EQ(files->fullPathForFilename("missing.png"), "");
  EXPECT_EQ(logLines().size(), 1u);
  EXPECT_TRUE(logContains("missing.png"));
  clearLog();
  // findFullPath() and isFileExist() suit probing for optional files, since a miss leaves no log
  // line.
  EXPECT_EQ(files->findFullPath("missing.png"), "");
  EXPECT_FALSE(files->isFileExist("missing.png"));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(FileUtilsTest, SetSearchPathsReplacesTheList) {
  writeResource("old/x.png", "x");
  files->setSearchPaths({"old"});
  EXPECT_EQ(files->findFullPath("x.png"), resourceRoot() + "old/x.png");
  files->setSearchPaths({"new"});
  // Paths are stored with a trailing slash, and the folder need not exist to be accepted.
  EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>{"new/"});
  EXPECT_EQ(files->findFullPath("x.png"), "");
}

TEST_F(FileUtilsTest, AnAbsoluteSearchPathIsTriedOnItsOwn) {
  // This folder is outside the resource root, so the file can only be found if the path is used
  // without a root in front.
  std::string elsewhere = writablePath() + "extra/";
  fs::create_directories(elsewhere);
  std::ofstream(elsewhere + "e.png") << "e";
  files->setSearchPaths({elsewhere});
  EXPECT_EQ(files->findFullPath("e.png"), elsewhere + "e.png");
}

TEST_F(FileUtilsTest, NamesWithParentComponentsAreRefused) {
  writeResource("inside.txt", "in");
  writeResource("dir/inside.txt", "in");
  // A backslash counts as a separator here, and absolute names are checked as well, although they
  // are otherwise returned as they are.
  const char* refused[] = {"../inside.txt", "dir/../inside.txt", "..", "dir/..", "..\\inside.txt",
                           "/tmp/../etc/passwd"};
  for (const char* name : refused) {
    clearLog();
    EXPECT_EQ(files->fullPathForFilename(name), "") << name;
    EXPECT_EQ(logCount("refused"), 1u) << name;
    // Together with the count above this shows that the refusal is the only line, with no extra
    // one for a missing file.
    EXPECT_EQ(logLines().size(), 1u) << name;
    EXPECT_TRUE(files->getDataFromFile(name).empty()) << name;
  }
  // Dots that are not a whole component are ordinary names.
  writeResource("..dots", "d");
  writeResource("dots..", "d");
  EXPECT_NE(files->findFullPath("..dots"), "");
  EXPECT_NE(files->findFullPath("dots.."), "");
  // The refusals changed nothing: a good name still resolves.
  EXPECT_EQ(files->findFullPath("dir/inside.txt"), resourceRoot() + "dir/inside.txt");
}

TEST_F(FileUtilsTest, SearchPathsAndRootsWithParentComponentsAreSkipped) {
  files->setSearchPaths({"images", "../up", "fonts"});
  // The bad entry is dropped on its own; the others are kept in their order.
  EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"images/", "fonts/"}));
  EXPECT_EQ(logCount("refused"), 1u);
  clearLog();
  files->setResourceRoots({resourceRoot(), resourceRoot() + "../x"});
  EXPECT_EQ(files->getResourceRoots(), std::vector<std::string>{resourceRoot()});
  EXPECT_EQ(logCount("refused"), 1u);
}

TEST_F(FileUtilsTest, ReadsReturnTheWholeFileByteForByte) {
  // The length is given because the text contains a zero byte, which would otherwise end the
  // string after one character; the six bytes also include a line ending and a non-ASCII value.
  const std::string bytes("a\0b\r\n\xff", 6);
  writeResource("bin.dat", bytes);
  std::vector<uint8_t> data = files->getDataFromFile("bin.dat");
  EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
  EXPECT_EQ(files->getStringFromFile("bin.dat"), bytes);
  std::string out;
  EXPECT_TRUE(files->getContents("bin.dat", out));
  EXPECT_EQ(out, bytes);
  writeResource("empty.txt", "");
  // An empty file is a success, not a miss, and it replaces the bytes left in the output by the
  // read before.
  EXPECT_TRUE(files->getContents("empty.txt", out));
  EXPECT_EQ(out, "");
  EXPECT_TRUE(logLines().empty());
}

TEST_F(FileUtilsTest, ReadRefusalsLogOnceAndGiveNothing) {
  // Eleven bytes are one more than the limit of 10 set below.
  writeResource("big.dat", std::string(11, 'x'));
  // Writing a file inside it makes "folder" a directory, which the third case then tries to read.
  writeResource("folder/file", "f");
  files->setMaxFileBytes(10);
  struct Case {
    const char* name;
    const char* logged;
  };
  const Case cases[] = {{"big.dat", "over the limit"},
                        {"missing.dat", "missing.dat"},
                        {"folder", "not a regular file"}};
  for (const Case& c : cases) {
    clearLog();
    // The marker text shows that a failed read leaves the caller's string alone and does not clear
    // it.
    std::string out = "untouched";
    EXPECT_FALSE(files->getContents(c.name, out)) << c.name;
    EXPECT_EQ(out, "untouched") << c.name;
    EXPECT_EQ(logLines().size(), 1u) << c.name;
    EXPECT_TRUE(logContains(c.logged)) << c.name;
  }
  // Exactly at the limit is fine.
  writeResource("ten.dat", std::string(10, 'y'));
  EXPECT_EQ(files->getStringFromFile("ten.dat"), std::string(10, 'y'));
}

TEST_F(FileUtilsTest, WritesGoUnderTheWritablePathAndReplaceTheOldFileWhole) {
  ASSERT_TRUE(files->writeStringToFile("first", "store.txt"));
  ASSERT_TRUE(files->writeStringToFile("second", "store.txt"));
  // Read back by full path, because a bare name would be looked up among the resources and not
  // under the writable path.
  EXPECT_EQ(files->getStringFromFile(writablePath() + "store.txt"), "second");
  // An absolute target is accepted when it lies under the writable path.
  ASSERT_TRUE(files->writeDataToFile({1, 2, 3}, writablePath() + "abs.bin"));
  EXPECT_EQ(files->getDataFromFile(writablePath() + "abs.bin"), (std::vector<uint8_t>{1, 2, 3}));
  // Nothing but the two targets is left behind (no temporary files).
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(writablePath())) {
    names.push_back(entry.path().filename().string());
  }
  // The directory iterator gives entries in no fixed order, so they are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"abs.bin", "store.txt"}));
}

TEST_F(FileUtilsTest, WriteRefusalsLogOnceAndLeaveTheOldFile) {
  ASSERT_TRUE(files->writeStringToFile("keep", "keep.txt"));
  // An empty name, two with parent components, and one whose folder is missing: writing does not
  // create folders.
  const char* refused[] = {"", "../keep.txt", "sub/../keep.txt", "no/such/folder/keep.txt"};
  for (const char* path : refused) {
    clearLog();
    EXPECT_FALSE(files->writeStringToFile("lost", path)) << path;
    EXPECT_EQ(logLines().size(), 1u) << path;
  }
  EXPECT_EQ(files->getStringFromFile(writablePath() + "keep.txt"), "keep");
}

TEST_F(FileUtilsTest, FoldersAndRemoval) {
  // Creates the missing parents in the same call, after which the write below can succeed.
  EXPECT_TRUE(files->createDirectory("a/b/c"));
  EXPECT_TRUE(fs::is_directory(writablePath() + "a/b/c"));
  EXPECT_TRUE(files->isDirectoryExist(writablePath() + "a/b"));
  ASSERT_TRUE(files->writeStringToFile("x", "a/b/c/f.txt"));
  EXPECT_TRUE(files->removeFile("a/b/c/f.txt"));
  // Removing a file that is already gone returns false.
  EXPECT_FALSE(files->removeFile("a/b/c/f.txt"));
  EXPECT_FALSE(fs::exists(writablePath() + "a/b/c/f.txt"));
}

TEST_F(FileUtilsTest, SettingsAreNormalisedAndResetRestoresDefaults) {
  files->setWritablePath(writablePath() + "w");
  EXPECT_EQ(files->getWritablePath(), writablePath() + "w/");
  // The object stays the same after a reset, so the pointer held by the fixture is still used for
  // the checks below.
  FileUtils::reset();
  // The working directory, with a slash added, is the default for both the writable path and the
  // single resource root.
  std::string cwd = fs::current_path().string() + "/";
  EXPECT_EQ(files->getWritablePath(), cwd);
  EXPECT_EQ(files->getResourceRoots(), std::vector<std::string>{cwd});
  EXPECT_TRUE(files->getSearchPaths().empty());
  EXPECT_EQ(files->getMaxFileBytes(), FileUtils::kDefaultMaxFileBytes);
}

}  // namespace
}  // namespace engine::testing
