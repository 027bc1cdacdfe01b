// The SDL renderer as a whole: clips (rectangles and stencils), render textures, screen capture,
// its caches, and the rule that drawing leaves the tree as it was.
#include <filesystem>
#include <sstream>

#include "engine/actions/Actions.h"
#include "engine/extension/ScrollView.h"
#include "engine/label/Label.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ProgressActions.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/ScreenCapture.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/testing/ResetAll.h"
#include "engine/ui/Layout.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

// Draws small scenes through the renderer and checks the outcome in three ways: by probing pixels
// of the frame, by reading back pictures and files, and by comparing the renderer's running
// counters between frames. The clip tests put a red layer larger than the stencil behind it, so
// black at a probe means the clip hid it. Tests that loop over cases remove their node after each
// pass to keep the passes apart. The last test leaves the fixture's scene aside: runScript resets
// the singletons and builds a scene twice, with and without a renderer, and the two state dumps
// must match.
class SdlRendererTest : public RenderTest {
 protected:
  // A clipping node at the origin over a red layer covering the frame.
  ClippingNode* clipOverRed(Node* stencil) {
    ClippingNode* clipping = ClippingNode::create(stencil);
    // The layer covers the whole frame, so the edges between red and black can come only from the
    // stencil.
    clipping->addChild(LayerColor::create(kRed, kWidth, kHeight));
    scene_->addChild(clipping);
    return clipping;
  }
  // The corners are in the clipping node's own space, so the stencil moves and turns with that
  // node. Full alpha makes the whole rectangle count as stencil.
  static DrawNode* rectangleStencil(const Vec2& from, const Vec2& to) {
    DrawNode* stencil = DrawNode::create();
    stencil->drawSolidRect(from, to, Color4F{1.f, 1.f, 1.f, 1.f});
    return stencil;
  }
};

// The stencil from 40 to 120 and 30 to 90 covers columns 40..119 and rows 30..89. The black probes
// sit on the first pixel beyond each side, so an edge off by one pixel outwards fails here.
TEST_F(SdlRendererTest, ARectangleStencilHidesWhatLiesOutside) {
  clipOverRed(rectangleStencil(Vec2(40, 30), Vec2(120, 90)));
  draw();
  expectPixels({{41, 31, kRed},
                {80, 60, kRed},
                {119, 89, kRed},
                {39, 60, kBlack},
                {120, 60, kBlack},
                {80, 29, kBlack},
                {80, 90, kBlack}});
}

TEST_F(SdlRendererTest, AnInvertedStencilShowsOnlyWhatLiesOutside) {
  ClippingNode* clipping = clipOverRed(rectangleStencil(Vec2(40, 30), Vec2(120, 90)));
  clipping->setInverted(true);
  draw();
  expectPixels(
      {{80, 60, kBlack}, {41, 31, kBlack}, {39, 60, kRed}, {120, 60, kRed}, {80, 95, kRed}});
}

TEST_F(SdlRendererTest, ASpriteStencilClipsByItsAlphaOrByItsWholeQuad) {
  // 40 x 40 centred on (80, 60): opaque on its left half (x 60..80), clear on its right half.
  Texture2D* texture = makeTexture("half clear", 40, 40, [](int x, int) {
    return x < 20 ? kWhite : Color4B{255, 255, 255, 0};
  });
  // The stencil spans x 60..100 and y 40..80. Frame column 90 is texture column 30, which has
  // alpha 0, so it is the probe whose answer changes with the threshold.
  for (float threshold : {0.5f, 1.f}) {
    SCOPED_TRACE(threshold);
    Sprite* stencil = Sprite::createWithTexture(texture);
    stencil->setPosition(80, 60);
    ClippingNode* clipping = clipOverRed(stencil);
    clipping->setAlphaThreshold(threshold);
    draw();
    // With a threshold below 1 only the opaque half counts; at 1 every pixel it draws does.
    expectPixels({{70, 60, kRed},
                  {90, 60, threshold < 1.f ? kBlack : kRed},
                  {50, 60, kBlack},
                  {70, 85, kBlack}});
    // Left in place, the first pass's red would still show at (70, 60) and could hide a failure in
    // the second pass.
    clipping->removeFromParent();
  }
}

TEST_F(SdlRendererTest, WithoutAStencilNothingShowsUnlessInverted) {
  ClippingNode* clipping = clipOverRed(nullptr);
  draw();
  EXPECT_PRED2(looksLike, pixel(80, 60), kBlack);
  // The same node is changed between two draws, so the renderer must read the flag anew for each
  // frame.
  clipping->setInverted(true);
  draw();
  EXPECT_PRED2(looksLike, pixel(80, 60), kRed);
}

