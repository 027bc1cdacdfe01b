// Physics elements of layout files: bodies on nodes, their shapes, joints found by tag, and the
// physics world of a scene.
#include "zvk/detail/PhysicsElements.h"

#include <tinyxml2.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "zvk/ZVKReader.h"
#include "zvk/detail/ElementBuilders.h"

namespace zvk::elements {
namespace {

using engine::PhysicsBody;
using engine::PhysicsJoint;
using engine::PhysicsShape;
using engine::Vec2;
using tinyxml2::XMLAttribute;
using tinyxml2::XMLElement;

// --- bodies ---------------------------------------------------------------------------------

// What a body element applies after all its attributes.
struct BodyElement {
  // Must be set before any attribute is applied: the table's functions use it without a null
  // check.
  PhysicsBody* body = nullptr;
  // Remembered apart from the body because the reader entry is made only after the body is
  // attached; 0 means no entry.
  int tag = 0;
  // Collected from two attributes, because the setter wants both components in one call.
  Vec2 positionOffset;
  // Velocity and force wait until the attributes are done, since "dynamic" may come after them in
  // the file and decides whether they are used.
  Vec2 velocity;
  Vec2 force;
};

using BodyAttribute = void (*)(BodyElement&, const XMLAttribute&);

// The table is constexpr, so `apply` is a plain function pointer and its lambdas cannot capture.
// Whatever must outlast one attribute goes into BodyElement.
struct BodyAttributeEntry {
  const char* name;
  BodyAttribute apply;
};

// The attributes of "PhysicsBody"; any other name is ignored. "enable" is kept on the body,
// where it does not take the body out of the simulation.
constexpr BodyAttributeEntry kBodyAttributes[] = {
    {"dynamic", [](BodyElement& e, const XMLAttribute& a) { e.body->setDynamic(boolValue(a)); }},
    {"enable", [](BodyElement& e, const XMLAttribute& a) { e.body->setEnabled(boolValue(a)); }},
    {"rotationEnable",
     [](BodyElement& e, const XMLAttribute& a) { e.body->setRotationEnable(boolValue(a)); }},
    {"rest", [](BodyElement& e, const XMLAttribute& a) { e.body->setResting(boolValue(a)); }},
    {"tag",
     [](BodyElement& e, const XMLAttribute& a) {
       // A tag of zero or less is still set on the body, but buildPhysicsBody enters only positive
       // tags with the reader.
       e.tag = intValue(a);
       e.body->setTag(e.tag);
     }},
    {"angularDamping",
     [](BodyElement& e, const XMLAttribute& a) { e.body->setAngularDamping(floatValue(a)); }},
    {"linearDamping",
     [](BodyElement& e, const XMLAttribute& a) { e.body->setLinearDamping(floatValue(a)); }},
    {"moment", [](BodyElement& e, const XMLAttribute& a) { e.body->setMoment(floatValue(a)); }},
    {"positionOffsetX",
     [](BodyElement& e, const XMLAttribute& a) { e.positionOffset.x = floatValue(a); }},
    {"positionOffsetY",
     [](BodyElement& e, const XMLAttribute& a) { e.positionOffset.y = floatValue(a); }},
    {"group", [](BodyElement& e, const XMLAttribute& a) { e.body->setGroup(intValue(a)); }},
    {"collisionBitmask",
     [](BodyElement& e, const XMLAttribute& a) { e.body->setCollisionBitmask(intValue(a)); }},
    {"contactTestBitmask",
     [](BodyElement& e, const XMLAttribute& a) { e.body->setContactTestBitmask(intValue(a)); }},
    {"categoryBitmask",
     [](BodyElement& e, const XMLAttribute& a) { e.body->setCategoryBitmask(intValue(a)); }},
    {"velocityLimit",
     [](BodyElement& e, const XMLAttribute& a) { e.body->setVelocityLimit(floatValue(a)); }},
    {"angularVelocityLimit",
     [](BodyElement& e, const XMLAttribute& a) { e.body->setAngularVelocityLimit(floatValue(a)); }},
    {"angularVelocity",
     [](BodyElement& e, const XMLAttribute& a) { e.body->setAngularVelocity(floatValue(a)); }},
    {"velocityX", [](BodyElement& e, const XMLAttribute& a) { e.velocity.x = floatValue(a); }},
    {"velocityY", [](BodyElement& e, const XMLAttribute& a) { e.velocity.y = floatValue(a); }},
    {"forceX", [](BodyElement& e, const XMLAttribute& a) { e.force.x = floatValue(a); }},
    {"forceY", [](BodyElement& e, const XMLAttribute& a) { e.force.y = floatValue(a); }},
    {"rotationOffset",
     [](BodyElement& e, const XMLAttribute& a) { e.body->setRotationOffset(floatValue(a)); }},
};

// Runs once per attribute in file order, so setters that act directly on the body are called in
// the order the layout lists them.
void applyBodyAttribute(BodyElement& element, const XMLAttribute& attribute) {
  for (const BodyAttributeEntry& entry : kBodyAttributes) {
    if (named(attribute, entry.name)) {
      entry.apply(element, attribute);
      return;
    }
  }
}

// The world of the nearest scene above `node` (the node itself not included) that has one.
engine::PhysicsWorld* worldAbove(const engine::Node* node) {
  // A scene without a world does not end the search; the walk goes on to its parents.
  for (engine::Node* n = node->getParent(); n != nullptr; n = n->getParent()) {
    auto* scene = dynamic_cast<engine::PhysicsScene*>(n);
    if (scene != nullptr && scene->getPhysicsWorld() != nullptr) return scene->getPhysicsWorld();
  }
  // Reached when the node is not yet below a scene with physics; buildPhysicsBody then leaves out
  // the addBody call.
  return nullptr;
}

// --- shapes ---------------------------------------------------------------------------------

PhysicsBody* parentBody(engine::Ref* parent) {
  // A null parent also gives null, because dynamic_cast of a null pointer is null. Shape elements
  // rely on this to yield nothing outside a body.
  return dynamic_cast<PhysicsBody*>(parent);
}

// The braces fill the material by position: density, restitution, friction. Swapping two of them
// would still compile, as all three are floats.
engine::PhysicsMaterial materialOf(const XMLElement& element) {
  return {floatAttribute(element, "density"), floatAttribute(element, "restitution"),
          floatAttribute(element, "friction")};
}

// Takes the attribute names as parameters because offsets, vertices, segment ends, anchors and
// groove ends all spell their coordinates differently.
Vec2 pointOf(const XMLElement& element, const char* x, const char* y) {
  return {floatAttribute(element, x), floatAttribute(element, y)};
}

Vec2 offsetOf(const XMLElement& element) {
  return pointOf(element, "offsetX", "offsetY");
}

// An edge shape without a "border" attribute gets a border of 1.
float borderOf(const XMLElement& element) {
  return floatAttribute(element, "border", 1.f);
}

// The "Vertex" children of a shape element in document order, at most as many as a shape holds.
std::vector<Vec2> verticesOf(const XMLElement& element) {
  // Child elements with other names are passed over and count neither as kept nor as dropped.
  std::vector<Vec2> vertices;
  long dropped = 0;
  for (const XMLElement* v = element.FirstChildElement("Vertex"); v != nullptr;
       v = v->NextSiblingElement("Vertex")) {
    // The limit is an int, so it is cast to compare with the unsigned size without mixing signs.
    if (vertices.size() < static_cast<std::size_t>(PhysicsShape::kMaxVertices)) {
      vertices.push_back(pointOf(*v, "x", "y"));
    } else {
      // The loop keeps counting past the limit so that one log line can give the total: three
      // vertices too many are reported as 3 ignored, not as three messages.
      ++dropped;
    }
  }
  if (dropped > 0) {
    engine::log("ZVKReader: %s holds at most %d vertices; %ld ignored", element.Name(),
                PhysicsShape::kMaxVertices, dropped);
  }
  return vertices;
}

// Adds a built shape (null: the physics refused it and logged why) to `body` and enters it
// under `tag` when the tag is greater than 0.
PhysicsShape* addShape(ZVKReader& reader, PhysicsBody& body, PhysicsShape* shape, int tag,
                       bool addMassAndMoment) {
  // The null test comes first, so a refused shape never reaches the body. If the body itself turns
  // the shape down, no tag is entered either, which keeps unattached shapes out of the reader's
  // entries.
  if (shape == nullptr || body.addShape(shape, addMassAndMoment) == nullptr) return nullptr;
  if (tag > 0) {
    shape->setTag(tag);
    reader.enterTag(tag, shape);
  }
  return shape;
}

// Builds the shape `make(element, material)` on the parent body. `yields` says whether the element
// yields the shape (its children are then built under it) or nothing.
template <typename Make>
engine::Ref* buildShape(ZVKReader& reader, engine::Ref* parent, const XMLElement& element,
                        bool addMassAndMoment, bool yields, Make make) {
  // Checked before `make` runs, so under a parent that is no body no shape is created and no
  // vertex is read.
  PhysicsBody* body = parentBody(parent);
  if (body == nullptr) return nullptr;
  PhysicsShape* shape = addShape(reader, *body, make(materialOf(element)),
                                 intAttribute(element, "tag"), addMassAndMoment);
  // With `yields` false the shape has still been added and tagged, so a null result does not by
  // itself mean failure.
  return yields ? shape : nullptr;
}

// An edge loop or chain (`EdgeShape`) through the element's vertices.
template <typename EdgeShape>
engine::Ref* buildEdgesThroughVertices(ZVKReader& reader, engine::Ref* parent,
                                       const XMLElement& element) {
  // The two flags mean that the edges add no mass or moment to the body and that the shape is
  // yielded.
  return buildShape(reader, parent, element, false, true,
                    [&](const engine::PhysicsMaterial& material) -> PhysicsShape* {
                      // The vector lives only until the lambda returns, so the pointer passed to
                      // create is valid just for that call. No minimum is checked here: without
                      // "Vertex" children the count passed is 0.
                      const std::vector<Vec2> vertices = verticesOf(element);
                      return EdgeShape::create(vertices.data(), static_cast<int>(vertices.size()),
                                               material, borderOf(element));
                    });
}

// --- joints ---------------------------------------------------------------------------------

// The body an end of a joint names: a body itself, a node's body, or the body of a shape.
PhysicsBody* bodyNamedBy(engine::Ref* object) {
  // A null object fails all three casts and ends in null, so a tag that leads to no object needs
  // no separate test in buildJoint.
  if (auto* body = dynamic_cast<PhysicsBody*>(object)) return body;
  if (auto* node = dynamic_cast<engine::Node*>(object)) return node->getPhysicsBody();
  if (auto* shape = dynamic_cast<PhysicsShape*>(object)) return shape->getBody();
  return nullptr;
}

using JointMaker = PhysicsJoint* (*)(PhysicsBody* a, PhysicsBody* b, const XMLElement& element);

// Common path of the joint elements: find both bodies, check their world, let `make` construct the
// joint, add it to the world, then enter its tag. Any step that fails yields null, and the steps
// after it are skipped.
engine::Ref* buildJoint(ZVKReader& reader, const XMLElement& element, JointMaker make) {
  // The lookup happens at once, so both ends must have been entered under their tags before the
  // joint element is built.
  PhysicsBody* a = bodyNamedBy(reader.getRefByTag(intAttribute(element, "tagA")));
  PhysicsBody* b = bodyNamedBy(reader.getRefByTag(intAttribute(element, "tagB")));
  if (a == nullptr || b == nullptr) return nullptr;
  // A joint acts within one world; asking the world for one across worlds would only be refused.
  engine::PhysicsWorld* world = a->getWorld();
  // Bodies in no world are refused too. This also guarantees that `world` can be used below
  // without another check.
  if (world == nullptr || b->getWorld() != world) return nullptr;
  PhysicsJoint* joint = make(a, b, element);
  // The tag is handled only after the world has accepted the joint, so a refused joint cannot be
  // found by tag.
  if (joint == nullptr || !world->addJoint(joint)) return nullptr;
  const int tag = intAttribute(element, "tag");
  if (tag > 0) {
    joint->setTag(tag);
    reader.enterTag(tag, joint);
  }
  return joint;
}

// anchorA and anchorB serve joints with a point for each body; `anchor` below serves those that
// take a single point.
Vec2 anchorA(const XMLElement& e) {
  return pointOf(e, "anchorPointXA", "anchorPointYA");
}
Vec2 anchorB(const XMLElement& e) {
  return pointOf(e, "anchorPointXB", "anchorPointYB");
}
Vec2 anchor(const XMLElement& e) {
  return pointOf(e, "anchorPointX", "anchorPointY");
}
// Short form for the joint and shape builders; unlike `integer`, it keeps the fraction of a value.
float real(const XMLElement& e, const char* name) {
  return floatAttribute(e, name);
}
// Reads the attribute as an integer and only then widens it to float. It is used for the distance
// of a distance joint and for the "min" and "max" of a limit joint.
float integer(const XMLElement& e, const char* name) {
  return static_cast<float>(intAttribute(e, name));
}

}  // namespace

// --- bodies -----------------------------------------------------------------------------------

engine::Ref* buildPhysicsBody(ZVKReader& reader, engine::Ref* parent, const XMLElement& element) {
  BodyElement body;
  body.body = PhysicsBody::create();
  if (body.body == nullptr) return nullptr;
  // Attributes are applied while the body belongs to no node or world, so both receive it already
  // configured.
  for (const XMLAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
    applyBodyAttribute(body, *a);
  }
  // A zero velocity or force would change nothing but wake a body that asked to start resting.
  if (body.body->isDynamic()) {
    // The comparison sees the combined vector, so velocityX="0" with velocityY="3" still calls
    // setVelocity, with (0, 3).
    if (body.velocity != Vec2::ZERO) body.body->setVelocity(body.velocity);
    if (body.force != Vec2::ZERO) body.body->applyForce(body.force);
  }
  // Called even when neither offset attribute is present, and before the body is given to the
  // node.
  body.body->setPositionOffset(body.positionOffset);

  // A null parent takes the early return as well. In that case the tag has been set on the body
  // but is not entered with the reader.
  auto* node = dynamic_cast<engine::Node*>(parent);
  if (node == nullptr) return body.body;  // built with its shapes, attached to nothing
  node->setPhysicsBody(body.body);
  // Adds the body at once only if the node already hangs below a scene with a world. The search
  // starts at the node's parent, so a body placed directly on a scene does not find that scene's
  // own world.
  if (engine::PhysicsWorld* world = worldAbove(node)) world->addBody(body.body);
  // Entered once the body is on its node, so that joint elements built later can name it through
  // "tagA" or "tagB".
  if (body.tag > 0) reader.enterTag(body.tag, body.body);
  // The body is yielded so that shape elements below this one receive it as their parent, which
  // parentBody requires.
  return body.body;
}

// --- shapes -----------------------------------------------------------------------------------

engine::Ref* buildCircleShape(ZVKReader& reader, engine::Ref* parent, const XMLElement& element) {
  // The only shape here that adds its mass and moment to the body. It is not yielded, so the
  // caller gets null even after success.
  return buildShape(reader, parent, element, true, false,
                    [&](const engine::PhysicsMaterial& material) -> PhysicsShape* {
                      return engine::PhysicsShapeCircle::create(real(element, "radius"), material,
                                                                offsetOf(element));
                    });
}

engine::Ref* buildBoxShape(ZVKReader& reader, engine::Ref* parent, const XMLElement& element) {
  // Neither adds mass and moment nor yields the shape; the box is still on the body and can be
  // found by its tag.
  return buildShape(reader, parent, element, false, false,
                    [&](const engine::PhysicsMaterial& material) -> PhysicsShape* {
                      const engine::Size size(real(element, "width"), real(element, "height"));
                      return engine::PhysicsShapeBox::create(size, material, offsetOf(element));
                    });
}

engine::Ref* buildPolygonShape(ZVKReader& reader, engine::Ref* parent, const XMLElement& element) {
  // Yields the shape, unlike the circle and the box, but adds no mass or moment.
  return buildShape(reader, parent, element, false, true,
                    [&](const engine::PhysicsMaterial& material) -> PhysicsShape* {
                      // The vertices are already cut to the shape limit by verticesOf. Too few of
                      // them are not caught here; the create call receives whatever is left.
                      return engine::PhysicsShapePolygon::create(verticesOf(element), material,
                                                                 offsetOf(element));
                    });
}

engine::Ref* buildEdgeBoxShape(ZVKReader& reader, engine::Ref* parent, const XMLElement& element) {
  // Takes a border in place of an offset, so "offsetX" and "offsetY" are not read for this shape.
  return buildShape(reader, parent, element, false, true,
                    [&](const engine::PhysicsMaterial& material) -> PhysicsShape* {
                      const engine::Size size(real(element, "width"), real(element, "height"));
                      return engine::PhysicsShapeEdgeBox::create(size, material, borderOf(element));
                    });
}

engine::Ref* buildEdgePolygonShape(ZVKReader& reader, engine::Ref* parent,
                                   const XMLElement& element) {
  // The edge polygon and the edge chain share everything but the class whose create is called,
  // which the template argument selects.
  return buildEdgesThroughVertices<engine::PhysicsShapeEdgePolygon>(reader, parent, element);
}

engine::Ref* buildEdgeChainShape(ZVKReader& reader, engine::Ref* parent,
                                 const XMLElement& element) {
  return buildEdgesThroughVertices<engine::PhysicsShapeEdgeChain>(reader, parent, element);
}

engine::Ref* buildEdgeSegmentShape(ZVKReader& reader, engine::Ref* parent,
                                   const XMLElement& element) {
  // Does not go through buildShape, because one element may add several segments while that helper
  // adds exactly one shape.
  PhysicsBody* body = parentBody(parent);
  if (body == nullptr) return nullptr;
  // Material, border and tag are read once and shared by all segments of the element.
  const engine::PhysicsMaterial material = materialOf(element);
  const float border = borderOf(element);
  const int tag = intAttribute(element, "tag");
  const std::vector<Vec2> vertices = verticesOf(element);
  // No vertices, or a single one, cannot form a segment. The ends then come from the "from" and
  // "to" attributes, and a lone vertex is disregarded.
  if (vertices.size() < 2) {
    return addShape(
        reader, *body,
        engine::PhysicsShapeEdgeSegment::create(pointOf(element, "fromX", "fromY"),
                                                pointOf(element, "toX", "toY"), material, border),
        tag, false);
  }
  // Stays null if every segment is refused, so the element then yields nothing.
  PhysicsShape* last = nullptr;
  // Joins neighbouring vertices: 4 vertices give 3 segments, and the last is not linked back to
  // the first. Writing i + 1 on the left avoids subtracting from an unsigned size.
  for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
    PhysicsShape* segment =
        engine::PhysicsShapeEdgeSegment::create(vertices[i], vertices[i + 1], material, border);
    // A refused segment is skipped without ending the run. The index still advances, so the
    // entries of later segments do not shift.
    if (segment == nullptr || body->addShape(segment, false) == nullptr) continue;
    last = segment;
    if (tag <= 0) continue;
    // Each segment carries the element's tag itself, while the reader entries count up. With tag
    // 10 and 4 vertices, the segments all have tag 10 but are entered under 10, 11 and 12.
    segment->setTag(tag);
    // Tags past the largest integer have no entry to go under.
    const std::int64_t entry = static_cast<std::int64_t>(tag) + static_cast<std::int64_t>(i);
    // The sum is made in 64 bits so that it cannot overflow. With the tag at INT_MAX, segment 0 is
    // entered and segment 1 is not, though it stays on the body.
    if (entry <= INT_MAX) reader.enterTag(static_cast<int>(entry), segment);
  }
  // Several segments may have been added, but only the last accepted one is yielded; the earlier
  // ones are reached through their reader entries.
  return last;
}

