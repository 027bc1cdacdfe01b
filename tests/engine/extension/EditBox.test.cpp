// EditBox: text set and typed, the delegate's calls in order, return, password masking, the
// maximum length, one box editing at a time, and refused keyboard floods.
#include "engine/extension/EditBox.h"

#include <string>
#include <vector>

#include "tests/engine/support/WidgetTestSupport.h"
#include "engine/label/Label.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/ui/detail/TextUtil.h"

namespace engine::extension {
namespace {

using engine::testing::WidgetTest;

// Turns delegate calls into text lines, so a test compares a whole sequence and fails on a
// missing, extra or misplaced call. The tests get their boxes from makeBox, which hooks them all
// to one shared recorder and adds them to the scene; the box name at the start of a line tells two
// boxes apart. Boxes are then driven by taps at scene positions, or directly through typeText,
// pressReturn and closeKeyboard. The fixture also keeps plain pointers to the boxes, used to
// unhook the recorder before the scene goes.
class Recorder : public EditBoxDelegate {
 public:
  std::vector<std::string> calls;
  void editBoxEditingDidBegin(EditBox* box) override { calls.push_back(box->getName() + " began"); }
  void editBoxTextChanged(EditBox* box, const std::string& text) override {
    calls.push_back(box->getName() + " changed " + text);
  }
  void editBoxEditingDidEnd(EditBox* box) override { calls.push_back(box->getName() + " ended"); }
  void editBoxReturn(EditBox* box) override {
    calls.push_back(box->getName() + " return " + box->getText());
  }
};

class EditBoxTest : public WidgetTest {
 protected:
  void TearDown() override {
    // The boxes do not retain their delegate; they go with the scene before it does.
    for (EditBox* box : boxes_) box->setDelegate(nullptr);
    // Must follow the loop, which still calls into boxes that the scene keeps alive.
    WidgetTest::TearDown();
  }

  // A 350 x 60 box centred on (300, 300): it covers x 125..475, y 270..330.
  EditBox* makeBox(const std::string& name, const Vec2& at = Vec2(300.f, 300.f)) {
    // The insets leave a 5-point border on each side of the 30 x 30 picture (5 + 20 = 25), and the
    // middle is what stretches.
    Scale9Sprite* background =
        Scale9Sprite::create(picture("editbox_null.png", 30, 30), Rect(5.f, 5.f, 20.f, 20.f));
    EditBox* box = EditBox::create(Size(350.f, 60.f), background);
    box->setName(name);
    box->setPosition(at);
    box->setDelegate(&recorder_);
    scene_->addChild(box);
    boxes_.push_back(box);
    return box;
  }

  Recorder recorder_;
  // Plain pointers, good only while the boxes live. A test that removes a box has to clear this
  // list, or TearDown would call into it.
  std::vector<EditBox*> boxes_;
};

TEST_F(EditBoxTest, HasTheGivenSizeOnItsStretchedBackground) {
  EditBox* box = makeBox("a");
  EXPECT_EQ(box->getContentSize(), Size(350.f, 60.f));
  EXPECT_EQ(box->getBackgroundSprite()->getContentSize(), Size(350.f, 60.f));
  EXPECT_EQ(box->getBackgroundSprite()->getCapInsets(), Rect(5.f, 5.f, 20.f, 20.f));
  EXPECT_TRUE(box->isTouchEnabled());
}

TEST_F(EditBoxTest, SetTextThenReturn) {
  EditBox* box = makeBox("a");
  box->setText("player1");
  EXPECT_EQ(box->getText(), "player1");
  EXPECT_TRUE(recorder_.calls.empty());  // setText tells nobody
  box->pressReturn();                    // the keyboard is closed: nothing to return from
  EXPECT_TRUE(recorder_.calls.empty());
  tap(Vec2(300.f, 300.f));
  box->pressReturn();
  // The end of editing is reported before the return, and there is no "changed" line because
  // nothing was typed.
  EXPECT_EQ(recorder_.calls,
            (std::vector<std::string>{"a began", "a ended", "a return player1"}));
  EXPECT_FALSE(box->isEditing());
}

TEST_F(EditBoxTest, TypingReportsEachChange) {
  EditBox* box = makeBox("a");
  box->typeText("ab");  // opens the keyboard first
  // typeText gives the whole new text, not an addition: the result is "abc", not "ababc". The
  // keyboard is already open, so no second "began" comes.
  box->typeText("abc");
  // Closing without return reports the end alone.
  box->closeKeyboard();
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"a began", "a changed ab", "a changed abc",
                                                        "a ended"}));
  EXPECT_EQ(box->getText(), "abc");
}

TEST_F(EditBoxTest, PasswordFlagMasksWhatIsShown) {
  EditBox* box = makeBox("a");
  box->setInputFlag(EditBox::InputFlag::PASSWORD);
  box->setText("s3cr\xE5\xAF\x86");  // "s3cr" and one Chinese character: five characters
  EXPECT_EQ(box->getText(), "s3cr\xE5\xAF\x86");
  // One mark per character, not per byte: the text is 4 + 3 = 7 bytes long but shows five marks.
  EXPECT_EQ(box->getDisplayedText(), "\u25CF\u25CF\u25CF\u25CF\u25CF");
  EXPECT_EQ(box->getTextLabel()->getString().find("s3cr"), std::string::npos);
  // Changing the flag is enough to show the plain text again; setText is not called a second time.
  box->setInputFlag(EditBox::InputFlag::SENSITIVE);
  EXPECT_EQ(box->getDisplayedText(), "s3cr\xE5\xAF\x86");
}

