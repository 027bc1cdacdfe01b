// Shapes: outlines and mass data computed once at creation, chipmunk shapes made while attached.
#include "engine/physics/PhysicsShape.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/physics/detail/Chipmunk.h"

namespace engine {

using physics::detail::checkNonNegative;
using physics::detail::checkPoint;
using physics::detail::checkPositive;
using physics::detail::fromCp;
using physics::detail::toCp;

namespace {

// Turns a kind's parameters into an outline, a list of chipmunk pieces, an area and a unit moment,
// all in the body's space with the offset already added. Each create() runs its kind's init, which
// checks the values and ends in setOutline, directly or through initEdges or initPolygon. No
// chipmunk shape exists until attach makes one per piece; addToSpace and removeFromSpace then move
// them in and out of a space, and detach frees them. The pieces survive detach, so a shape can be
// attached again. Material changes are stored and also pushed to the chipmunk shapes that exist at
// the time.
constexpr const char* kOwner = "PhysicsShape";

// The && chain stops at the first bad value, so a material with several of them is reported once.
bool checkMaterial(const PhysicsMaterial& material) {
  return checkNonNegative(kOwner, "density", material.density) &&
         checkNonNegative(kOwner, "restitution", material.restitution) &&
         checkNonNegative(kOwner, "friction", material.friction);
}

/// Vertices as chipmunk vectors; false (one log line) for a null list, a count outside
/// [minimum, kMaxVertices] or a non-finite point.
bool takeVertices(const Vec2* points, int count, int minimum, std::vector<cpVect>& out) {
  if (points == nullptr || count < minimum || count > PhysicsShape::kMaxVertices) {
    // A null list is logged as 0 vertices, whatever count was passed with it.
    log("%s: %d vertices refused: a shape of this kind takes %d to %d", kOwner,
        points == nullptr ? 0 : count, minimum, PhysicsShape::kMaxVertices);
    return false;
  }
  out.clear();
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // A bad point leaves out partly filled, so callers must give up on false and not use it.
    if (!checkPoint(kOwner, "vertex", points[i])) return false;
    out.push_back(toCp(points[i]));
  }
  return true;
}

std::vector<Vec2> toPoints(const std::vector<cpVect>& vertices) {
  std::vector<Vec2> points;
  points.reserve(vertices.size());
  for (const cpVect& v : vertices) points.push_back(fromCp(v));
  return points;
}

}  // namespace

// --- PhysicsShape -------------------------------------------------------------------------------

PhysicsShape::~PhysicsShape() {
  detach();
}

// Stores nothing unless both checks pass. The kinds' later checks come after this, so an init that
// fails further on leaves these fields set on a shape that has no pieces.
bool PhysicsShape::initShape(Type type, const PhysicsMaterial& material, const Vec2& offset) {
  if (!checkMaterial(material) || !checkPoint(kOwner, "offset", offset)) return false;
  type_ = type;
  material_ = material;
  offset_ = offset;
  return true;
}

// Takes the finished geometry by value and moves it in. The points must already include the
// offset, because attach and getCenter use them as they are.
void PhysicsShape::setOutline(std::vector<Vec2> points, std::vector<Piece> pieces, float area,
                              float unitMoment) {
  points_ = std::move(points);
  pieces_ = std::move(pieces);
  area_ = area;
  unitMoment_ = unitMoment;
}

// Joins each point to the next with one segment piece. Four points give three segments when open
// (0-1, 1-2, 2-3) and a fourth (3-0) when closed. Two points are enough even for a closed loop,
// which then has two segments over the same line.
bool PhysicsShape::initEdges(Type type, const Vec2* points, int count, bool closed,
                             const PhysicsMaterial& material, float border, const Vec2& offset) {
  std::vector<cpVect> vertices;
  if (!initShape(type, material, offset) || !checkNonNegative(kOwner, "border", border) ||
      !takeVertices(points, count, 2, vertices)) {
    return false;
  }
  std::vector<Vec2> outline = toPoints(vertices);
  for (Vec2& p : outline) p = p + offset;
  const std::size_t n = outline.size();
  // takeVertices has ensured at least 2 points, so n - 1 cannot wrap below zero.
  const std::size_t segments = closed ? n : n - 1;
  std::vector<Piece> pieces;
  pieces.reserve(segments);
  for (std::size_t i = 0; i < segments; ++i) {
    // The modulo matters just for the last segment of a closed loop: with n = 4 and i = 3 it gives
    // point 0.
    pieces.push_back({Piece::Kind::Segment, {outline[i], outline[(i + 1) % n]}, border});
  }
  // Zero area and unit moment make getMass and getMoment 0 for edges at whatever density.
  setOutline(std::move(outline), std::move(pieces), 0.f, 0.f);
  return true;
}