// --- joints -----------------------------------------------------------------------------------

engine::Ref* buildJointDistance(ZVKReader& reader, engine::Ref*, const XMLElement& element) {
  // The parent is ignored here and in the other joint builders, since the ends are found by tag; a
  // joint element may therefore stand under any parent.
  return buildJoint(reader, element, [](PhysicsBody* a, PhysicsBody* b, const XMLElement& e) {
    auto* joint = engine::PhysicsJointDistance::construct(a, b, anchorA(e), anchorB(e));
    // The distance is no argument of construct, so it is set afterwards, still before buildJoint
    // adds the joint to the world.
    if (joint != nullptr) joint->setDistance(integer(e, "distance"));
    // Makes the lambda return the base pointer, as JointMaker requires; the conversion to a
    // function pointer would fail with the derived type.
    return static_cast<PhysicsJoint*>(joint);
  });
}

engine::Ref* buildJointFixed(ZVKReader& reader, engine::Ref*, const XMLElement& element) {
  // One anchor point serves both bodies, read from "anchorPointX" and "anchorPointY" without an A
  // or B ending.
  return buildJoint(reader, element, [](PhysicsBody* a, PhysicsBody* b, const XMLElement& e) {
    return static_cast<PhysicsJoint*>(engine::PhysicsJointFixed::construct(a, b, anchor(e)));
  });
}