TEST_F(EditBoxTest, PlaceholderShowsWhileEmpty) {
  EditBox* box = makeBox("a");
  box->setPlaceHolder("未绑定");
  box->setPlaceholderFontColor(Color3B{135, 63, 15});
  EXPECT_EQ(box->getDisplayedText(), "未绑定");
  EXPECT_TRUE(box->getPlaceholderLabel()->isVisible());
  EXPECT_FALSE(box->getTextLabel()->isVisible());
  // A colour given without alpha reaches the label fully opaque, hence the 255.
  EXPECT_EQ(box->getPlaceholderLabel()->getTextColor(), (Color4B{135, 63, 15, 255}));
  box->setInputFlag(EditBox::InputFlag::PASSWORD);  // the placeholder is never masked
  EXPECT_EQ(box->getDisplayedText(), "未绑定");
  box->setText("x");
  EXPECT_FALSE(box->getPlaceholderLabel()->isVisible());
  EXPECT_TRUE(box->getTextLabel()->isVisible());
}

TEST_F(EditBoxTest, MaximumLengthCountsCharacters) {
  EditBox* box = makeBox("a");
  box->setMaxLength(3);
  // The third text is 12 bytes in four characters and keeps 9 bytes, so a cut never falls inside a
  // character. The last literals are split because a hex escape would otherwise take in the "b"
  // and "c" after it.
  const struct {
    std::string given;
    std::string kept;
  } cases[] = {
      {"ab", "ab"},
      {"abcd", "abc"},
      {"\xE6\x89\x8B\xE6\x9C\xBA\xE5\x8F\xB7\xE7\xA0\x81", "\xE6\x89\x8B\xE6\x9C\xBA\xE5\x8F\xB7"},
      {"a\xE6\x89\x8B" "bc", "a\xE6\x89\x8B" "b"},
  };
  for (const auto& c : cases) {
    box->setText(c.given);
    EXPECT_EQ(box->getText(), c.kept) << c.given;
  }
  // Typed text is cut as well, and the delegate is given the cut text.
  box->typeText("wxyz");
  EXPECT_EQ(recorder_.calls.back(), "a changed wxy");
  box->setMaxLength(0);  // no limit
  box->setText("abcdefgh");
  EXPECT_EQ(box->getText(), "abcdefgh");
}

TEST_F(EditBoxTest, OneBoxEditsAtATime) {
  EditBox* a = makeBox("a", Vec2(300.f, 300.f));
  // Covers y 470..530, clear of the first box's 270..330, so each tap lands on one box only.
  EditBox* b = makeBox("b", Vec2(300.f, 500.f));
  tap(Vec2(300.f, 300.f));
  EXPECT_EQ(EditBox::getEditingBox(), a);
  tap(Vec2(300.f, 500.f));
  EXPECT_EQ(EditBox::getEditingBox(), b);
  EXPECT_FALSE(a->isEditing());
  // The first box reports its end before the second reports its beginning.
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"a began", "a ended", "b began"}));
}

TEST_F(EditBoxTest, TapOutsideTheBoxOpensNothing) {
  makeBox("a");
  tap(Vec2(600.f, 300.f));
  EXPECT_TRUE(recorder_.calls.empty());
  EXPECT_EQ(EditBox::getEditingBox(), nullptr);
}

TEST_F(EditBoxTest, KeyboardFloodIsRefusedAndChangesNothing) {
  EditBox* box = makeBox("a");
  box->setText("kept");
  clearLog();
  // One byte over the limit. The text is refused whole, not cut, and before editing starts, so not
  // even "began" is recorded.
  box->typeText(std::string(ui::detail::kMaxInputBytes + 1, 'x'));
  EXPECT_EQ(logCount("EditBox: keyboard text of"), 1u);
  EXPECT_EQ(box->getText(), "kept");
  EXPECT_TRUE(recorder_.calls.empty());
  // A refusal leaves the box usable: the next text goes in as usual.
  box->typeText("fine");
  EXPECT_EQ(box->getText(), "fine");
}

TEST_F(EditBoxTest, RemovedBoxStopsEditingSilently) {
  EditBox* box = makeBox("a");
  box->openKeyboard();
  box->removeFromParent();
  // Keeps TearDown from touching the removed box.
  boxes_.clear();
  EXPECT_EQ(EditBox::getEditingBox(), nullptr);
  // No "a ended" line: removal gives up the editing place without telling the delegate.
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"a began"}));
}

TEST_F(EditBoxTest, KeyboardSettingsAreKept) {
  EditBox* box = makeBox("a");
  EXPECT_EQ(box->getInputMode(), EditBox::InputMode::SINGLE_LINE);
  EXPECT_EQ(box->getReturnType(), EditBox::KeyboardReturnType::DEFAULT);
  box->setInputMode(EditBox::InputMode::PHONE_NUMBER);
  box->setReturnType(EditBox::KeyboardReturnType::DONE);
  box->setFont("fonts/chinese.ttf", 36.f);
  box->setFontColor(Color3B{252, 236, 207});
  EXPECT_EQ(box->getInputMode(), EditBox::InputMode::PHONE_NUMBER);
  EXPECT_EQ(box->getReturnType(), EditBox::KeyboardReturnType::DONE);
  // Setting a font file makes the text label a TTF one.
  EXPECT_EQ(box->getTextLabel()->getLabelType(), Label::LabelType::TTF);
  EXPECT_EQ(box->getTextLabel()->getTextColor(), (Color4B{252, 236, 207, 255}));
}

}  // namespace
}  // namespace engine::extension