// Reduces the points to their convex hull, so inner points and dents vanish and getPoints may
// return fewer vertices than were given, in another order. For example, (0,0), (4,0), (4,4), (0,4)
// and (2,2) keep just the four corners, with an area of 16.
bool PhysicsShape::initPolygon(Type type, const Vec2* points, int count,
                               const PhysicsMaterial& material, const Vec2& offset) {
  std::vector<cpVect> vertices;
  if (!initShape(type, material, offset) || !takeVertices(points, count, 3, vertices)) {
    return false;
  }
  // The offset goes in before the moment is computed, because that moment is about the body's
  // centre and grows with the distance from it.
  for (cpVect& v : vertices) v = cpvadd(v, toCp(offset));
  std::vector<cpVect> hull(vertices.size());
  const int hullCount = cpConvexHull(count, vertices.data(), hull.data(), nullptr, 0.0);
  hull.resize(static_cast<std::size_t>(hullCount));
  // Points that coincide or lie on one line leave a hull of fewer than 3 vertices, which counts as
  // zero area and is refused below.
  const double area = hullCount >= 3 ? cpAreaForPoly(hullCount, hull.data(), 0.0) : 0.0;
  if (!(area > 0.0)) {
    // A flat polygon has no centroid or moment; chipmunk would compute them as NaN.
    log("%s: polygon refused: its vertices enclose no area", kOwner);
    return false;
  }
  // Computed for a mass of 1, so that getMoment can scale it by the current mass and a density
  // change needs no new geometry.
  const double unitMoment = cpMomentForPoly(1.0, hullCount, hull.data(), cpvzero, 0.0);
  std::vector<Vec2> outline = toPoints(hull);
  Piece piece{Piece::Kind::Polygon, outline, 0.f};
  setOutline(std::move(outline), {std::move(piece)}, static_cast<float>(area),
             static_cast<float>(unitMoment));
  return true;
}

bool PhysicsShape::setMaterial(const PhysicsMaterial& material) {
  if (!checkMaterial(material)) return false;
  material_ = material;
  // Reaches the chipmunk shapes of an attached shape. With none there it does nothing, and attach
  // applies the stored material later.
  applyMaterial();
  return true;
}

bool PhysicsShape::setDensity(float density) {
  // The single-value setters rebuild the whole material and go through setMaterial, so they share
  // its checks and its update of the chipmunk shapes.
  return setMaterial({density, material_.restitution, material_.friction});
}

bool PhysicsShape::setRestitution(float restitution) {
  return setMaterial({material_.density, restitution, material_.friction});
}

bool PhysicsShape::setFriction(float friction) {
  return setMaterial({material_.density, material_.restitution, friction});
}

Vec2 PhysicsShape::getCenter() const {
  switch (type_) {
    case Type::CIRCLE:
      return offset_;
    case Type::BOX:
    case Type::POLYGON: {
      std::vector<cpVect> vertices;
      vertices.reserve(points_.size());
      for (const Vec2& p : points_) vertices.push_back(toCp(p));
      // The centroid is weighted by area, unlike the average of the corners: extra vertices along
      // one side do not pull it towards that side. It is defined because initPolygon refused
      // outlines without area.
      return fromCp(cpCentroidForPoly(static_cast<int>(vertices.size()), vertices.data()));
    }
    default: {
      // Edge kinds use the plain average of their points, so closely spaced points weigh more. An
      // outline without points gives (0, 0) instead of a division by zero.
      Vec2 sum;
      for (const Vec2& p : points_) sum = sum + p;
      return points_.empty() ? sum : sum / static_cast<float>(points_.size());
    }
  }
}

bool PhysicsShape::collidesWith(const PhysicsShape& other) const {
  // A shared non-zero group decides alone and the masks are not read: two shapes in group 3
  // collide even with masks of 0, and two in group -3 never do. Groups 3 and 5 differ, so the
  // masks decide.
  if (group_ != 0 && group_ == other.group_) return group_ > 0;
  // Both directions must match. Category 1 with mask 2 meets category 2 with mask 1, but if the
  // second mask were 4, then 1 & 4 is 0 and the shapes pass through each other.
  return (categoryBitmask_ & other.collisionBitmask_) != 0 &&
         (other.categoryBitmask_ & collisionBitmask_) != 0;
}

