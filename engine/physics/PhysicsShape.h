// Collision shapes of physics bodies: circle, box, polygon and the hollow edge kinds. A shape is a
// description until it is added to a body; it then stands in the body's world. Engine thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsMaterial.h"

struct cpBody;
struct cpShape;
struct cpSpace;

namespace engine {

class PhysicsBody;

/// The common part of every shape kind. Create shapes with the kinds' create() functions; each
/// returns an autoreleased shape, or null with one log line when a value is refused (negative
/// sizes or material values, non-finite numbers, too few or too many vertices).
///
/// Coordinates are in points in the body's space (its centre at the origin, y up). A shape's mass
/// is density x area; its moment is about the body's centre. Edge shapes have no area, so no mass.
///
/// Collision filter: two shapes collide when they share a non-zero group that is positive; a
/// shared negative group never collides; otherwise each one's category must meet the other's
/// collision mask. The contact test mask is kept for contact listeners.
class PhysicsShape : public Ref {
 public:
  enum class Type { CIRCLE, BOX, POLYGON, EDGESEGMENT, EDGEBOX, EDGEPOLYGON, EDGECHAIN };
  /// A shape holds at most this many vertices; more are refused.
  static constexpr int kMaxVertices = 1000;

  PhysicsShape(const PhysicsShape&) = delete;
  PhysicsShape& operator=(const PhysicsShape&) = delete;

  [[nodiscard]] Type getType() const { return type_; }
  /// The body the shape was added to, or null.
  [[nodiscard]] PhysicsBody* getBody() const { return body_; }
  /// Tag for lookup (PhysicsBody::getShape); default 0.
  [[nodiscard]] int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  // --- material -------------------------------------------------------------------------------
  [[nodiscard]] const PhysicsMaterial& getMaterial() const { return material_; }
  /// False with a log line (nothing changes) for a negative or non-finite value. Changing the
  /// density changes the shape's mass, not what an earlier addShape gave its body.
  bool setMaterial(const PhysicsMaterial& material);
  [[nodiscard]] float getDensity() const { return material_.density; }
  bool setDensity(float density);
  [[nodiscard]] float getRestitution() const { return material_.restitution; }
  bool setRestitution(float restitution);
  [[nodiscard]] float getFriction() const { return material_.friction; }
  bool setFriction(float friction);

  // --- geometry -------------------------------------------------------------------------------
  /// Square points; 0 for edges.
  [[nodiscard]] float getArea() const { return area_; }
  /// density x area.
  [[nodiscard]] float getMass() const { return material_.density * area_; }
  /// Moment of inertia of the shape's mass about the body's centre.
  [[nodiscard]] float getMoment() const { return getMass() * unitMoment_; }
  /// The offset the shape was built with ((0, 0) for the kinds that take none).
  [[nodiscard]] const Vec2& getOffset() const { return offset_; }
  /// The centre of the shape's outline in the body's space.
  [[nodiscard]] Vec2 getCenter() const;
  /// The outline's vertices in the body's space: a polygon's or box's corners (counter-clockwise),
  /// an edge shape's points in order; a circle's centre.
  [[nodiscard]] const std::vector<Vec2>& getPoints() const { return points_; }
  [[nodiscard]] int getPointsCount() const { return static_cast<int>(points_.size()); }

  // --- collision filter -----------------------------------------------------------------------
  [[nodiscard]] int getCategoryBitmask() const { return categoryBitmask_; }
  void setCategoryBitmask(int bitmask) { categoryBitmask_ = bitmask; }
  [[nodiscard]] int getCollisionBitmask() const { return collisionBitmask_; }
  void setCollisionBitmask(int bitmask) { collisionBitmask_ = bitmask; }
  [[nodiscard]] int getContactTestBitmask() const { return contactTestBitmask_; }
  void setContactTestBitmask(int bitmask) { contactTestBitmask_ = bitmask; }
  [[nodiscard]] int getGroup() const { return group_; }
  void setGroup(int group) { group_ = group; }
  /// Whether this shape and `other` collide under the filter rule above.
  [[nodiscard]] bool collidesWith(const PhysicsShape& other) const;

 protected:
  /// One chipmunk primitive of an outline.
  struct Piece {
    enum class Kind { Circle, Polygon, Segment } kind = Kind::Circle;
    std::vector<Vec2> points;  // circle: centre; polygon: corners; segment: its two ends
    float radius = 0.f;        // circle radius, or the edge border
  };

  PhysicsShape() = default;
  ~PhysicsShape() override;

  /// Checks and takes the parts every kind has. False (one log line) for a bad material.
  bool initShape(Type type, const PhysicsMaterial& material, const Vec2& offset);
  /// The kinds fill these in their init: the outline, the chipmunk pieces, the area and the
  /// moment of a unit mass about the body's centre.
  void setOutline(std::vector<Vec2> points, std::vector<Piece> pieces, float area,
                  float unitMoment);

  /// Builds an edge loop (closed) or chain (open) of segments through `points`.
  bool initEdges(Type type, const Vec2* points, int count, bool closed,
                 const PhysicsMaterial& material, float border, const Vec2& offset);
  /// Builds a convex polygon (the hull of `points`) moved by `offset`.
  bool initPolygon(Type type, const Vec2* points, int count, const PhysicsMaterial& material,
                   const Vec2& offset);

