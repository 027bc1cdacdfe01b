// Particle systems of layout files: from a particle file or a built-in preset, then the emitter
// attributes in file order.
#include <cstring>

#include "engine/nodes/ParticleSystem.h"
#include "zvk/LayoutValues.h"
#include "zvk/detail/ElementBuilders.h"

namespace zvk::elements {
namespace {

using engine::ParticleSystem;
using Mode = engine::ParticleConfig::EmitterMode;

// Fallback of createSystem and presetSystem: a system made for zero particles, so an element with
// no usable source can still yield a node that takes attributes and gets attached.
engine::ParticleSystem* emptySystem() {
  return ParticleSystem::createWithTotalParticles(0);
}

// Finds the preset by exact, case-sensitive comparison. "Fire" creates the fire preset, while
// "fire" matches no row and ends in the empty system.
engine::ParticleSystem* presetSystem(const char* name) {
  struct Row {
    const char* name;
    ParticleSystem* (*create)();
  };
  // The lambdas capture nothing, so each converts to the plain function pointer in Row. The casts
  // give them all the return type that pointer needs, since the preset classes differ. No system
  // is created until a matching row is called.
  static const Row kRows[] = {
      {"Flower", [] { return static_cast<ParticleSystem*>(engine::ParticleFlower::create()); }},
      {"Sun", [] { return static_cast<ParticleSystem*>(engine::ParticleSun::create()); }},
      {"Fire", [] { return static_cast<ParticleSystem*>(engine::ParticleFire::create()); }},
      {"Fireworks",
       [] { return static_cast<ParticleSystem*>(engine::ParticleFireworks::create()); }},
      {"Galaxy", [] { return static_cast<ParticleSystem*>(engine::ParticleGalaxy::create()); }},
      {"Meteor", [] { return static_cast<ParticleSystem*>(engine::ParticleMeteor::create()); }},
      {"Spiral", [] { return static_cast<ParticleSystem*>(engine::ParticleSpiral::create()); }},
      {"Explosion",
       [] { return static_cast<ParticleSystem*>(engine::ParticleExplosion::create()); }},
      {"Smoke", [] { return static_cast<ParticleSystem*>(engine::ParticleSmoke::create()); }},
      {"Snow", [] { return static_cast<ParticleSystem*>(engine::ParticleSnow::create()); }},
      {"Rain", [] { return static_cast<ParticleSystem*>(engine::ParticleRain::create()); }},
  };
  for (const Row& row : kRows) {
    if (std::strcmp(row.name, name) == 0) {
      // A preset that cannot be created leaves the loop and gets the empty system, the same result
      // as an unknown name.
      if (ParticleSystem* system = row.create()) return system;
      break;
    }
  }
  return emptySystem();
}

// The first of "src" and "type" in file order picks the system.
engine::ParticleSystem* createSystem(const tinyxml2::XMLElement& element) {
  // With type="Fire" written before src="a.plist" the preset is built and "src" is not looked at
  // here; with the order swapped, the file is loaded instead.
  for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
    if (named(*a, "src")) {
      // A file that fails to load does not fall through to a later "type" attribute; the search
      // ends here with the empty system.
      ParticleSystem* system = ParticleSystem::create(a->Value());
      return system != nullptr ? system : emptySystem();
    }
    if (named(*a, "type")) return presetSystem(a->Value());
  }
  return emptySystem();
}

// One emitter property: its attribute name, the mode it belongs to (none: both modes) and its
// setter.
struct Property {
  // Compared exactly by propertyNamed, so it must be spelled as in the layout file.
  const char* name;
  // Tested by inMode against the system's current emitter mode before apply is called.
  enum class Scope { Both, Gravity, Radius } scope;
  // The vector carries gravity from one attribute to the next within one element. Only "gravityX"
  // and "gravityY" use it; the other setters leave the parameter unnamed.
  void (*apply)(ParticleSystem&, const tinyxml2::XMLAttribute&, engine::Vec2& gravity);
};

using Scope = Property::Scope;

// A macro because the setter is pasted in as a member name. The lambda must stay free of captures
// to convert to the function pointer in Property.
#define ZVK_REAL(attr, scope, setter)                                                    \
  {                                                                                      \
    attr, scope, [](ParticleSystem& s, const tinyxml2::XMLAttribute& a, engine::Vec2&) { \
      s.setter(floatValue(a));                                                           \
    }                                                                                    \
  }
// Colour rows belong to both modes, so unlike ZVK_REAL this one takes no scope argument.
#define ZVK_COLOR(attr, setter)                                                                \
  {                                                                                            \
    attr, Scope::Both, [](ParticleSystem& s, const tinyxml2::XMLAttribute& a, engine::Vec2&) { \
      s.setter(getColor4F(a.Value()));                                                         \
    }                                                                                          \
  }

// The names are distinct, so row order does not affect the result; setters run in the order of the
// element's attributes.
const Property kProperties[] = {
    ZVK_REAL("emitRate", Scope::Both, setEmissionRate),
    ZVK_REAL("duration", Scope::Both, setDuration),
    {"totalParticles", Scope::Both,
     [](ParticleSystem& s, const tinyxml2::XMLAttribute& a, engine::Vec2&) {
       // Goes through a real number before becoming an integer, unlike the attributes read with
       // intValue.
       s.setTotalParticles(truncateToInt(floatValue(a)));
     }},
    ZVK_REAL("life", Scope::Both, setLife),
    ZVK_REAL("lifeVar", Scope::Both, setLifeVar),
    ZVK_REAL("startSize", Scope::Both, setStartSize),
    ZVK_REAL("startSizeVar", Scope::Both, setStartSizeVar),
    ZVK_REAL("endSize", Scope::Both, setEndSize),
    ZVK_REAL("endSizeVar", Scope::Both, setEndSizeVar),
    ZVK_REAL("startSpin", Scope::Both, setStartSpin),
    ZVK_REAL("startSpinVar", Scope::Both, setStartSpinVar),
    ZVK_REAL("endSpin", Scope::Both, setEndSpin),
    ZVK_REAL("endSpinVar", Scope::Both, setEndSpinVar),
    ZVK_REAL("angle", Scope::Both, setAngle),
    ZVK_REAL("angleVar", Scope::Both, setAngleVar),
    ZVK_COLOR("startColor", setStartColor),
    ZVK_COLOR("startColorVar", setStartColorVar),
    ZVK_COLOR("endColor", setEndColor),
    ZVK_COLOR("endColorVar", setEndColorVar),
    {"gravityX", Scope::Gravity,
     [](ParticleSystem& s, const tinyxml2::XMLAttribute& a, engine::Vec2& gravity) {
       // The setter takes a whole vector, so both components are sent each time. With gravityX="5"
       // followed by gravityY="-10", the second call sends (5, -10) because x was kept.
       gravity.x = floatValue(a);
       s.setGravity(gravity);
     }},
    {"gravityY", Scope::Gravity,
     [](ParticleSystem& s, const tinyxml2::XMLAttribute& a, engine::Vec2& gravity) {
       gravity.y = floatValue(a);
       s.setGravity(gravity);
     }},
    ZVK_REAL("speed", Scope::Gravity, setSpeed),
    ZVK_REAL("speedVar", Scope::Gravity, setSpeedVar),
    ZVK_REAL("tangentialAccel", Scope::Gravity, setTangentialAccel),
    ZVK_REAL("tangentialAccelVar", Scope::Gravity, setTangentialAccelVar),
    ZVK_REAL("radialAccel", Scope::Gravity, setRadialAccel),
    ZVK_REAL("radialAccelVar", Scope::Gravity, setRadialAccelVar),
    ZVK_REAL("startRadius", Scope::Radius, setStartRadius),
    ZVK_REAL("startRadiusVar", Scope::Radius, setStartRadiusVar),
    ZVK_REAL("endRadius", Scope::Radius, setEndRadius),
    ZVK_REAL("endRadiusVar", Scope::Radius, setEndRadiusVar),
    ZVK_REAL("rotatePerSecond", Scope::Radius, setRotatePerSecond),
    ZVK_REAL("rotatePerSecondVar", Scope::Radius, setRotatePerSecondVar),
};

#undef ZVK_REAL
#undef ZVK_COLOR

// The result points into the static table, so it stays valid and is not owned by the caller. Null
// tells buildParticles that the attribute is no emitter property.
const Property* propertyNamed(const char* name) {
  for (const Property& property : kProperties) {
    if (std::strcmp(property.name, name) == 0) return &property;
  }
  return nullptr;
}

// For example, "startRadius" has Scope::Radius, so it is rejected while the system is in gravity
// mode, whereas "life" passes in either mode.
bool inMode(Scope scope, Mode mode) {
  return scope == Scope::Both || (scope == Scope::Gravity && mode == Mode::Gravity) ||
         (scope == Scope::Radius && mode == Mode::Radius);
}

}  // namespace

engine::Ref* buildParticles(ZVKReader& reader, engine::Ref* parent,
                            const tinyxml2::XMLElement& element) {
  ParticleSystem* system = createSystem(element);
  // Even the fallback system may fail to be created; the element then yields nothing and no
  // attribute is applied.
  if (system == nullptr) return nullptr;
  engine::Vec2 gravity;  // each gravity attribute sets its own component of this one
  // The callback holds `system` and `gravity` by reference, so it may only run while this call is
  // in progress.
  return finishNode(reader, parent, element, system, [&](const tinyxml2::XMLAttribute& a) {
    const Property* property = propertyNamed(a.Name());
    // False reports the attribute as not handled here. This includes "src" and "type", which
    // createSystem has already read.
    if (property == nullptr) return false;
    // An attribute of the other emitter mode would set a value the system never uses.
    if (inMode(property->scope, system->getEmitterMode())) property->apply(*system, a, gravity);
    // A property skipped for its mode also counts as handled, so it is not reported as unknown.
    return true;
  });
}

}  // namespace zvk::elements