engine::Ref* buildJointGear(ZVKReader& reader, engine::Ref*, const XMLElement& element) {
  return buildJoint(reader, element, [](PhysicsBody* a, PhysicsBody* b, const XMLElement& e) {
    return static_cast<PhysicsJoint*>(
        engine::PhysicsJointGear::construct(a, b, real(e, "phase"), real(e, "ratio")));
  });
}

engine::Ref* buildJointGroove(ZVKReader& reader, engine::Ref*, const XMLElement& element) {
  // In the groove attributes A and B mark the two points of the groove, passed in that order,
  // rather than the two bodies.
  return buildJoint(reader, element, [](PhysicsBody* a, PhysicsBody* b, const XMLElement& e) {
    return static_cast<PhysicsJoint*>(engine::PhysicsJointGroove::construct(
        a, b, pointOf(e, "grooveXA", "grooveYA"), pointOf(e, "grooveXB", "grooveYB"), anchor(e)));
  });
}

engine::Ref* buildJointLimit(ZVKReader& reader, engine::Ref*, const XMLElement& element) {
  // The limits go through `integer`, so they are whole numbers here, unlike those of the rotary
  // limit joint.
  return buildJoint(reader, element, [](PhysicsBody* a, PhysicsBody* b, const XMLElement& e) {
    return static_cast<PhysicsJoint*>(engine::PhysicsJointLimit::construct(
        a, b, anchorA(e), anchorB(e), integer(e, "min"), integer(e, "max")));
  });
}

