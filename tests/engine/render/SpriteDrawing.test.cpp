// Sprites, nine-slice sprites and progress timers drawn by the SDL renderer, probed by pixel.
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

class SpriteDrawingTest : public RenderTest {};

struct PlacementCase {
  const char* name;
  Vec2 anchor;
  float rotation;
  float scale;
  std::vector<Probe> probes;
};

// The halves picture is 20 x 10: red on the left, blue on the right with a yellow top row.
TEST_F(SpriteDrawingTest, ASpriteLandsWhereItsAnchorPositionRotationAndScaleSay) {
  const std::vector<PlacementCase> cases = {
      // Centred at (80, 60): x 70..90, y 55..65.
      {"centred",
       {0.5f, 0.5f},
       0.f,
       1.f,
       {{72, 58, kRed},
        {88, 58, kBlue},
        {88, 64, kYellow},
        {69, 60, kBlack},
        {90, 60, kBlack},
        {80, 65, kBlack}}},
      // Anchored at its bottom left: x 80..100, y 60..70.
      {"bottom-left anchor",
       {0.f, 0.f},
       0.f,
       1.f,
       {{81, 61, kRed}, {98, 61, kBlue}, {79, 62, kBlack}, {90, 59, kBlack}}},
      // Turned a quarter clockwise about (80, 60): x 75..85, y 50..70; the left (red) half
      // goes up, the top row (yellow) goes to the right edge.
      {"quarter turn",
       {0.5f, 0.5f},
       90.f,
       1.f,
       {{78, 65, kRed},
        {82, 55, kBlue},
        {84, 55, kYellow},
        {74, 60, kBlack},
        {86, 60, kBlack},
        {80, 71, kBlack}}},
      // Twice the size: x 60..100, y 50..70; the yellow row is two pixels high.
      {"doubled",
       {0.5f, 0.5f},
       0.f,
       2.f,
       {{62, 52, kRed},
        {98, 52, kBlue},
        {98, 69, kYellow},
        {98, 68, kYellow},
        {98, 67, kBlue},
        {59, 60, kBlack}}},
      // An eighth turn: local (-5, 0) lands at (76.5, 63.5), local (5, 0) at (83.5, 56.5); the
      // frame point (71, 56) is local (-3.5, -9.2), outside the picture.
      {"eighth turn", {0.5f, 0.5f}, 45.f, 1.f, {{76, 63, kRed}, {83, 56, kBlue}, {71, 56, kBlack}}},
  };
  Texture2D* texture = halvesTexture(20, 10);
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(c.anchor);
    sprite->setPosition(80, 60);
    sprite->setRotation(c.rotation);
    sprite->setScale(c.scale);
    scene_->addChild(sprite);
    draw();
    expectPixels(c.probes);
    sprite->removeFromParent();
  }
}

TEST_F(SpriteDrawingTest, AShearedTransformIsDrawnThroughTriangles) {
  // Parent scale (2, 1) over a child turned 45 degrees: local (-5, 0) -> turned (-3.54, 3.54)
  // -> scaled (-7.07, 3.54) -> (72.9, 63.5); local (5, 0) -> (87.1, 56.5).
  Node* parent = Node::create();
  parent->setPosition(80, 60);
  parent->setScale(2.f, 1.f);
  Sprite* sprite = Sprite::createWithTexture(halvesTexture(20, 10));
  sprite->setRotation(45.f);
  parent->addChild(sprite);
  scene_->addChild(parent);
  draw();
  EXPECT_PRED2(looksLike, pixel(72, 63), kRed);
  EXPECT_PRED2(looksLike, pixel(87, 56), kBlue);
  EXPECT_PRED2(looksLike, pixel(80, 75), kBlack);
}