TEST_F(SdlRendererTest, ATurnedRectangleClipsToItsOwnShape) {
  // A 40 x 40 square turned 45 degrees about (80, 60): (98, 60) lies inside it, (97, 77) lies
  // inside its upright bounds but outside the square (it is (0, 24) in the square's space).
  ClippingNode* clipping = ClippingNode::create(rectangleStencil(Vec2(-20, -20), Vec2(20, 20)));
  clipping->setPosition(80, 60);
  clipping->setRotation(45.f);
  // The layer turns with its node, so it is made much larger than the square: (97, 77) is (0, 24)
  // in node space, well inside the layer's -100..100, and can be black only because of the clip.
  LayerColor* red = LayerColor::create(kRed, 200, 200);
  red->setPosition(-100, -100);
  clipping->addChild(red);
  scene_->addChild(clipping);
  draw();
  expectPixels({{80, 60, kRed}, {98, 60, kRed}, {97, 77, kBlack}, {80, 90, kBlack}});
}

// The overlap of the two stencils is x 60..100, y 20..80. Of the black probes, (30, 50) and (80,
// 90) lie in the outer stencil only, (120, 50) and (80, 15) in the inner only, so applying just
// one of the clips fails.
TEST_F(SdlRendererTest, NestedClipsShowOnlyWhereBothAllow) {
  ClippingNode* outer = ClippingNode::create(rectangleStencil(Vec2(20, 20), Vec2(100, 100)));
  ClippingNode* inner = ClippingNode::create(rectangleStencil(Vec2(60, 10), Vec2(140, 80)));
  inner->addChild(LayerColor::create(kRed, kWidth, kHeight));
  outer->addChild(inner);
  scene_->addChild(outer);
  draw();
  expectPixels({{80, 50, kRed},
                {61, 21, kRed},
                {99, 79, kRed},
                {30, 50, kBlack},
                {120, 50, kBlack},
                {80, 90, kBlack},
                {80, 15, kBlack}});
}

TEST_F(SdlRendererTest, ClippedHalfTransparentContentBlendsAsUnclipped) {
  // Red at alpha 128 over blue: (128, 0, 127) whether clipped by a rectangle or by a mask (an
  // inverted stencil), so the masked layer keeps its colours straight.
  scene_->addChild(LayerColor::create(kBlue, kWidth, kHeight));
  for (bool inverted : {false, true}) {
    SCOPED_TRACE(inverted);
    ClippingNode* clipping = ClippingNode::create(rectangleStencil(Vec2(0, 0), Vec2(40, 40)));
    clipping->setInverted(inverted);
    clipping->addChild(LayerColor::create(Color4B{255, 0, 0, 128}, kWidth, kHeight));
    scene_->addChild(clipping);
    draw();
    // Were the alpha applied a second time when the masked layer is put on the frame, red would
    // come out near 128 x 128 / 255 = 64, far outside the tolerance of 2.
    EXPECT_PRED2(looksLike, pixel(inverted ? 100 : 20, 20), (Color4B{128, 0, 127, 255}));
    EXPECT_PRED2(looksLike, pixel(inverted ? 20 : 100, 20), kBlue);
    // Left in place, the first pass's red would tint (20, 20), where the inverted pass expects
    // plain blue.
    clipping->removeFromParent();
  }
}

TEST_F(SdlRendererTest, LayoutsAndScrollViewsClipToTheirRectangle) {
  // A clipping layout of 40 x 40 at (10, 10); a scroll view whose view is 40 x 40 at (100, 10).
  ui::Layout* layout = ui::Layout::create();
  layout->setContentSize(Size(40, 40));
  layout->setPosition(Vec2(10, 10));
  layout->setClippingEnabled(true);
  layout->addChild(LayerColor::create(kRed, 100, 100));
  scene_->addChild(layout);
  // Unlike the layout, the scroll view is not told to clip: the probes below expect it to do so
  // from the start. Its content goes into the container, not the view itself.
  extension::ScrollView* scroll = extension::ScrollView::create(Size(40, 40));
  scroll->setPosition(100, 10);
  scroll->getContainer()->addChild(LayerColor::create(kGreen, 100, 100));
  scene_->addChild(scroll);
  draw();
  expectPixels({{11, 11, kRed},
                {49, 49, kRed},
                {51, 30, kBlack},
                {30, 51, kBlack},
                {101, 11, kGreen},
                {139, 49, kGreen},
                {141, 30, kBlack},
                {120, 51, kBlack}});
  // Without clipping the children show whole.
  layout->setClippingEnabled(false);
  scroll->setClippingToBounds(false);
  draw();
  // Unclipped, the red layer spans 10..110 on both axes and the green one starts at x 100. Both
  // probes avoid the columns where they overlap.
  expectPixels({{60, 60, kRed}, {145, 60, kGreen}});
}

