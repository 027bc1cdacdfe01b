// RenderTexture: size, clear colour, and saving after the frame is drawn.
#include "engine/nodes/RenderTexture.h"

#include <filesystem>

#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/testing/EngineTest.h"
#include "engine/textures/Image.h"

namespace engine::testing {
namespace {

// Exercises RenderTexture in two stages: drawing, which takes effect at once and can be read back
// with newImage, and saving, which is only queued by saveToFile. The file is written and the
// callback runs when the next frame is stepped, so the save tests check the state before and after
// step. A refused name follows the same timing: the return value tells at once, the callback after
// the frame.
class RenderTextureTest : public EngineTest {};

// What a save callback delivered; calls stays 0 until it runs and exposes a second report.
struct Saved {
  std::string path;
  bool ok = false;
  int calls = 0;
};

// The callback holds a reference to saved, so that object must live until the frame that reports,
// or until the pending save is dropped.
RenderTexture::SaveCallback recordInto(Saved& saved) {
  return [&saved](RenderTexture*, const std::string& path, bool ok) {
    saved.path = path;
    saved.ok = ok;
    ++saved.calls;
  };
}

TEST_F(RenderTextureTest, HasItsSizeAndASpriteShowingIt) {
  RenderTexture* texture = RenderTexture::create(30, 20);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getContentSize(), Size(30, 20));
  ASSERT_NE(texture->getSprite(), nullptr);
  EXPECT_EQ(texture->getSprite()->getParent(), texture);
  EXPECT_EQ(texture->getSprite()->getContentSize(), Size(30, 20));
  // A zero side, a negative side and one just past the limit: both sides must lie in 1..kMaxSide.
  for (auto [w, h] : {std::pair{0, 5}, {5, -1}, {RenderTexture::kMaxSide + 1, 1}}) {
    EXPECT_EQ(RenderTexture::create(w, h), nullptr);
  }
  EXPECT_EQ(logCount("refused"), 3u);
}

TEST_F(RenderTextureTest, TheImageHoldsTheClearColour) {
  RenderTexture* texture = RenderTexture::create(2, 1);
  texture->beginWithClear(1.f, 0.5f, 0.f, 2.f);  // alpha clamped to 1
  EXPECT_TRUE(texture->isDrawing());
  texture->end();
  EXPECT_FALSE(texture->isDrawing());
  Image* image = texture->newImage();
  // 0.5 x 255 = 127.5, rounded to 128.
  EXPECT_EQ(image->getData(), (std::vector<uint8_t>{255, 128, 0, 255, 255, 128, 0, 255}));
  // newImage hands its caller a reference, which has to be given back here or the image leaks.
  image->release();
}

TEST_F(RenderTextureTest, SavingWaitsForTheFrameThenReportsThePath) {
  RenderTexture* texture = RenderTexture::create(4, 4);
  // Needs no begin and end around it; the blue is looked for in the saved file below.
  texture->clear(0, 0, 1, 1);
  Saved saved;
  ASSERT_TRUE(texture->saveToFile("shot.png", RenderTexture::Format::PNG, true, recordInto(saved)));
  EXPECT_EQ(saved.calls, 0);
  EXPECT_FALSE(std::filesystem::exists(writablePath() + "shot.png"));
  step();
  EXPECT_EQ(saved.calls, 1);
  EXPECT_TRUE(saved.ok);
  EXPECT_EQ(saved.path, writablePath() + "shot.png");
  Image image;
  ASSERT_TRUE(image.initWithImageFile(saved.path));
  EXPECT_EQ(image.getWidth(), 4);
  // Index 2 is the third channel of the first pixel.
  EXPECT_EQ(image.getData()[2], 255);  // blue
  step();
  EXPECT_EQ(saved.calls, 1);  // once only
}

TEST_F(RenderTextureTest, TheFormatDecidesTheExtensionAndTheTextureOutlivesItsOwner) {
  Saved saved;
  {
    RenderTexture* texture = RenderTexture::create(4, 4);
    // A name without an extension gets .jpg from the format. The local pointer ends with this
    // block while the save is still pending.
    texture->saveToFile("shot", RenderTexture::Format::JPEG, false, recordInto(saved));
  }
  step();  // the pool drains in this frame, after the save has run
  EXPECT_TRUE(saved.ok);
  EXPECT_EQ(saved.path, writablePath() + "shot.jpg");
  EXPECT_TRUE(std::filesystem::exists(saved.path));
}

TEST_F(RenderTextureTest, RefusedNamesReportFailureAfterTheFrame) {
  RenderTexture* texture = RenderTexture::create(4, 4);
  // Each step drains the autorelease pool, so without this reference the texture would be gone
  // after the first name.
  texture->retain();  // kept over several frames
  // The last name would resolve to a place inside the writable folder, yet it is refused too: a
  // parent step is not accepted even when it does not lead out.
  for (const char* name : {"", "../escape.png", "sub/../x.png"}) {
    Saved saved;
    clearLog();
    EXPECT_FALSE(texture->saveToFile(name, RenderTexture::Format::PNG, true, recordInto(saved))) << name;
    EXPECT_EQ(logLines().size(), 1u) << name;
    step();
    EXPECT_EQ(saved.calls, 1) << name;
    EXPECT_FALSE(saved.ok) << name;
  }
  texture->release();
}

TEST_F(RenderTextureTest, ASaveDroppedByAResetNeverCallsBackAndFreesTheTexture) {
  Saved saved;
  RenderTexture* texture = RenderTexture::create(4, 4);
  texture->saveToFile("never.png", RenderTexture::Format::PNG, true, recordInto(saved));
  Director::reset();  // drops the pending work; the leak checker sees the texture freed
  AutoreleasePool::getInstance().clear();
  // Runs a frame in which the save would have happened, had it survived the reset.
  step();
  EXPECT_EQ(saved.calls, 0);
  EXPECT_FALSE(std::filesystem::exists(writablePath() + "never.png"));
}

}  // namespace
}  // namespace engine::testing