void PhysicsShape::attach(PhysicsBody* body, cpBody* cpBody) {
  // Frees the chipmunk shapes of an earlier attachment first. Otherwise they would stay in
  // cpShapes_ beside the new ones, still tied to the old body.
  detach();
  body_ = body;
  cpShapes_.reserve(pieces_.size());
  std::vector<cpVect> vertices;
  for (const Piece& piece : pieces_) {
    cpShape* shape = nullptr;
    switch (piece.kind) {
      case Piece::Kind::Circle:
        shape = cpCircleShapeNew(cpBody, piece.radius, toCp(piece.points[0]));
        break;
      case Piece::Kind::Polygon:
        vertices.clear();
        for (const Vec2& p : piece.points) vertices.push_back(toCp(p));
        // The raw call takes the vertices as they are, without building a hull, so they must
        // already be convex and counter-clockwise. initPolygon provides that by storing the hull.
        shape = cpPolyShapeNewRaw(cpBody, static_cast<int>(vertices.size()), vertices.data(), 0.0);
        break;
      case Piece::Kind::Segment:
        shape =
            cpSegmentShapeNew(cpBody, toCp(piece.points[0]), toCp(piece.points[1]), piece.radius);
        break;
    }
    // Lets code that is handed a chipmunk shape find its PhysicsShape. Every piece of an edge loop
    // or chain points back to the same one.
    cpShapeSetUserData(shape, this);
    cpShapes_.push_back(shape);
  }
  // Must follow the loop: it sets restitution and friction on the shapes collected there.
  applyMaterial();
}

// Call removeFromSpace first, since a space would keep pointers to the freed shapes. The added
// mass and moment are reset here too, so whoever takes them back off the body must read them
// before this call.
void PhysicsShape::detach() {
  for (cpShape* shape : cpShapes_) cpShapeFree(shape);
  cpShapes_.clear();
  body_ = nullptr;
  addedMass_ = 0.f;
  addedMoment_ = 0.f;
}

void PhysicsShape::addToSpace(cpSpace* space) {
  for (cpShape* shape : cpShapes_) cpSpaceAddShape(space, shape);
}

void PhysicsShape::removeFromSpace(cpSpace* space) {
  for (cpShape* shape : cpShapes_) {
    // Skips shapes that are not in this space, so the call is harmless for a shape that was never
    // added or is already out.
    if (cpShapeGetSpace(shape) == space) cpSpaceRemoveShape(space, shape);
  }
}

// Density is not passed on: chipmunk gets no mass from these shapes, and the body's share is kept
// in addedMass_ and addedMoment_.
void PhysicsShape::applyMaterial() {
  for (cpShape* shape : cpShapes_) {
    cpShapeSetElasticity(shape, material_.restitution);
    cpShapeSetFriction(shape, material_.friction);
  }
}

// --- kinds --------------------------------------------------------------------------------------

PhysicsShapeCircle* PhysicsShapeCircle::create(float radius, const PhysicsMaterial& material,
                                               const Vec2& offset) {
  auto* shape = new PhysicsShapeCircle();
  return autoreleaseIfInitialised(shape, shape->init(radius, material, offset));
}

bool PhysicsShapeCircle::init(float radius, const PhysicsMaterial& material, const Vec2& offset) {
  // A radius of 0 is accepted and gives a circle without area or mass.
  if (!initShape(Type::CIRCLE, material, offset) || !checkNonNegative(kOwner, "radius", radius)) {
    return false;
  }
  radius_ = radius;
  const double area = cpAreaForCircle(0.0, radius);
  // The unit moment is half the squared radius plus the squared distance of the offset: radius 10
  // at (3, 4) gives 50 + 25 = 75.
  const double unitMoment = cpMomentForCircle(1.0, 0.0, radius, toCp(offset));
  setOutline({offset}, {Piece{Piece::Kind::Circle, {offset}, radius}}, static_cast<float>(area),
             static_cast<float>(unitMoment));
  return true;
}

PhysicsShapePolygon* PhysicsShapePolygon::create(const Vec2* points, int count,
                                                 const PhysicsMaterial& material,
                                                 const Vec2& offset) {
  auto* shape = new PhysicsShapePolygon();
  return autoreleaseIfInitialised(shape, shape->init(points, count, material, offset));
}

PhysicsShapePolygon* PhysicsShapePolygon::create(const std::vector<Vec2>& points,
                                                 const PhysicsMaterial& material,
                                                 const Vec2& offset) {
  return create(points.data(), static_cast<int>(points.size()), material, offset);
}

