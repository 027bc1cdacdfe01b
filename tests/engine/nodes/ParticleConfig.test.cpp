// ParticleConfig: the particle-file reader and the preset definitions.
#include "engine/nodes/ParticleConfig.h"

#include "tests/engine/support/TestData.h"
#include "engine/storage/PropertyList.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// Feeds property lists to readParticleConfig and checks the ParticleConfig that comes out, then
// checks the configs that makePresetConfig builds without a file. Input text goes through parse
// first, so a reader test gets a property list that has already passed the XML step. The reader
// fills the caller's config and reports failure through its return value and an error string. Both
// routes must agree on one relation: the emission rate is the particle capacity divided by the
// lifespan.
class ParticleConfigTest : public EngineTest {};

// Uses EXPECT_TRUE because a gtest ASSERT can only return from a void function. Malformed XML
// therefore marks the test as failed, and the caller still receives whatever value holds at that
// point.
PlistValue parse(const std::string& xml) {
  PlistValue value;
  std::string error;
  EXPECT_TRUE(parsePropertyList(xml, value, error)) << error;
  return value;
}

TEST_F(ParticleConfigTest, ReadsEveryPropertyOfAParticleFile) {
  ParticleConfig c;
  std::string error;
  ASSERT_TRUE(readParticleConfig(parse(readTestData("spark.plist")), c, error)) << error;
  // Values as written in tests/engine/data/spark.plist.
  EXPECT_EQ(c.totalParticles, 50);
  EXPECT_EQ(c.duration, 2.5f);
  EXPECT_EQ(c.emissionRate, 100.f);  // 50 particles / 0.5 s of life
  EXPECT_EQ(c.emitterMode, ParticleConfig::EmitterMode::Gravity);
  EXPECT_EQ(c.life, 0.5f);
  EXPECT_EQ(c.lifeVar, 0.25f);
  EXPECT_EQ(c.angle, 90.f);
  EXPECT_EQ(c.angleVar, 15.f);
  EXPECT_EQ(c.startSize, 16.f);
  EXPECT_EQ(c.startSizeVar, 2.f);
  EXPECT_EQ(c.endSize, 4.f);
  EXPECT_EQ(c.startColor, (Color4F{1, 0.75f, 0, 1}));
  EXPECT_EQ(c.endColor, (Color4F{1, 0.5f, 0.25f, 0}));
  EXPECT_EQ(c.gravity, Vec2(0, -120));
  EXPECT_EQ(c.speed, 200.f);
  EXPECT_EQ(c.speedVar, 30.f);
  EXPECT_EQ(c.radialAccel, 10.f);
  EXPECT_EQ(c.blendSource, 770);
  EXPECT_EQ(c.blendDestination, 1);
  EXPECT_EQ(c.textureFileName, "spark.png");
  EXPECT_FALSE(c.hasEmbeddedTexture);
}

TEST_F(ParticleConfigTest, RadiusModeTakesTheLargerRadiusAsTheBirthRadius) {
  ParticleConfig c;
  std::string error;
  ASSERT_TRUE(readParticleConfig(
      parse("<dict><key>maxParticles</key><integer>10</integer><key>emitterType</key><integer>1</integer>"
            "<key>maxRadius</key><real>80</real><key>minRadius</key><real>5</real>"
            "<key>rotatePerSecond</key><real>-30</real><key>textureImageData</key><string>H4sI</string>"
            "</dict>"),
      c, error));
  EXPECT_EQ(c.emitterMode, ParticleConfig::EmitterMode::Radius);
  // The larger radius is where particles start and the smaller where they end, so this definition
  // moves them inwards from 80 to 5.
  EXPECT_EQ(c.startRadius, 80.f);
  EXPECT_EQ(c.endRadius, 5.f);
  EXPECT_EQ(c.rotatePerSecond, -30.f);
  EXPECT_EQ(c.emissionRate, 0.f);  // no lifespan
  EXPECT_TRUE(c.hasEmbeddedTexture);
}

TEST_F(ParticleConfigTest, DefinitionsThatCannotBeEmittersAreRefusedAndChangeNothing) {
  // In order: no particle count, a negative one, one above the limit of 100000, one that is not a
  // number, and a valid count with an emitter type other than 0 or 1.
  const char* refused[] = {
      "<dict/>",
      "<dict><key>maxParticles</key><integer>-1</integer></dict>",
      "<dict><key>maxParticles</key><integer>100001</integer></dict>",
      "<dict><key>maxParticles</key><string>lots</string></dict>",
      "<dict><key>maxParticles</key><integer>5</integer><key>emitterType</key><integer>2</integer></dict>",
  };
  for (const char* xml : refused) {
    ParticleConfig c;
    // A marker value: if the reader wrote to the config before it had finished checking, the 7
    // would be gone after the refusal.
    c.totalParticles = 7;
    std::string error;
    EXPECT_FALSE(readParticleConfig(parse(xml), c, error)) << xml;
    EXPECT_FALSE(error.empty()) << xml;
    EXPECT_EQ(c.totalParticles, 7) << xml;
  }
  ParticleConfig c;
  std::string error;
  // The limit itself is accepted, which together with the refused 100001 pins the boundary
  // exactly.
  EXPECT_TRUE(readParticleConfig(parse("<dict><key>maxParticles</key><integer>100000</integer></dict>"),
                                 c, error));
}

TEST_F(ParticleConfigTest, PresetsEmitTheirCapacityOverOneLife) {
  const ParticlePreset all[] = {ParticlePreset::Fire,      ParticlePreset::Fireworks, ParticlePreset::Sun,
                                ParticlePreset::Galaxy,    ParticlePreset::Flower,    ParticlePreset::Meteor,
                                ParticlePreset::Spiral,    ParticlePreset::Explosion, ParticlePreset::Smoke,
                                ParticlePreset::Snow,      ParticlePreset::Rain};
  for (ParticlePreset preset : all) {
    const int total = presetDefaultTotalParticles(preset);
    ParticleConfig c = makePresetConfig(preset, total);
    EXPECT_GT(total, 0);
    EXPECT_EQ(c.totalParticles, total);
    ASSERT_GT(c.life, 0.f);
    // At this rate the first particles reach the end of their mean life about when the last free
    // slot is filled.
    EXPECT_FLOAT_EQ(c.emissionRate, static_cast<float>(total) / c.life);
    if (preset == ParticlePreset::Explosion) {
      EXPECT_GT(c.duration, 0.f);  // a burst
    } else {
      EXPECT_EQ(c.duration, kParticleDurationInfinity);
    }
  }
  // A requested total replaces the preset's default.
  EXPECT_EQ(makePresetConfig(ParticlePreset::Snow, 10).totalParticles, 10);
}

}  // namespace
}  // namespace engine::testing