TEST_F(SpriteDrawingTest, AFlippedSpriteMirrorsItsPictureNotItsPlace) {
  struct FlipCase {
    bool x;
    bool y;
    std::vector<Probe> probes;
  };
  const std::vector<FlipCase> cases = {
      {true, false, {{72, 58, kBlue}, {72, 64, kYellow}, {88, 58, kRed}, {88, 64, kRed}}},
      {false, true, {{72, 58, kRed}, {88, 55, kYellow}, {88, 64, kBlue}}},
      {true, true, {{72, 55, kYellow}, {72, 64, kBlue}, {88, 60, kRed}}},
  };
  Texture2D* texture = halvesTexture(20, 10);
  for (const FlipCase& c : cases) {
    SCOPED_TRACE(std::string("flip x ") + (c.x ? "on" : "off") + ", y " + (c.y ? "on" : "off"));
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(80, 60);
    sprite->setFlippedX(c.x);
    sprite->setFlippedY(c.y);
    scene_->addChild(sprite);
    draw();
    expectPixels(c.probes);
    EXPECT_PRED2(looksLike, pixel(69, 60), kBlack);  // the place is unchanged: x 70..90
    sprite->removeFromParent();
  }
}

TEST_F(SpriteDrawingTest, ARotatedAtlasFrameIsDrawnUpright) {
  // The atlas stores the 20 x 10 halves picture turned a quarter clockwise, as 10 x 20: picture
  // pixel (px, py) (py down) is stored at (9 - py, px).
  Texture2D* stored = makeTexture("turned", 10, 20, [](int sx, int sy) {
    const int px = sy;
    const int py = 9 - sx;
    if (px < 10) return kRed;
    return py == 0 ? kYellow : kBlue;
  });
  SpriteFrame* frame =
      SpriteFrame::createWithTexture(stored, Rect(0, 0, 20, 10), true, Vec2::ZERO, Size(20, 10));
  Sprite* sprite = Sprite::createWithSpriteFrame(frame);
  sprite->setPosition(80, 60);
  scene_->addChild(sprite);
  draw();
  EXPECT_PRED2(looksLike, pixel(72, 58), kRed);
  EXPECT_PRED2(looksLike, pixel(88, 58), kBlue);
  EXPECT_PRED2(looksLike, pixel(88, 64), kYellow);
  EXPECT_PRED2(looksLike, pixel(69, 60), kBlack);
}

TEST_F(SpriteDrawingTest, OpacityAndTintBlendAsTheEngineCascadesThem) {
  struct BlendCase {
    const char* name;
    uint8_t parentOpacity;
    bool cascadeOpacity;
    Color3B parentColour;
    bool cascadeColour;
    uint8_t opacity;
    Color3B colour;
    Color4B expected;  // over opaque blue
  };
  const std::vector<BlendCase> cases = {
      // White at 128 over blue: r = g = 255 x 128 / 255 = 128, b = 128 + 255 x 127 / 255 = 255.
      {"own opacity", 255, false, Color3B::WHITE, false, 128, Color3B::WHITE, {128, 128, 255, 255}},
      {"tint", 255, false, Color3B::WHITE, false, 255, Color3B::RED, {255, 0, 0, 255}},
      // Red at 128 over blue: r = 128, b = 255 x 127 / 255 = 127.
      {"tint and opacity",
       255,
       false,
       Color3B::WHITE,
       false,
       128,
       Color3B::RED,
       {128, 0, 127, 255}},
      // The parent's 128 reaches the child only with cascading on.
      {"cascaded opacity",
       128,
       true,
       Color3B::WHITE,
       false,
       255,
       Color3B::WHITE,
       {128, 128, 255, 255}},
      {"opacity not cascaded", 128, false, Color3B::WHITE, false, 255, Color3B::WHITE, kWhite},
      // Own (128, 255, 255) times the parent's (255, 128, 0) / 255 = (128, 128, 0).
      {"cascaded colour",
       255,
       false,
       {255, 128, 0},
       true,
       255,
       {128, 255, 255},
       {128, 128, 0, 255}},
  };
  scene_->addChild(LayerColor::create(kBlue, kWidth, kHeight), -1);
  Texture2D* white = solidTexture("white", 20, 20, kWhite);
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(c.name);
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(c.cascadeOpacity);
    parent->setCascadeColorEnabled(c.cascadeColour);
    parent->setOpacity(c.parentOpacity);
    parent->setColor(c.parentColour);
    Sprite* sprite = Sprite::createWithTexture(white);
    sprite->setPosition(80, 60);
    sprite->setOpacity(c.opacity);
    sprite->setColor(c.colour);
    parent->addChild(sprite);
    scene_->addChild(parent);
    draw();
    EXPECT_PRED2(looksLike, pixel(80, 60), c.expected);
    EXPECT_PRED2(looksLike, pixel(60, 60), kBlue);
    parent->removeFromParent();
  }
}

