// "Particles": the system from a file or a preset, then the emitter attributes in file order,
// each only in the emitter mode it belongs to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZvkTestSupport.h"
#include "engine/nodes/ParticleSystem.h"

namespace {

using engine::ParticleSystem;
using zvk::testing::ZvkTest;

// Builds particle systems from attribute strings and reads the resulting emitter values back. The
// first tests cover where the system comes from: a file, a named preset, or neither, which still
// gives a system but an empty one. The others apply emitter attributes on top of that source and
// check that those of the other emitter mode leave its values alone. The preset's own
// configuration, or the values known from swirl.plist, serve as the baseline.
class ParticleElement : public ZvkTest {
 protected:
  // The attributes go into the element exactly as written, so their order in the string is the
  // order the reader meets them. The result is null when the element yields something other than a
  // particle system.
  ParticleSystem* particles(const std::string& attributes) {
    return dynamic_cast<ParticleSystem*>(loadChild("<Particles " + attributes + "/>"));
  }
};

TEST_F(ParticleElement, TheFirstOfSrcAndTypePicksTheSystem) {
  // The same two attributes are used in both orders. With type first the result is the snow
  // preset; with src first it is the file's system, known by its 30 particles and its radius mode,
  // and the later type is ignored.
  ParticleSystem* snow = particles(R"(type="Snow" src="swirl.plist")");
  ASSERT_NE(snow, nullptr);
  EXPECT_NE(dynamic_cast<engine::ParticleSnow*>(snow), nullptr);
  ParticleSystem* file = particles(R"(src="swirl.plist" type="Snow")");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(dynamic_cast<engine::ParticleSnow*>(file), nullptr);
  EXPECT_EQ(file->getTotalParticles(), 30);
  EXPECT_EQ(file->getEmitterMode(), engine::ParticleConfig::EmitterMode::Radius);
}

TEST_F(ParticleElement, EveryPresetByName) {
  struct Case {
    const char* type;
    // A plain function pointer is enough, since a lambda without captures converts to one. It lets
    // one loop check for a different class in each row.
    bool (*is)(ParticleSystem*);
  };
  const std::vector<Case> cases = {
      {"Flower",
       [](ParticleSystem* s) { return dynamic_cast<engine::ParticleFlower*>(s) != nullptr; }},
      {"Sun", [](ParticleSystem* s) { return dynamic_cast<engine::ParticleSun*>(s) != nullptr; }},
      {"Fire", [](ParticleSystem* s) { return dynamic_cast<engine::ParticleFire*>(s) != nullptr; }},
      {"Fireworks",
       [](ParticleSystem* s) { return dynamic_cast<engine::ParticleFireworks*>(s) != nullptr; }},
      {"Galaxy",
       [](ParticleSystem* s) { return dynamic_cast<engine::ParticleGalaxy*>(s) != nullptr; }},
      {"Meteor",
       [](ParticleSystem* s) { return dynamic_cast<engine::ParticleMeteor*>(s) != nullptr; }},
      {"Spiral",
       [](ParticleSystem* s) { return dynamic_cast<engine::ParticleSpiral*>(s) != nullptr; }},
      {"Explosion",
       [](ParticleSystem* s) { return dynamic_cast<engine::ParticleExplosion*>(s) != nullptr; }},
      {"Smoke",
       [](ParticleSystem* s) { return dynamic_cast<engine::ParticleSmoke*>(s) != nullptr; }},
      {"Snow", [](ParticleSystem* s) { return dynamic_cast<engine::ParticleSnow*>(s) != nullptr; }},
      {"Rain", [](ParticleSystem* s) { return dynamic_cast<engine::ParticleRain*>(s) != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ParticleSystem* system = particles(std::string("type=\"") + c.type + "\"");
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(c.is(system));
  }
}

TEST_F(ParticleElement, UnknownTypesMissingFilesAndNeitherGiveAnEmptySystem) {
  for (const char* attributes : {R"(type="Confetti")", R"(src="absent.plist")", ""}) {
    SCOPED_TRACE(attributes);
    ParticleSystem* system = particles(attributes);
    // None of the three inputs makes the element fail: a system is returned each time, with room
    // for 0 particles. Callers therefore can't take a non-null result as proof that the source was
    // found.
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 0);
    EXPECT_EQ(dynamic_cast<engine::ParticleSnow*>(system), nullptr);
  }
}

TEST_F(ParticleElement, EmitterAttributesOfBothModes) {
  // The type stands first, so the values after it are written over the preset's. Nearly all
  // numbers differ from one another, which makes an attribute sent to the wrong setter visible.
  ParticleSystem* system = particles(
      R"(type="Fire" emitRate="12.5" duration="-1" totalParticles="99.9" life="2" lifeVar="0.5"
         startSize="8" startSizeVar="1" endSize="4" endSizeVar="2" startSpin="10" startSpinVar="3"
         endSpin="20" endSpinVar="4" angle="90" angleVar="15" startColor="#80FF0000"
         startColorVar="#00FF00" endColor="#0000FF" endColorVar="#FFFFFF" positionX="6")");
  ASSERT_NE(system, nullptr);
  EXPECT_FLOAT_EQ(system->getEmissionRate(), 12.5f);
  EXPECT_FLOAT_EQ(system->getDuration(), -1.f);
  EXPECT_EQ(system->getTotalParticles(), 99);  // truncated
  EXPECT_FLOAT_EQ(system->getLife(), 2.f);
  EXPECT_FLOAT_EQ(system->getLifeVar(), 0.5f);
  EXPECT_FLOAT_EQ(system->getStartSize(), 8.f);
  EXPECT_FLOAT_EQ(system->getStartSizeVar(), 1.f);
  EXPECT_FLOAT_EQ(system->getEndSize(), 4.f);
  EXPECT_FLOAT_EQ(system->getEndSizeVar(), 2.f);
  EXPECT_FLOAT_EQ(system->getStartSpin(), 10.f);
  EXPECT_FLOAT_EQ(system->getStartSpinVar(), 3.f);
  EXPECT_FLOAT_EQ(system->getEndSpin(), 20.f);
  EXPECT_FLOAT_EQ(system->getEndSpinVar(), 4.f);
  EXPECT_FLOAT_EQ(system->getAngle(), 90.f);
  EXPECT_FLOAT_EQ(system->getAngleVar(), 15.f);
  // With eight digits the first pair is alpha: 80 is 128, hence 128 / 255. The six-digit colours
  // below have no such pair and come out with alpha 1.
  EXPECT_EQ(system->getStartColor(), (engine::Color4F{1.f, 0.f, 0.f, 128.f / 255.f}));
  EXPECT_EQ(system->getStartColorVar(), (engine::Color4F{0.f, 1.f, 0.f, 1.f}));
  EXPECT_EQ(system->getEndColor(), (engine::Color4F{0.f, 0.f, 1.f, 1.f}));
  EXPECT_EQ(system->getEndColorVar(), (engine::Color4F{1.f, 1.f, 1.f, 1.f}));
  EXPECT_EQ(system->getPositionX(), 6.f);  // a common attribute
}

TEST_F(ParticleElement, GravityModeTakesGravityAttributesAndIgnoresRadiusOnes) {
  ParticleSystem* system = particles(
      R"(type="Fire" gravityX="3" gravityY="-2" speed="5" speedVar="1" tangentialAccel="2"
         tangentialAccelVar="0.5" radialAccel="-1" radialAccelVar="0.25" startRadius="40"
         startRadiusVar="4" endRadius="9" endRadiusVar="1" rotatePerSecond="30" rotatePerSecondVar="3")");
  ASSERT_NE(system, nullptr);
  // The mode is asserted before the values, because the rest of the test has meaning only for a
  // gravity emitter.
  ASSERT_EQ(system->getEmitterMode(), engine::ParticleConfig::EmitterMode::Gravity);
  // The untouched radius values are compared with a preset made for the same particle count, not
  // with fixed numbers, so the test keeps working if the preset is retuned.
  const engine::ParticleConfig preset =
      engine::makePresetConfig(engine::ParticlePreset::Fire, system->getTotalParticles());
  EXPECT_EQ(system->getGravity(), engine::Vec2(3, -2));
  EXPECT_FLOAT_EQ(system->getSpeed(), 5.f);
  EXPECT_FLOAT_EQ(system->getSpeedVar(), 1.f);
  EXPECT_FLOAT_EQ(system->getTangentialAccel(), 2.f);
  EXPECT_FLOAT_EQ(system->getTangentialAccelVar(), 0.5f);
  EXPECT_FLOAT_EQ(system->getRadialAccel(), -1.f);
  EXPECT_FLOAT_EQ(system->getRadialAccelVar(), 0.25f);
  EXPECT_FLOAT_EQ(system->getStartRadius(), preset.startRadius);  // untouched
  EXPECT_FLOAT_EQ(system->getEndRadius(), preset.endRadius);
  EXPECT_FLOAT_EQ(system->getRotatePerSecond(), preset.rotatePerSecond);
}

TEST_F(ParticleElement, RadiusModeTakesRadiusAttributesAndIgnoresGravityOnes) {
  ParticleSystem* system = particles(
      R"(src="swirl.plist" startRadius="40" startRadiusVar="4" endRadius="9" endRadiusVar="1"
         rotatePerSecond="30" rotatePerSecondVar="3" gravityX="3" speed="99" radialAccel="-1")");
  ASSERT_NE(system, nullptr);
  // The file sets the mode here and no attribute changes it, so this is the mirror image of the
  // gravity test.
  ASSERT_EQ(system->getEmitterMode(), engine::ParticleConfig::EmitterMode::Radius);
  EXPECT_FLOAT_EQ(system->getStartRadius(), 40.f);
  EXPECT_FLOAT_EQ(system->getStartRadiusVar(), 4.f);
  EXPECT_FLOAT_EQ(system->getEndRadius(), 9.f);
  EXPECT_FLOAT_EQ(system->getEndRadiusVar(), 1.f);
  EXPECT_FLOAT_EQ(system->getRotatePerSecond(), 30.f);
  EXPECT_FLOAT_EQ(system->getRotatePerSecondVar(), 3.f);
  EXPECT_EQ(system->getGravity(), engine::Vec2(0, 0));  // as the file left them
  // The element asks for a speed of 99; the 7 is the file's own value, left in place because speed
  // belongs to the other mode.
  EXPECT_FLOAT_EQ(system->getSpeed(), 7.f);
  EXPECT_FLOAT_EQ(system->getRadialAccel(), 0.f);
}

}  // namespace