 private:
  friend class PhysicsBody;
  /// Called by PhysicsBody. Creates the chipmunk shapes on `cpBody`.
  void attach(PhysicsBody* body, cpBody* cpBody);
  /// Frees the chipmunk shapes; they must be out of any space.
  void detach();
  void addToSpace(cpSpace* space);
  void removeFromSpace(cpSpace* space);
  void applyMaterial();

  Type type_ = Type::CIRCLE;
  PhysicsBody* body_ = nullptr;  // not retained: the body holds its shapes
  int tag_ = 0;
  PhysicsMaterial material_;
  Vec2 offset_;
  std::vector<Vec2> points_;
  std::vector<Piece> pieces_;
  float area_ = 0.f;
  float unitMoment_ = 0.f;
  int categoryBitmask_ = -1;   // all bits
  int collisionBitmask_ = -1;  // all bits
  int contactTestBitmask_ = 0;
  int group_ = 0;
  std::vector<cpShape*> cpShapes_;  // one per piece while attached to a body
  // What addShape added to the body's mass and moment, taken back on removal.
  float addedMass_ = 0.f;
  float addedMoment_ = 0.f;
};

/// A circle of `radius` around `offset`.
class PhysicsShapeCircle : public PhysicsShape {
 public:
  static PhysicsShapeCircle* create(float radius, const PhysicsMaterial& material = {},
                                    const Vec2& offset = Vec2::ZERO);
  bool init(float radius, const PhysicsMaterial& material, const Vec2& offset);
  [[nodiscard]] float getRadius() const { return radius_; }

 private:
  PhysicsShapeCircle() = default;
  float radius_ = 0.f;
};

/// A convex polygon: the convex hull of the vertices, moved by `offset`. 3 to kMaxVertices vertices
/// with a non-zero area.
class PhysicsShapePolygon : public PhysicsShape {
 public:
  static PhysicsShapePolygon* create(const Vec2* points, int count,
                                     const PhysicsMaterial& material = {},
                                     const Vec2& offset = Vec2::ZERO);
  static PhysicsShapePolygon* create(const std::vector<Vec2>& points,
                                     const PhysicsMaterial& material = {},
                                     const Vec2& offset = Vec2::ZERO);
  bool init(const Vec2* points, int count, const PhysicsMaterial& material, const Vec2& offset);
  [[nodiscard]] Vec2 getPoint(int index) const;

 protected:
  PhysicsShapePolygon() = default;
};

/// A solid box of `size` centred on `offset`.
class PhysicsShapeBox : public PhysicsShapePolygon {
 public:
  static PhysicsShapeBox* create(const Size& size, const PhysicsMaterial& material = {},
                                 const Vec2& offset = Vec2::ZERO);
  bool init(const Size& size, const PhysicsMaterial& material, const Vec2& offset);
  [[nodiscard]] const Size& getSize() const { return size_; }

 private:
  PhysicsShapeBox() = default;
  Size size_;
};

/// One edge from `a` to `b`, `border` points thick.
class PhysicsShapeEdgeSegment : public PhysicsShape {
 public:
  static PhysicsShapeEdgeSegment* create(const Vec2& a, const Vec2& b,
                                         const PhysicsMaterial& material = {}, float border = 1.f);
  bool init(const Vec2& a, const Vec2& b, const PhysicsMaterial& material, float border);
  [[nodiscard]] Vec2 getPointA() const { return getPoints()[0]; }
  [[nodiscard]] Vec2 getPointB() const { return getPoints()[1]; }
  [[nodiscard]] float getBorder() const { return border_; }

 private:
  PhysicsShapeEdgeSegment() = default;
  float border_ = 0.f;
};

/// A hollow box: four edges around a box of `size` centred on `offset`.
class PhysicsShapeEdgeBox : public PhysicsShape {
 public:
  static PhysicsShapeEdgeBox* create(const Size& size, const PhysicsMaterial& material = {},
                                     float border = 1.f, const Vec2& offset = Vec2::ZERO);
  bool init(const Size& size, const PhysicsMaterial& material, float border, const Vec2& offset);
  [[nodiscard]] const Size& getSize() const { return size_; }
  [[nodiscard]] float getBorder() const { return border_; }

 private:
  PhysicsShapeEdgeBox() = default;
  Size size_;
  float border_ = 0.f;
};

/// A closed loop of edges through 2 to kMaxVertices points.
class PhysicsShapeEdgePolygon : public PhysicsShape {
 public:
  static PhysicsShapeEdgePolygon* create(const Vec2* points, int count,
                                         const PhysicsMaterial& material = {}, float border = 1.f);
  bool init(const Vec2* points, int count, const PhysicsMaterial& material, float border);
  [[nodiscard]] float getBorder() const { return border_; }

 private:
  PhysicsShapeEdgePolygon() = default;
  float border_ = 0.f;
};

/// An open chain of edges through 2 to kMaxVertices points.
class PhysicsShapeEdgeChain : public PhysicsShape {
 public:
  static PhysicsShapeEdgeChain* create(const Vec2* points, int count,
                                       const PhysicsMaterial& material = {}, float border = 1.f);
  bool init(const Vec2* points, int count, const PhysicsMaterial& material, float border);
  [[nodiscard]] float getBorder() const { return border_; }

 private:
  PhysicsShapeEdgeChain() = default;
  float border_ = 0.f;
};

}  // namespace engine
