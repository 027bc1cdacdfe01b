// TextField: placeholder, password pattern, maximum length, keyboard calls and their events.
#include "engine/ui/TextField.h"

#include <string>
#include <vector>

#include "tests/engine/support/WidgetTestSupport.h"
#include "engine/label/Label.h"
#include "engine/ui/detail/TextUtil.h"

namespace engine::ui {
namespace {

using engine::testing::WidgetTest;
using Event = TextField::EventType;

// Runs each test on a live scene and keeps the field's events as words in events_, so a test can
// compare their order as well as their number.
class TextFieldTest : public WidgetTest {
 protected:
  TextField* makeField() {
    TextField* field = TextField::create("输入名字", "Arial", 20.f);
    field->setPosition(300.f, 300.f);
    // The event's integer value picks the word, so this array must keep the order of the EventType
    // enumerators.
    field->addEventListener([this](Ref*, Event type) {
      const char* names[] = {"attach", "detach", "insert", "delete"};
      events_.push_back(names[static_cast<int>(type)]);
    });
    scene_->addChild(field);
    return field;
  }

  // Reads what the label draws. That differs from getString() while the placeholder or the
  // password pattern is shown.
  static const std::string& shown(const TextField* field) {
    return field->getVirtualRenderer()->getString();
  }

  std::vector<std::string> events_;
};

TEST_F(TextFieldTest, PlaceholderShowsWhileEmpty) {
  TextField* field = makeField();
  EXPECT_EQ(shown(field), "输入名字");
  field->setString("abc");
  EXPECT_EQ(shown(field), "abc");
  // Default metrics at 20 points: 3 x 10 wide, 25 high.
  EXPECT_EQ(field->getContentSize(), Size(30.f, 25.f));
  // Text set from code reports no event; the insert event belongs to insertText().
  EXPECT_TRUE(events_.empty());
}

TEST_F(TextFieldTest, PasswordModeShowsThePatternOncePerCharacter) {
  TextField* field = makeField();
  field->setPasswordEnabled(true);
  field->setPasswordStyleText("#ignored");  // only the first character counts
  // The three escaped bytes form one UTF-8 character, so five bytes count as three characters.
  field->setString("p\xE5\xAF\x86w");        // three characters
  EXPECT_EQ(shown(field), "###");
  EXPECT_EQ(field->getString(), "p\xE5\xAF\x86w");
  EXPECT_EQ(field->getStringLength(), 3);
}

TEST_F(TextFieldTest, MaximumLengthAppliesWhenEnabled) {
  TextField* field = makeField();
  field->setMaxLength(4);
  field->setString("abcdef");
  EXPECT_EQ(field->getString(), "abcdef");  // not enabled yet
  // Switching the limit on also cuts the text already held, from six characters to four.
  field->setMaxLengthEnabled(true);
  EXPECT_EQ(field->getString(), "abcd");
  field->insertText("xy");
  EXPECT_EQ(field->getString(), "abcd");
  EXPECT_TRUE(events_.empty());  // nothing was inserted
}

TEST_F(TextFieldTest, TapAttachesTheKeyboardThatTypesAndDeletes) {
  TextField* field = makeField();
  tap(Vec2(300.f, 300.f));
  EXPECT_TRUE(field->isAttachedWithIME());
  // One call gives one insert event, although it brings two characters.
  field->insertText("h\xE5\xA5\xBD");
  field->deleteBackward();  // removes the whole Chinese character
  field->detachWithIME();
  EXPECT_EQ(field->getString(), "h");
  EXPECT_EQ(events_, (std::vector<std::string>{"attach", "insert", "delete", "detach"}));
}

TEST_F(TextFieldTest, KeyboardFloodIsRefused) {
  TextField* field = makeField();
  field->setString("kept");
  clearLog();
  // One byte above the limit is enough to refuse the whole text; nothing is cut to fit.
  field->insertText(std::string(detail::kMaxInputBytes + 1, 'x'));
  EXPECT_EQ(logCount("TextField: typed text of"), 1u);
  EXPECT_EQ(field->getString(), "kept");
  EXPECT_TRUE(events_.empty());
  // A refusal leaves the field usable for the next input.
  field->insertText("!");
  EXPECT_EQ(field->getString(), "kept!");
}

}  // namespace
}  // namespace engine::ui