engine::Ref* buildJointMotor(ZVKReader& reader, engine::Ref*, const XMLElement& element) {
  return buildJoint(reader, element, [](PhysicsBody* a, PhysicsBody* b, const XMLElement& e) {
    return static_cast<PhysicsJoint*>(engine::PhysicsJointMotor::construct(a, b, real(e, "rate")));
  });
}

engine::Ref* buildJointPin(ZVKReader& reader, engine::Ref*, const XMLElement& element) {
  return buildJoint(reader, element, [](PhysicsBody* a, PhysicsBody* b, const XMLElement& e) {
    return static_cast<PhysicsJoint*>(engine::PhysicsJointPin::construct(a, b, anchor(e)));
  });
}

engine::Ref* buildJointRatchet(ZVKReader& reader, engine::Ref*, const XMLElement& element) {
  return buildJoint(reader, element, [](PhysicsBody* a, PhysicsBody* b, const XMLElement& e) {
    return static_cast<PhysicsJoint*>(
        engine::PhysicsJointRatchet::construct(a, b, real(e, "phase"), real(e, "ratchet")));
  });
}

engine::Ref* buildJointRotaryLimit(ZVKReader& reader, engine::Ref*, const XMLElement& element) {
  // "min" and "max" are read as real numbers, so fractions are kept.
  return buildJoint(reader, element, [](PhysicsBody* a, PhysicsBody* b, const XMLElement& e) {
    return static_cast<PhysicsJoint*>(
        engine::PhysicsJointRotaryLimit::construct(a, b, real(e, "min"), real(e, "max")));
  });
}