bool PhysicsShapePolygon::init(const Vec2* points, int count, const PhysicsMaterial& material,
                               const Vec2& offset) {
  return initPolygon(Type::POLYGON, points, count, material, offset);
}

Vec2 PhysicsShapePolygon::getPoint(int index) const {
  const auto& points = getPoints();
  // An index outside the outline, negative ones included, gives (0, 0), which can also be a real
  // vertex. The index counts the hull's vertices, not the points passed to create.
  return index >= 0 && index < static_cast<int>(points.size())
             ? points[static_cast<std::size_t>(index)]
             : Vec2::ZERO;
}

PhysicsShapeBox* PhysicsShapeBox::create(const Size& size, const PhysicsMaterial& material,
                                         const Vec2& offset) {
  auto* shape = new PhysicsShapeBox();
  return autoreleaseIfInitialised(shape, shape->init(size, material, offset));
}

bool PhysicsShapeBox::init(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
  // Negative sizes must be stopped here: the corners of a -4 x -2 box are those of a 4 x 2 one in
  // another order, so the hull would accept them and size_ would keep the negative values.
  if (!checkPositive(kOwner, "box width", size.width) ||
      !checkPositive(kOwner, "box height", size.height)) {
    return false;
  }
  const float w = size.width / 2.f;
  const float h = size.height / 2.f;
  const Vec2 corners[] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
  if (!initPolygon(Type::BOX, corners, 4, material, offset)) return false;
  size_ = size;
  return true;
}

PhysicsShapeEdgeSegment* PhysicsShapeEdgeSegment::create(const Vec2& a, const Vec2& b,
                                                         const PhysicsMaterial& material,
                                                         float border) {
  auto* shape = new PhysicsShapeEdgeSegment();
  return autoreleaseIfInitialised(shape, shape->init(a, b, material, border));
}

bool PhysicsShapeEdgeSegment::init(const Vec2& a, const Vec2& b, const PhysicsMaterial& material,
                                   float border) {
  const Vec2 ends[] = {a, b};
  if (!initEdges(Type::EDGESEGMENT, ends, 2, false, material, border, Vec2::ZERO)) return false;
  border_ = border;
  return true;
}

PhysicsShapeEdgeBox* PhysicsShapeEdgeBox::create(const Size& size, const PhysicsMaterial& material,
                                                 float border, const Vec2& offset) {
  auto* shape = new PhysicsShapeEdgeBox();
  return autoreleaseIfInitialised(shape, shape->init(size, material, border, offset));
}

bool PhysicsShapeEdgeBox::init(const Size& size, const PhysicsMaterial& material, float border,
                               const Vec2& offset) {
  // Zero is allowed, unlike for the solid box, because edges need no area. A width of 0 collapses
  // the loop onto a vertical line.
  if (!checkNonNegative(kOwner, "box width", size.width) ||
      !checkNonNegative(kOwner, "box height", size.height)) {
    return false;
  }
  const float w = size.width / 2.f;
  const float h = size.height / 2.f;
  const Vec2 corners[] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
  if (!initEdges(Type::EDGEBOX, corners, 4, true, material, border, offset)) return false;
  size_ = size;
  border_ = border;
  return true;
}

PhysicsShapeEdgePolygon* PhysicsShapeEdgePolygon::create(const Vec2* points, int count,
                                                         const PhysicsMaterial& material,
                                                         float border) {
  auto* shape = new PhysicsShapeEdgePolygon();
  return autoreleaseIfInitialised(shape, shape->init(points, count, material, border));
}

bool PhysicsShapeEdgePolygon::init(const Vec2* points, int count, const PhysicsMaterial& material,
                                   float border) {
  // Closed, so the last point is joined back to the first. The points are used as given, with no
  // hull, so dents stay.
  if (!initEdges(Type::EDGEPOLYGON, points, count, true, material, border, Vec2::ZERO)) {
    return false;
  }
  border_ = border;
  return true;
}

PhysicsShapeEdgeChain* PhysicsShapeEdgeChain::create(const Vec2* points, int count,
                                                     const PhysicsMaterial& material,
                                                     float border) {
  auto* shape = new PhysicsShapeEdgeChain();
  return autoreleaseIfInitialised(shape, shape->init(points, count, material, border));
}

bool PhysicsShapeEdgeChain::init(const Vec2* points, int count, const PhysicsMaterial& material,
                                 float border) {
  // Open: the last point is not joined to the first, and n points give n - 1 segments.
  if (!initEdges(Type::EDGECHAIN, points, count, false, material, border, Vec2::ZERO)) {
    return false;
  }
  border_ = border;
  return true;
}

}  // namespace engine