TEST_F(SdlRendererTest, ScreenCaptureWritesTheDrawnPixels) {
  LayerColor* layer = LayerColor::create(kGreen, 40, 30);
  layer->setPosition(20, 10);
  scene_->addChild(layer);
  bool ok = false;
  std::string path;
  // The callback writes to locals by reference, so it has to run while this test is still on the
  // stack. The single step below must both draw the frame and deliver the result.
  captureScreen(
      [&](bool succeeded, const std::string& file) {
        ok = succeeded;
        path = file;
      },
      "shot.png");
  step();
  ASSERT_TRUE(ok);
  Image image;
  ASSERT_TRUE(image.initWithImageFile(path));
  ASSERT_EQ(image.getWidth(), kWidth);
  ASSERT_EQ(image.getHeight(), kHeight);
  // Image rows run from the top: design (30, 20) is row 120 - 1 - 20 = 99.
  auto at = [&image](int x, int row) {
    const uint8_t* p = &image.getData()[(static_cast<std::size_t>(row) * image.getWidth() + x) * 4];
    return Color4B{p[0], p[1], p[2], p[3]};
  };
  EXPECT_PRED2(looksLike, at(30, 99), kGreen);
  EXPECT_PRED2(looksLike, at(70, 99), kBlack);
  // The same frame as PNG through the screenshot helper.
  ASSERT_TRUE(render::writeFramePng(*renderer_, writablePath() + "frame.png"));
  Image frame;
  ASSERT_TRUE(frame.initWithImageFile(writablePath() + "frame.png"));
  // The decoded pixels must match byte for byte, so both ways of saving give the same channel
  // values and the same row order.
  EXPECT_EQ(frame.getData(), image.getData());
  EXPECT_FALSE(render::writeFramePng(*renderer_, writablePath() + "frame.jpg"));
  EXPECT_TRUE(logContains("must end in .png"));
}

TEST_F(SdlRendererTest, ARenderTextureHoldsWhatWasVisitedIntoIt) {
  // A 40 x 30 picture cleared to blue; a green 20 x 10 layer at (5, 5) drawn into it.
  RenderTexture* texture = RenderTexture::create(40, 30);
  ASSERT_NE(texture, nullptr);
  LayerColor* green = LayerColor::create(kGreen, 20, 10);
  green->setPosition(5, 5);
  texture->beginWithClear(0.f, 0.f, 1.f, 1.f);
  // The layer is never added to the scene; this explicit visit between begin and end is what draws
  // it. With an identity parent transform its own position decides the place, x 5..25 and y 5..15
  // in the picture.
  green->visit(*renderer_, AffineTransform::IDENTITY);
  texture->end();
  // Picture rows run from the top: y 8 is row 30 - 1 - 8 = 21.
  auto at = [texture](int x, int row) {
    // The pixels are fetched again on every call, so the same helper also sees what the second
    // drawing adds.
    const uint8_t* p = &texture->getPixels()[(static_cast<std::size_t>(row) * 40 + x) * 4];
    return Color4B{p[0], p[1], p[2], p[3]};
  };
  EXPECT_PRED2(looksLike, at(10, 21), kGreen);
  EXPECT_PRED2(looksLike, at(30, 21), kBlue);
  EXPECT_PRED2(looksLike, at(10, 5), kBlue);
  // Its sprite shows the picture on screen.
  scene_->addChild(texture);
  draw();
  expectPixels({{10, 8, kGreen}, {30, 8, kBlue}, {41, 8, kBlack}});
  // A second drawing goes over what the picture holds.
  LayerColor* red = LayerColor::create(kRed, 5, 5);
  red->setPosition(30, 20);
  // Plain begin does not clear, which is why the green is checked again afterwards. The red covers
  // x 30..35 and y 20..25, and row 7 is y 30 - 1 - 7 = 22.
  texture->begin();
  red->visit(*renderer_, AffineTransform::IDENTITY);
  texture->end();
  EXPECT_PRED2(looksLike, at(32, 7), kRed);
  EXPECT_PRED2(looksLike, at(10, 21), kGreen);
}

