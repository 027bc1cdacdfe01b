// Internal to the layout runtime: the builders of the physics elements of layout files (bodies,
// their shapes, joints between bodies found by tag) and the physics side of the "Scene" element.
// The reader's element table maps the element names to these builders. Engine thread only.
#pragma once

namespace engine {
class Ref;
class Scene;
}  // namespace engine

namespace tinyxml2 {
class XMLAttribute;
class XMLElement;
}  // namespace tinyxml2

namespace zvk {

class ZVKReader;

namespace elements {

/// "PhysicsBody": a body for the parent node, configured by the element's attributes in file
/// order, then (when dynamic) given its initial velocity and force, then its position offset.
/// It becomes the parent node's body and joins the physics world of the nearest scene above the
/// parent node that has one (none: no world). A "tag" greater than 0 enters it into the reader's
/// tag table, unless it has no node (no parent, or a parent that is not a node): such a body is
/// built with its shapes and attached to nothing. Yields the body, so that the shapes inside the
/// element find it.
engine::Ref* buildPhysicsBody(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);

/// Shapes of the parent body (any other parent: nothing). Each reads "density", "restitution",
/// "friction" and "tag"; a tag greater than 0 enters the shape into the tag table. Only a circle
/// adds its mass and moment to the body. Circle and box yield nothing; the others yield the last
/// shape they built. Shapes with "Vertex" children take at most PhysicsShape::kMaxVertices of them
/// (the rest are dropped with one log line). A shape the physics refuses (bad sizes, too few
/// vertices) is not added; the physics logs why.
engine::Ref* buildCircleShape(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildBoxShape(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildPolygonShape(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
/// One segment from ("fromX", "fromY") to ("toX", "toY"), or, with two or more "Vertex" children,
/// one per pair of consecutive vertices, each carrying the tag and entered under tag, tag + 1, ...
engine::Ref* buildEdgeSegmentShape(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildEdgeBoxShape(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildEdgePolygonShape(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildEdgeChainShape(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);

/// Joints between the bodies entered under "tagA" and "tagB": a body is taken itself, a node
/// gives its body, a shape gives the body it belongs to; anything else, or nothing under the tag,
/// gives no joint. The joint joins body A's world; when body A is in no world, or body B is not in
/// the same one, there is no joint. A "tag" greater than 0 enters the joint into the tag table.
/// Yields the joint (null for none; nothing is logged for bodies not found).
engine::Ref* buildJointDistance(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildJointFixed(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildJointGear(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildJointGroove(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildJointLimit(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildJointMotor(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildJointPin(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildJointRatchet(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildJointRotaryLimit(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildJointRotarySpring(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildJointSpring(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);

/// The scene of a "Scene" element, autoreleased and never null: a physics scene when
/// "physicsWorld" is true, else a plain one.
engine::Scene* createLayoutScene(const tinyxml2::XMLElement& element);
/// Takes the scene's "physicsDebug" attribute: returns false for any other attribute. "None",
/// "Shape", "Joint", "Contact" and "All" set the world's debug drawing; other values, and a scene
/// without a world, change nothing.
bool applyPhysicsDebug(engine::Scene* scene, const tinyxml2::XMLAttribute& attribute);

}  // namespace elements
}  // namespace zvk