TEST_F(SpriteDrawingTest, AChildBelowZeroDrawsUnderItsParentTheRestOver) {
  // The parent (red, 40 x 40) spans 60..100 x 40..80; the child (green, 60 x 60) is centred on it.
  for (int z : {-1, 1}) {
    SCOPED_TRACE(z);
    Sprite* parent = Sprite::createWithTexture(solidTexture("red", 40, 40, kRed));
    parent->setPosition(80, 60);
    Sprite* child = Sprite::createWithTexture(solidTexture("green", 60, 60, kGreen));
    child->setPosition(20, 20);
    parent->addChild(child, z);
    scene_->addChild(parent);
    draw();
    EXPECT_PRED2(looksLike, pixel(80, 60), z < 0 ? kRed : kGreen);
    EXPECT_PRED2(looksLike, pixel(55, 35), kGreen);
    parent->removeFromParent();
  }
}

TEST_F(SpriteDrawingTest, ANineSliceSpriteKeepsItsCornersAndStretchesItsMiddle) {
  // 30 x 30: a 10-pixel red rim around a blue middle; insets (10, 10, 10, 10). At 90 x 60 centred
  // on (80, 60) it spans 35..125 x 30..90: rims 35..45, 115..125 and 30..40, 80..90.
  Texture2D* texture = makeTexture("framed", 30, 30, [](int x, int y) {
    const bool rim = x < 10 || x >= 20 || y < 10 || y >= 20;
    return rim ? kRed : kBlue;
  });
  Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(
      SpriteFrame::createWithTexture(texture, Rect(0, 0, 30, 30)), Rect(10, 10, 10, 10));
  sprite->setPreferredSize(Size(90, 60));
  sprite->setPosition(80, 60);
  scene_->addChild(sprite);
  draw();
  expectPixels({{36, 60, kRed},
                {44, 60, kRed},
                {46, 60, kBlue},
                {113, 60, kBlue},
                {116, 60, kRed},
                {80, 31, kRed},
                {80, 39, kRed},
                {80, 41, kBlue},
                {80, 79, kBlue},
                {80, 81, kRed},
                {34, 60, kBlack},
                {80, 90, kBlack}});
}

TEST_F(SpriteDrawingTest, ANineSliceSpriteWithoutInsetsShowsEveryColumnOfItsPictureOnce) {
  // 80 x 20, column x red 3x and blue 255 - 3x: a texel dropped or doubled where the slices meet
  // (80 / 3 is not a whole texel) shows as a column off its neighbours' ramp. Unstretched at
  // (80, 60) the picture spans frame columns 40..120; stretched to 120 wide only the middle
  // grows, its 26 columns drawn over 66 pixels.
  Texture2D* texture = makeTexture("ramp", 80, 20, [](int x, int) {
    return Color4B{static_cast<uint8_t>(3 * x), 0, static_cast<uint8_t>(255 - 3 * x), 255};
  });
  Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(
      SpriteFrame::createWithTexture(texture, Rect(0, 0, 80, 20)));
  sprite->setPosition(80, 60);
  scene_->addChild(sprite);
  draw();
  for (int x = 0; x < 80; ++x) {
    const Color4B expected{static_cast<uint8_t>(3 * x), 0, static_cast<uint8_t>(255 - 3 * x), 255};
    EXPECT_PRED2(looksLike, pixel(40 + x, 60), expected) << "picture column " << x;
  }
  // Stretched: the caps are whole texels 0..26 and 53..79, drawn one to one at either end.
  sprite->setPreferredSize(Size(120, 20));
  draw();
  for (int x = 0; x < 26; ++x) {
    const Color4B left{static_cast<uint8_t>(3 * x), 0, static_cast<uint8_t>(255 - 3 * x), 255};
    EXPECT_PRED2(looksLike, pixel(20 + x, 60), left) << "left cap column " << x;
    const int right = 79 - x;
    const Color4B rightColour{static_cast<uint8_t>(3 * right), 0,
                              static_cast<uint8_t>(255 - 3 * right), 255};
    EXPECT_PRED2(looksLike, pixel(20 + 120 - 1 - x, 60), rightColour)
        << "right cap column " << right;
  }
}

