// LabelAtlas: cell-based content size, the plain node anchor and refusals.
#include "engine/label/LabelAtlas.h"

#include "tests/engine/support/TestData.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// Builds atlas labels and checks that their size is the character count times the cell width by
// the cell height, whatever the picture holds. Size, anchor and texture are read back after
// creation and after changes, and the log shows what was reported or refused.
class LabelAtlasTest : public EngineTest {};

TEST_F(LabelAtlasTest, TheSizeIsCellsPerByteByTheCellHeight) {
  writeResource("digits.png", readTestData("digits.png"));
  LabelAtlas* label = LabelAtlas::create("0123", "digits.png", 8, 12, '0');
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getContentSize(), Size(32, 12));  // 4 x 8 by 12
  EXPECT_NE(label->getTexture(), nullptr);
  label->setString("");
  EXPECT_EQ(label->getContentSize(), Size(0, 12));  // the height stays
  label->setString("98765");
  EXPECT_EQ(label->getContentSize(), Size(40, 12));
  EXPECT_EQ(label->getString(), "98765");
  EXPECT_EQ(label->getStartCharMap(), '0');
  EXPECT_TRUE(logLines().empty());
}

TEST_F(LabelAtlasTest, ItsPositionIsItsBottomLeftCornerUnlessAnAnchorIsGiven) {
  writeResource("digits.png", readTestData("digits.png"));
  LabelAtlas* label = LabelAtlas::create("12", "digits.png", 8, 12, '0');
  ASSERT_NE(label, nullptr);
  label->setPosition(100, 40);
  EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 0));
  EXPECT_EQ(label->getBoundingBox(), Rect(100, 40, 16, 12));  // 2 cells of 8 x 12
  label->setAnchorPoint(Vec2(0.5f, 0.5f));
  // Half of 16 x 12 is 8 x 6, so the box moves from (100, 40) to (92, 34) while the position
  // stays.
  EXPECT_EQ(label->getBoundingBox(), Rect(92, 34, 16, 12));
}

TEST_F(LabelAtlasTest, AMissingImageLogsOnceAndTheLabelStillMeasures) {
  LabelAtlas* label = LabelAtlas::create("12", "absent.png", 10, 14, '0');
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(logLines().size(), 1u);
  EXPECT_EQ(label->getTexture(), nullptr);
  EXPECT_EQ(label->getContentSize(), Size(20, 14));
}

TEST_F(LabelAtlasTest, CellsThatAreNotPositiveAreRefused) {
  // A missing image still yields a label, as the test above shows, so null here comes from the
  // cell size. Zero and negative are both refused, with one log line each.
  EXPECT_EQ(LabelAtlas::create("1", "digits.png", 0, 12, '0'), nullptr);
  EXPECT_EQ(LabelAtlas::create("1", "digits.png", 8, -1, '0'), nullptr);
  EXPECT_EQ(logCount("refused"), 2u);
}

}  // namespace
}  // namespace engine::testing
