// Reading the asset manifest: its columns, its kinds, and each fault it refuses.
#include "tools/artgen/Manifest.h"

#include <gtest/gtest.h>

namespace artgen {
namespace {

const std::string kHeader = std::string(kManifestHeader) + "\n";

TEST(ManifestTest, ReadsEveryKindAndItsColumns) {
  const Manifest m = parseManifest(kHeader +
                                       "# a comment\n"
                                       "\n"
                                       "texture0.plist\tatlas\t-\t-\t-\t-\n"
                                       "btn_ok.png\tframe\t230\t80\ttexture0.plist\t确定\n"
                                       "avatar.png\timage\t120\t120\t-\t-\n"
                                       "num.fnt\tfont\t-\t40\t-\t0123456789\n"
                                       "exp1.gif\tgif\t100\t100\t-\t-\n"
                                       "SpecOk.mp3\tsound\t-\t-\t-\t-\n"
                                       "bg.mp3\tmusic\t-\t-\t-\t-\r\n",
                                   "m.tsv");
  // The streamed front() is evaluated only when the expectation fails, so it is not called on an
  // empty list.
  EXPECT_TRUE(m.errors.empty()) << m.errors.front();
  ASSERT_EQ(m.assets.size(), 7u);
  const Asset* ok = m.find("btn_ok.png");
  // Fatal, unlike the checks below it, because they dereference the pointer.
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->kind, Kind::Frame);
  EXPECT_EQ(ok->width, 230);
  EXPECT_EQ(ok->height, 80);
  EXPECT_EQ(ok->source, "texture0.plist");
  EXPECT_EQ(ok->text, "确定");
  // Comment and blank lines count: header 1, comment 2, blank 3, atlas 4, this row 5.
  EXPECT_EQ(ok->line, 5);
  // A "-" in a number column reads as 0, and in the text column as an empty string.
  EXPECT_EQ(m.find("texture0.plist")->width, 0);
  EXPECT_EQ(m.find("num.fnt")->height, 40);
  EXPECT_TRUE(m.find("avatar.png")->text.empty());
  EXPECT_EQ(m.find("bg.mp3")->kind, Kind::Music);  // the \r of a CRLF line is dropped
  ASSERT_EQ(m.framesOf("texture0.plist").size(), 1u);
}

TEST(ManifestTest, RefusesEachFaultyRowWithItsLine) {
  struct FaultCase {
    const char* row;
    const char* message;
  };
  // Each row has one fault and expects a fragment of its message, so the rest of the wording may
  // change. The first row has five columns instead of six; sizes 0 and 5000 share the message for
  // non-numbers; and a frame naming "a.png", itself no atlas, fails like one naming an unknown
  // atlas.
  const std::vector<FaultCase> cases = {
      {"a.png\tframe\t10\t10\ttexture0.plist", "6 tab-separated columns"},
      {"a.png\tpicture\t10\t10\t-\t-", "unknown kind 'picture'"},
      {"a.png\timage\t10\tx\t-\t-", "whole numbers"},
      {"a.png\timage\t0\t10\t-\t-", "whole numbers"},
      {"a.png\timage\t5000\t10\t-\t-", "whole numbers"},
      {"a.png\timage\t-\t10\t-\t-", "needs a width and a height"},
      {"a.png\tframe\t10\t10\t-\t-", "names its atlas"},
      {"a.png\tframe\t10\t10\tnone.plist\t-", "no atlas of the manifest"},
      {"a.png\tframe\t10\t10\ta.png\t-", "no atlas of the manifest"},
      {"a.fnt\tfont\t-\t-\t-\t123", "line height"},
      {"a.fnt\tfont\t-\t30\t-\t-", "glyphs"},
      {"-\timage\t10\t10\t-\t-", "needs a name"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.row);
    const Manifest m =
        parseManifest(kHeader + "texture0.plist\tatlas\t-\t-\t-\t-\n" + c.row + "\n", "m.tsv");
    // Exactly one error means that a refused row sets off no follow-on complaints. Being fatal, a
    // mismatch also ends the loop before errors[0] is read.
    ASSERT_EQ(m.errors.size(), 1u);
    EXPECT_NE(m.errors[0].find("m.tsv:3: "), std::string::npos) << m.errors[0];
    EXPECT_NE(m.errors[0].find(c.message), std::string::npos) << m.errors[0];
    EXPECT_EQ(m.assets.size(), 1u);  // the atlas stays, the faulty row goes
  }
}

TEST(ManifestTest, ANameGivenTwiceIsAFault) {
  const Manifest m =
      parseManifest(kHeader + "a.png\timage\t1\t1\t-\t-\na.png\timage\t2\t2\t-\t-\n", "m.tsv");
  ASSERT_EQ(m.errors.size(), 1u);
  EXPECT_NE(m.errors[0].find("m.tsv:3: 'a.png' is given twice (first on line 2)"),
            std::string::npos);
  ASSERT_EQ(m.assets.size(), 1u);
  // Width 1 shows that the first row wins and the repeat is dropped.
  EXPECT_EQ(m.assets[0].width, 1);
}

// A missing header gives a single error, whether the text starts with a valid row or is empty. An
// unreadable path is likewise reported through the errors list.
TEST(ManifestTest, TheHeaderIsRequired) {
  EXPECT_EQ(parseManifest("a.png\timage\t1\t1\t-\t-\n", "m.tsv").errors.size(), 1u);
  EXPECT_EQ(parseManifest("", "m.tsv").errors.size(), 1u);
  EXPECT_EQ(loadManifest("/nonexistent/manifest.tsv").errors.size(), 1u);
}

}  // namespace
}  // namespace artgen