TEST_F(SdlRendererTest, ARenderTextureWithoutARendererKeepsItsClearColour) {
  // Takes away the renderer that SetUp installed, so the clear colour has to reach the picture
  // without any drawing.
  Director::getInstance()->setRenderer(nullptr);
  RenderTexture* texture = RenderTexture::create(4, 4);
  texture->beginWithClear(0.f, 0.f, 1.f, 1.f);
  LayerColor::create(kGreen, 4, 4);  // nothing can draw it
  texture->end();
  Image* image = texture->newImage();
  EXPECT_EQ(image->getData()[0], 0);
  EXPECT_EQ(image->getData()[2], 255);
  // The image from newImage is the caller's to release.
  image->release();
}

TEST_F(SdlRendererTest, AnUnchangedFrameReuploadsNoPictureAndRasterisesNoText) {
  Texture2D* texture = solidTexture("card", 20, 30, kWhite);
  for (int i = 0; i < 3; ++i) {
    Sprite* card = Sprite::createWithTexture(texture);
    card->setPosition(30.f + 20.f * i, 40);
    scene_->addChild(card);
  }
  Label* score = Label::createWithTTF("1200", "Microsoft Yahei", 20);
  score->setPosition(80, 100);
  Label* same = Label::createWithTTF("1200", "Microsoft Yahei", 20);
  same->setPosition(80, 80);
  Label* title = Label::createWithTTF("地主", "Microsoft Yahei", 20);
  title->setPosition(80, 60);
  scene_->addChild(score);
  scene_->addChild(same);
  scene_->addChild(title);
  draw();
  // The counters run on from frame to frame, so this copy is the baseline for the later
  // comparisons. Three labels are drawn as well, yet one upload is expected: text pictures are not
  // counted in textureUploads.
  const render::RenderStats first = renderer_->getStats();
  EXPECT_EQ(first.textureUploads, 1u);      // the card, shared by three sprites
  EXPECT_EQ(first.textRasterisations, 2u);  // "1200" once for both labels, "地主" once
  EXPECT_EQ(first.imageDecodes, 0u);
  draw();
  draw();
  const render::RenderStats again = renderer_->getStats();
  EXPECT_EQ(again.frames, first.frames + 2);
  EXPECT_EQ(again.textureUploads, first.textureUploads);
  EXPECT_EQ(again.textRasterisations, first.textRasterisations);
  EXPECT_EQ(again.imageDecodes, first.imageDecodes);
  EXPECT_EQ(again.fontOpens, first.fontOpens);
  // A changed text is rasterised once, then kept.
  score->setString("1300");
  draw();
  draw();
  // Two more frames add one rasterisation, for "1300". The label still showing "1200" must keep
  // its cached picture although the other label that shared it has moved on.
  EXPECT_EQ(renderer_->getStats().textRasterisations, first.textRasterisations + 1);
}

TEST_F(SdlRendererTest, ATextureLoadedBeforeDrawingIsDecodedOnceFromItsFile) {
  // Written and loaded while headless (no pixels kept), then drawn.
  Director::getInstance()->setRenderer(nullptr);
  // Must come before the sprite loads its texture, or the pixels would stay in memory and the
  // renderer would have no reason to go back to the file.
  Texture2D::setKeepPixels(false);
  std::vector<uint8_t> rgba(10 * 10 * 4, 255);
  Image source;
  ASSERT_TRUE(source.initWithRawData(rgba.data(), rgba.size(), 10, 10));
  ASSERT_TRUE(source.saveToFile(resourceRoot() + "early.png", false));
  Sprite* sprite = Sprite::create("early.png");
  // Checks the starting point of the test: with no pixels in the texture, the white seen later has
  // to come from the file.
  ASSERT_TRUE(sprite->getTexture()->getPixels().empty());
  sprite->setPosition(80, 60);
  scene_->addChild(sprite);
  // The fixture's pointer is replaced too, because draw and the counters below read from
  // renderer_.
  renderer_ = render::installRenderer();
  draw();
  draw();
  EXPECT_PRED2(looksLike, pixel(80, 60), kWhite);
  EXPECT_EQ(renderer_->getStats().imageDecodes, 1u);
}

