// PropertyList: every value type, dictionary rules, nesting limit and damaged input.
#include "engine/storage/PropertyList.h"

#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// Feeds short property-list texts to the parser and checks either the value tree or the wording of
// the error that comes back. parseOk and parseError cover the two outcomes, so a test body states
// only its input and what it expects. Most inputs are literals, while the nesting test builds its
// own with nested. The last test goes through readPropertyListFile instead, where the captured log
// is the only place a reason can be seen.
class PropertyListTest : public EngineTest {};

// A failed parse is reported through EXPECT, which does not stop the test, so the caller still
// gets a value back and has to check its type before following pointers from find.
PlistValue parseOk(const std::string& xml) {
  PlistValue value;
  std::string error;
  EXPECT_TRUE(parsePropertyList(xml, value, error)) << error << " in " << xml;
  return value;
}

std::string parseError(const std::string& xml) {
  PlistValue value;
  std::string error;
  EXPECT_FALSE(parsePropertyList(xml, value, error)) << xml;
  EXPECT_TRUE(value.isNull()) << xml;
  return error;
}

// nested(2) gives "<array><array></array></array>": the root array counts as a level, and no
// <plist> wrapper is added.
std::string nested(int containers) {
  std::string xml;
  for (int i = 0; i < containers; ++i) xml += "<array>";
  for (int i = 0; i < containers; ++i) xml += "</array>";
  return xml;
}

TEST_F(PropertyListTest, EveryValueTypeReads) {
  PlistValue root = parseOk(
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
      "<key>s</key><string>text &amp; more</string>"
      "<key>i</key><integer>-42</integer>"
      "<key>r</key><real>2.5e1</real>"
      "<key>t</key><true/><key>f</key><false/>"
      "<key>d</key><date>2024-01-02T03:04:05Z</date>"
      "<key>b</key><data>AAEC</data>"
      "<key>a</key><array><integer>1</integer><string>two</string></array>"
      "<key>e</key><string/>"
      "</dict></plist>");
  // Has to be an ASSERT: find returns null for an absent key, and the lines below dereference its
  // result.
  ASSERT_TRUE(root.isDict());
  EXPECT_EQ(root.find("s")->toString(), "text & more");
  EXPECT_EQ(root.find("i")->type(), PlistValue::Type::Integer);
  EXPECT_EQ(root.find("i")->toDouble(), -42.0);
  EXPECT_EQ(root.find("i")->toString(), "-42");
  EXPECT_EQ(root.find("r")->toDouble(), 25.0);
  EXPECT_TRUE(root.find("t")->toBool());
  // The fallback is true here, so a false result can only come from the stored <false/>.
  EXPECT_FALSE(root.find("f")->toBool(true));
  EXPECT_EQ(root.find("d")->type(), PlistValue::Type::Date);
  EXPECT_EQ(root.find("b")->toString(), "AAEC");  // data stays base64 text
  ASSERT_EQ(root.find("a")->array().size(), 2u);
  EXPECT_EQ(root.find("a")->array()[1].toString(), "two");
  EXPECT_EQ(root.find("e")->toString(), "");
  EXPECT_EQ(root.find("absent"), nullptr);
  EXPECT_EQ(root.find("s")->find("x"), nullptr);  // not a dictionary
}

TEST_F(PropertyListTest, ConversionsFallBackForOtherTypes) {
  PlistValue root = parseOk(
      "<dict><key>n</key><string> 12.5 </string><key>w</key><string>abc</string>"
      "<key>a</key><array/></dict>");
  // The blanks around 12.5 do not stop the conversion, and the fallback of -1 differs from the
  // stored number, so the two cannot be confused.
  EXPECT_EQ(root.find("n")->toDouble(-1), 12.5);
  EXPECT_EQ(root.find("w")->toDouble(-1), -1);
  EXPECT_EQ(root.find("a")->toDouble(-1), -1);
  EXPECT_EQ(root.find("a")->toString(), "");
  EXPECT_TRUE(root.find("a")->dict().empty());
}

TEST_F(PropertyListTest, ARepeatedKeyKeepsTheLastValueAndKeysComeSorted) {
  PlistValue root = parseOk(
      "<dict><key>b</key><integer>1</integer><key>a</key><integer>2</integer>"
      "<key>b</key><integer>3</integer></dict>");
  ASSERT_EQ(root.dict().size(), 2u);
  // "b" comes first in the text, so finding "a" at begin() shows sorted order, not input order.
  EXPECT_EQ(root.dict().begin()->first, "a");
  EXPECT_EQ(root.find("b")->toDouble(), 3.0);
}

TEST_F(PropertyListTest, NestingIsAcceptedUpToTheLimitAndRefusedBeyond) {
  // The limit itself is still accepted; one more array is the first refused depth.
  parseOk(nested(kMaxPlistDepth));
  EXPECT_NE(parseError(nested(kMaxPlistDepth + 1)).find("deeper"), std::string::npos);
}

TEST_F(PropertyListTest, DamagedInputIsRefusedWithAReason) {
  struct Case {
    const char* xml;
    const char* reason;
  };
  // Each reason is a fragment of the parser's message, so rewording a message means changing it
  // here too. The integer of twenty nines is about 1e20, beyond the 64-bit maximum of about
  // 9.2e18, and gets the same reason as 1.5.
  const Case cases[] = {
      {"<dict><key>a</key>", "malformed"},
      {"", "malformed"},
      {"<plist></plist>", "empty"},
      {"<dict><key>a</key></dict>", "no value"},
      {"<dict><string>a</string><integer>1</integer></dict>", "<key>"},
      {"<dict><key>a</key><float>1</float></dict>", "unknown element"},
      {"<dict><key>a</key><integer>1.5</integer></dict>", "whole number"},
      {"<dict><key>a</key><integer>99999999999999999999</integer></dict>", "whole number"},
      {"<dict><key>a</key><real>inf</real></dict>", "finite"},
      {"<dict><key>a</key><real>nan</real></dict>", "finite"},
      {"<dict><key>a</key><real></real></dict>", "finite"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(parseError(c.xml).find(c.reason), std::string::npos) << c.xml;
  }
}

TEST_F(PropertyListTest, FilesThatAreMissingOrDamagedGiveNullAndOneLogLine) {
  EXPECT_TRUE(readPropertyListFile("absent.plist").isNull());
  EXPECT_EQ(logLines().size(), 1u);
  EXPECT_TRUE(logContains("absent.plist"));
  // Cleared before the next file, so that each count of log lines belongs to one read.
  clearLog();
  writeResource("bad.plist", "<dict><key>a</key>");
  EXPECT_TRUE(readPropertyListFile("bad.plist").isNull());
  EXPECT_EQ(logLines().size(), 1u);
  EXPECT_TRUE(logContains("bad.plist"));
  clearLog();
  writeResource("good.plist", "<plist><dict><key>k</key><integer>5</integer></dict></plist>");
  EXPECT_EQ(readPropertyListFile("good.plist").find("k")->toDouble(), 5.0);
  EXPECT_TRUE(logLines().empty());
}

}  // namespace
}  // namespace engine::testing
