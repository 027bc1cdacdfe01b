// Geometry and colour: rectangle tests, transform composition and inversion, clockwise rotation.
#include "engine/base/Geometry.h"

#include <gtest/gtest.h>

#include "engine/base/Color.h"

namespace engine {
namespace {

TEST(Geometry, RectanglesIncludeTheirEdges) {
  const Rect r(10, 20, 30, 40);  // x 10..40, y 20..60
  struct Case {
    Vec2 p;
    bool inside;
  };
  const Case cases[] = {{{10, 20}, true}, {{40, 60}, true}, {{25, 40}, true},
                        {{9.9f, 30}, false}, {{20, 60.1f}, false}};
  for (const Case& c : cases) EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
  EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5)));   // touching corner
  EXPECT_FALSE(r.intersectsRect(Rect(41, 20, 5, 5)));
  EXPECT_EQ(r.unionWithRect(Rect(0, 0, 5, 5)), Rect(0, 0, 40, 60));
}

TEST(Geometry, TransformsComposeRightToLeftAndInvert) {
  // translate(10, 0) · scale(2, 2): (1, 1) -> (2, 2) -> (12, 2)
  AffineTransform t = AffineTransform::translation(10, 0).concat(AffineTransform::scale(2, 2));
  EXPECT_EQ(t.apply(Vec2(1, 1)), Vec2(12, 2));
  EXPECT_EQ(t.invert().apply(Vec2(12, 2)), Vec2(1, 1));
  // A singular transform inverts to the identity rather than to infinities.
  EXPECT_EQ(AffineTransform::scale(0, 1).invert().apply(Vec2(3, 4)), Vec2(3, 4));
}

TEST(Geometry, RotationIsClockwiseInDegrees) {
  Vec2 p = AffineTransform::rotation(90).apply(Vec2(0, 1));  // up turns to the right
  EXPECT_NEAR(p.x, 1.f, 1e-6);
  EXPECT_NEAR(p.y, 0.f, 1e-6);
  Rect box = AffineTransform::rotation(45).applyToRect(Rect(0, 0, 2, 0));
  EXPECT_NEAR(box.size.width, 1.41421356f, 1e-5);
  EXPECT_NEAR(box.size.height, 1.41421356f, 1e-5);
}

TEST(Geometry, ColoursConvertToFloats) {
  Color4F f = toColor4F(Color4B{255, 0, 51, 255});
  EXPECT_EQ(f.r, 1.f);
  EXPECT_EQ(f.g, 0.f);
  EXPECT_NEAR(f.b, 0.2f, 1e-6);
  EXPECT_EQ(Color3B{}, Color3B::WHITE);
}

}  // namespace
}  // namespace engine