TEST_F(SpriteDrawingTest, AProgressTimerShowsTheBarOrSweepItsPercentageSays) {
  // A 40 x 20 red picture centred on (80, 60): x 60..100, y 50..70.
  struct ProgressCase {
    const char* name;
    ProgressTimer::Type type;
    Vec2 midpoint;
    float percentage;
    std::vector<Probe> probes;
  };
  const std::vector<ProgressCase> cases = {
      {"bar from the left, half",
       ProgressTimer::Type::BAR,
       {0.f, 0.f},
       50.f,
       {{61, 60, kRed}, {78, 60, kRed}, {81, 60, kBlack}, {98, 60, kBlack}}},
      {"bar from the right, a quarter",
       ProgressTimer::Type::BAR,
       {1.f, 0.f},
       25.f,
       {{89, 60, kBlack}, {91, 60, kRed}, {98, 60, kRed}, {62, 60, kBlack}}},
      // A sweep from straight up, clockwise: a quarter is the top right.
      {"sweep, a quarter",
       ProgressTimer::Type::RADIAL,
       {0.5f, 0.5f},
       25.f,
       {{90, 65, kRed}, {70, 65, kBlack}, {90, 55, kBlack}, {70, 55, kBlack}}},
      {"sweep, three quarters",
       ProgressTimer::Type::RADIAL,
       {0.5f, 0.5f},
       75.f,
       {{90, 65, kRed}, {90, 55, kRed}, {70, 55, kRed}, {70, 65, kBlack}}},
      {"sweep, none",
       ProgressTimer::Type::RADIAL,
       {0.5f, 0.5f},
       0.f,
       {{90, 65, kBlack}, {70, 55, kBlack}}},
  };
  Texture2D* texture = solidTexture("red bar", 40, 20, kRed);
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(texture));
    timer->setType(c.type);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(Vec2(1.f, 0.f));
    timer->setPercentage(c.percentage);
    timer->setPosition(80, 60);
    scene_->addChild(timer);
    draw();
    expectPixels(c.probes);
    timer->removeFromParent();
  }
}

TEST_F(SpriteDrawingTest, TheViewsScaleMapsDesignPointsToFramePixels) {
  // A 320 x 240 frame over the 160 x 120 design: two pixels per point. The layer at (10, 10),
  // 20 x 20 points covers frame pixels 20..60 on both axes.
  setFrameSize(320, 240);
  LayerColor* layer = LayerColor::create(kRed, 20, 20);
  layer->setPosition(10, 10);
  scene_->addChild(layer);
  draw();
  EXPECT_EQ(frameWidth_, 320);
  EXPECT_EQ(frameHeight_, 240);
  EXPECT_PRED2(looksLike, pixel(20, 20), kRed);
  EXPECT_PRED2(looksLike, pixel(59, 59), kRed);
  EXPECT_PRED2(looksLike, pixel(19, 40), kBlack);
  EXPECT_PRED2(looksLike, pixel(60, 40), kBlack);
  EXPECT_PRED2(looksLike, pixel(40, 60), kBlack);
}

}  // namespace
}  // namespace engine::testing