// Builds the same small table-like scene with running actions: the tree's state after each frame
// must not depend on whether it is drawn.
std::string sceneDump(Node* node, int depth = 0) {
  // Writes one line for this node, indented by its depth, then its children in list order, so a
  // change in nesting or order shows as well as a changed value. Numbers are printed with the
  // stream's default six significant digits; smaller differences go unseen.
  std::ostringstream out;
  out << std::string(static_cast<std::size_t>(depth), ' ') << node->getName()
      << " p=" << node->getPosition().x << "," << node->getPosition().y
      << " r=" << node->getRotation() << " s=" << node->getScaleX() << "," << node->getScaleY()
      << " o=" << int(node->getDisplayedOpacity()) << " c=" << int(node->getDisplayedColor().r)
      << "," << int(node->getDisplayedColor().g) << " size=" << node->getContentSize().width << "x"
      << node->getContentSize().height << " v=" << node->isVisible()
      << " a=" << node->getNumberOfRunningActions() << "\n";
  for (Node* child : node->getChildren()) out << sceneDump(child, depth + 1);
  return out.str();
}

// Builds and plays the scene from a clean engine and returns one dump per frame. The card comes
// from a function rather than a ready texture because it must be made after the reset, in the new
// texture cache. Whether a renderer is installed is the only difference between the two kinds of
// run.
std::vector<std::string> runScript(bool drawing, Texture2D* (*makeCard)()) {
  resetAllSingletons();
  GLView* view = GLView::createWithRect("twin", Rect(0, 0, 160, 120));
  view->setDesignResolutionSize(160, 120, ResolutionPolicy::EXACT_FIT);
  Director::getInstance()->setOpenGLView(view);
  if (drawing) render::installRenderer();
  Scene* scene = Scene::create();
  Texture2D* card = makeCard();
  for (int i = 0; i < 5; ++i) {
    Sprite* sprite = Sprite::createWithTexture(card);
    sprite->setName("card" + std::to_string(i));
    sprite->setPosition(20.f + 25.f * i, 30);
    // The move and the turn take 0.4 s together, the fade 0.3 s and the progress 0.5 s. The 40
    // frames below last about 0.67 s, so the dumps cover the actions while they run and after they
    // end. The nullptr closes the argument list.
    sprite->runAction(
        Sequence::create(MoveBy::create(0.2f, Vec2(0, 20)), RotateBy::create(0.2f, 30.f), nullptr));
    scene->addChild(sprite, 800 + i);
  }
  Label* label = Label::createWithTTF("倍数 15", "Microsoft Yahei", 18);
  label->setName("label");
  label->runAction(FadeTo::create(0.3f, 100));
  scene->addChild(label);
  ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(card));
  timer->setName("clock");
  // The percentage itself is not in the dump; this action shows there through the count of running
  // actions.
  timer->runAction(ProgressTo::create(0.5f, 100.f));
  scene->addChild(timer);
  ClippingNode* clip = ClippingNode::create(LayerColor::create(kWhite, 50, 50));
  clip->setName("clip");
  clip->addChild(Sprite::createWithTexture(card));
  scene->addChild(clip);
  Director::getInstance()->runWithScene(scene);
  std::vector<std::string> dumps;
  for (int frame = 0; frame < 40; ++frame) {
    // A fixed time step, not the clock, drives the actions, so both runs pass through the same
    // moments.
    Director::getInstance()->mainLoop(1.f / 60.f);
    // The texture count is part of the state: a picture that drawing added to the shared cache
    // would make the two runs differ.
    dumps.push_back(sceneDump(scene) +
                    " textures=" + std::to_string(TextureCache::getInstance()->getTextureCount()));
  }
  return dumps;
}

TEST_F(SdlRendererTest, DrawingLeavesTheTreeAsItWas) {
  auto makeCard = []() -> Texture2D* {
    std::vector<uint8_t> rgba(20 * 30 * 4, 200);
    Image image;
    image.initWithRawData(rgba.data(), rgba.size(), 20, 30);
    return TextureCache::getInstance()->addImage(&image, "card");
  };
  // The renderer checks that follow must come before the second runScript, which resets the
  // singletons and installs no renderer. They prove that this run really drew, one frame for each
  // of the 40 loops; otherwise two undrawn runs would match and show nothing.
  const std::vector<std::string> drawn = runScript(true, makeCard);
  ASSERT_NE(Director::getInstance()->getRenderer(), nullptr);
  EXPECT_EQ(
      dynamic_cast<render::SdlRenderer*>(Director::getInstance()->getRenderer())->getStats().frames,
      40u);
  const std::vector<std::string> headless = runScript(false, makeCard);
  // Equal lengths are required first, because the loop indexes both lists by the size of one.
  ASSERT_EQ(drawn.size(), headless.size());
  for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i], headless[i]) << "frame " << i;
}

}  // namespace
}  // namespace engine::testing
