// Plain nodes, layers, menus, parallax nodes and scenes of layout files.
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/menu/Menu.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/nodes/ParallaxNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "zvk/LayoutValues.h"
#include "zvk/detail/ElementBuilders.h"
#include "zvk/detail/PhysicsElements.h"

namespace zvk {
namespace {

// A layer that receives input gets a listener of that kind bound to it. The base layer does
// nothing with what arrives, so the listeners only take part in dispatch (all-at-once touches
// and keys are not swallowed).
void bindTouches(engine::Node* node) {
  auto* listener = engine::EventListenerTouchAllAtOnce::create();
  listener->onTouchesBegan = [](const std::vector<engine::Touch*>&, engine::Event*) {};
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, node);
}

void bindKeys(engine::Node* node) {
  auto* listener = engine::EventListenerKeyboard::create();
  listener->onKeyPressed = [](engine::KeyCode, engine::Event*) {};
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, node);
}

void bindAcceleration(engine::Node* node) {
  engine::Device::setAccelerometerEnabled(true);
  auto* listener =
      engine::EventListenerAcceleration::create([](engine::Acceleration*, engine::Event*) {});
  if (listener == nullptr) return;
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, node);
}

// Applies the element's attributes to a new node (the layer set or the common set) and attaches
// it.
engine::Ref* buildAttached(ZVKReader& reader, engine::Ref* parent,
                           const tinyxml2::XMLElement& element, engine::Node* node,
                           bool layerAttributes) {
  for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
    if (layerAttributes) {
      reader.parseLayerAttribute(parent, node, element, *a);
    } else {
      reader.parseNodeAttribute(parent, node, element, *a);
    }
  }
  reader.addChildNode(parent, node, element);
  return node;
}

// The design-resolution policies a scene may ask for; UNKNOWN for any other text.
engine::ResolutionPolicy policyNamed(const char* name) {
  struct Row {
    const char* name;
    engine::ResolutionPolicy policy;
  };
  static constexpr Row kRows[] = {
      {"EXACT_FIT", engine::ResolutionPolicy::EXACT_FIT},
      {"NO_BORDER", engine::ResolutionPolicy::NO_BORDER},
      {"SHOW_ALL", engine::ResolutionPolicy::SHOW_ALL},
      {"FIXED_HEIGHT", engine::ResolutionPolicy::FIXED_HEIGHT},
      {"FIXED_WIDTH", engine::ResolutionPolicy::FIXED_WIDTH},
  };
  for (const Row& row : kRows) {
    if (equals(row.name, name)) return row.policy;
  }
  return engine::ResolutionPolicy::UNKNOWN;
}

void applyDesignResolution(const tinyxml2::XMLElement& element) {
  using elements::boolAttribute;
  using elements::intAttribute;
  if (!boolAttribute(element, "resolutionPolicyEnable", false)) return;
  const engine::ResolutionPolicy policy = policyNamed(attributeText(element, "resolutionPolicy"));
  // An unknown policy names no mapping: the design resolution stays as it is.
  if (policy == engine::ResolutionPolicy::UNKNOWN) return;
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  if (view == nullptr) {
    engine::log("ZVKReader: a scene asks for a design resolution but there is no view");
    return;
  }
  view->setDesignResolutionSize(static_cast<float>(intAttribute(element, "designWidth", 0)),
                                static_cast<float>(intAttribute(element, "designHeight", 0)),
                                policy);
}

}  // namespace

void ZVKReader::parseLayerAttribute(engine::Ref* parent, engine::Node* node,
                                    const tinyxml2::XMLElement& element,
                                    const tinyxml2::XMLAttribute& attribute) {
  using namespace elements;
  if (node == nullptr) return;
  if (named(attribute, "touchEnabled")) {
    if (boolValue(attribute)) bindTouches(node);
  } else if (named(attribute, "keyboardEnabled")) {
    if (boolValue(attribute)) bindKeys(node);
  } else if (named(attribute, "accelerometerEnabled")) {
    if (boolValue(attribute)) bindAcceleration(node);
  } else {
    parseNodeAttribute(parent, node, element, attribute);
  }
}

namespace elements {

engine::Ref* buildNode(ZVKReader& reader, engine::Ref* parent,
                       const tinyxml2::XMLElement& element) {
  return buildAttached(reader, parent, element, engine::Node::create(), false);
}

engine::Ref* buildLayer(ZVKReader& reader, engine::Ref* parent,
                        const tinyxml2::XMLElement& element) {
  return buildAttached(reader, parent, element, engine::Layer::create(), true);
}

engine::Ref* buildLayerColor(ZVKReader& reader, engine::Ref* parent,
                             const tinyxml2::XMLElement& element) {
  // Starts transparent black; "color" and "opacity" give it its look.
  return buildAttached(reader, parent, element, engine::LayerColor::create(), true);
}

engine::Ref* buildLayerGradient(ZVKReader& reader, engine::Ref* parent,
                                const tinyxml2::XMLElement& element) {
  engine::LayerGradient* layer = engine::LayerGradient::create();
  engine::Vec2 direction;  // each vector attribute sets its own component of this one
  for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
    if (named(*a, "startColor")) {
      layer->setStartColor(getColor3B(a->Value()));
    } else if (named(*a, "endColor")) {
      layer->setEndColor(getColor3B(a->Value()));
    } else if (named(*a, "vectorX")) {
      direction.x = floatValue(*a);
      layer->setVector(direction);
    } else if (named(*a, "vectorY")) {
      direction.y = floatValue(*a);
      layer->setVector(direction);
    } else {
      reader.parseLayerAttribute(parent, layer, element, *a);
    }
  }
  reader.addChildNode(parent, layer, element);
  return layer;
}

engine::Ref* buildMenu(ZVKReader& reader, engine::Ref* parent,
                       const tinyxml2::XMLElement& element) {
  return buildAttached(reader, parent, element, engine::Menu::create(), true);
}

engine::Ref* buildParallaxNode(ZVKReader& reader, engine::Ref* parent,
                               const tinyxml2::XMLElement& element) {
  return buildAttached(reader, parent, element, engine::ParallaxNode::create(), false);
}

engine::Ref* buildScene(ZVKReader& reader, engine::Ref* parent,
                        const tinyxml2::XMLElement& element) {
  // The design resolution first, so that the scene takes the window size it asks for.
  applyDesignResolution(element);
  engine::Scene* scene = createLayoutScene(element);
  applyAttributes(reader, parent, scene, element,
                  [scene](const tinyxml2::XMLAttribute& a) { return applyPhysicsDebug(scene, a); });
  return scene;  // handed to the caller, never attached to the parent
}

}  // namespace elements
}  // namespace zvk
