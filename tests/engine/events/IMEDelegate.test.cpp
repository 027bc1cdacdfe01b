// IMEDelegate: a second base of sprites whose defaults take no text, and whose operations a
// subclass overrides one at a time.
#include "engine/events/IMEDelegate.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/sprites/Sprite.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

using IMEDelegateTest = EngineTest;

// Made the way the table's card sprites are: a sprite with the delegate as its second base,
// left at the defaults.
class DefaultsSprite : public Sprite, public IMEDelegate {
 public:
  static DefaultsSprite* create() {
    auto* sprite = new DefaultsSprite();
    return autoreleaseIfInitialised(sprite, sprite->init());
  }
};

// One that takes typed text.
class TypingSprite : public Sprite, public IMEDelegate {
 public:
  static TypingSprite* create() {
    auto* sprite = new TypingSprite();
    return autoreleaseIfInitialised(sprite, sprite->init());
  }
  bool canAttachWithIME() override { return true; }
  bool attachWithIME() override { return canAttachWithIME(); }
  void insertText(const char* text, std::size_t length) override { text_.append(text, length); }
  void deleteBackward() override {
    if (!text_.empty()) text_.pop_back();
  }
  const std::string& getContentText() override { return text_; }

 private:
  std::string text_;
};

TEST_F(IMEDelegateTest, TheDefaultsTakeNoTextAndAttachToNothing) {
  Sprite* sprite = DefaultsSprite::create();
  auto* delegate = dynamic_cast<IMEDelegate*>(sprite);
  ASSERT_NE(delegate, nullptr);
  EXPECT_FALSE(delegate->attachWithIME());
  EXPECT_FALSE(delegate->detachWithIME());
  EXPECT_FALSE(delegate->canAttachWithIME());
  EXPECT_FALSE(delegate->canDetachWithIME());
  delegate->insertText("abc", 3);
  delegate->deleteBackward();
  IMEKeyboardNotificationInfo info;
  delegate->keyboardWillShow(info);
  delegate->keyboardDidHide(info);
  EXPECT_EQ(delegate->getContentText(), "");
  EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));  // still a plain sprite
}

TEST_F(IMEDelegateTest, ASubclassOverridesWhatItUsesThroughTheBase) {
  IMEDelegate* delegate = TypingSprite::create();
  EXPECT_TRUE(delegate->attachWithIME());
  delegate->insertText("abc", 3);
  delegate->deleteBackward();
  EXPECT_EQ(delegate->getContentText(), "ab");
  EXPECT_FALSE(delegate->detachWithIME());  // not overridden: the default
}

}  // namespace
}  // namespace engine::testing