engine::Ref* buildJointRotarySpring(ZVKReader& reader, engine::Ref*, const XMLElement& element) {
  return buildJoint(reader, element, [](PhysicsBody* a, PhysicsBody* b, const XMLElement& e) {
    return static_cast<PhysicsJoint*>(engine::PhysicsJointRotarySpring::construct(
        a, b, real(e, "stiffness"), real(e, "damping")));
  });
}

engine::Ref* buildJointSpring(ZVKReader& reader, engine::Ref*, const XMLElement& element) {
  return buildJoint(reader, element, [](PhysicsBody* a, PhysicsBody* b, const XMLElement& e) {
    return static_cast<PhysicsJoint*>(engine::PhysicsJointSpring::construct(
        a, b, anchorA(e), anchorB(e), real(e, "stiffness"), real(e, "damping")));
  });
}

// --- scenes -----------------------------------------------------------------------------------

engine::Scene* createLayoutScene(const XMLElement& element) {
  // The kind of scene is fixed at creation. applyPhysicsDebug and worldAbove both look for a
  // PhysicsScene, so a plain scene offers them no world.
  if (boolAttribute(element, "physicsWorld")) return engine::PhysicsScene::createWithPhysics();
  return engine::Scene::create();
}

// The result says whether the attribute was recognised, not whether a mask was set; only other
// names are left to the caller.
bool applyPhysicsDebug(engine::Scene* scene, const XMLAttribute& attribute) {
  if (!named(attribute, "physicsDebug")) return false;
  struct DebugDraw {
    const char* name;
    int mask;
  };
  static constexpr DebugDraw kDebugDraws[] = {
      {"None", engine::PhysicsWorld::DEBUGDRAW_NONE},
      {"Shape", engine::PhysicsWorld::DEBUGDRAW_SHAPE},
      {"Joint", engine::PhysicsWorld::DEBUGDRAW_JOINT},
      {"Contact", engine::PhysicsWorld::DEBUGDRAW_CONTACT},
      {"All", engine::PhysicsWorld::DEBUGDRAW_ALL},
  };
  auto* physicsScene = dynamic_cast<engine::PhysicsScene*>(scene);
  // On a scene without a world the attribute has no effect but still counts as handled.
  if (physicsScene == nullptr || physicsScene->getPhysicsWorld() == nullptr) return true;
  for (const DebugDraw& draw : kDebugDraws) {
    // The match is exact and case-sensitive. Other text, such as "shape", leaves the world's
    // current mask alone.
    if (std::strcmp(attribute.Value(), draw.name) == 0) {
      physicsScene->getPhysicsWorld()->setDebugDrawMask(draw.mask);
      break;
    }
  }
  return true;
}

}  // namespace zvk::elements
