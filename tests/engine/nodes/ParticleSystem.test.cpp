// ParticleSystem: loading from files, presets, the counting emitter, duration, auto-removal
// and determinism.
#include "engine/nodes/ParticleSystem.h"

#include "tests/engine/support/TestData.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineTest.h"
#include "engine/textures/Texture2D.h"

namespace engine::testing {
namespace {

// Drives ParticleSystem by hand with update calls and compares particle counts, so that births,
// deaths and stopping can be worked out on paper. Systems come from three sources: files written
// into the test's resources, preset classes, and the emitter helper with its fixed rate. Only the
// auto-removal test uses a running scene, because removal needs a parent to be removed from. The
// log is checked as well, since a bad file yields an inactive system and a message instead of a
// null pointer.
class ParticleSystemTest : public EngineTest {
 protected:
  // A system of `total` particles living `life` seconds, emitting 25 a second (one per 0.04 s).
  // Its first three updates of 0.09 s emit exactly 2 each: the counter goes 0.09, 0.10, 0.11 and
  // keeps 0.01, 0.02, 0.03, never near a multiple of 0.04 where rounding would decide.
  static ParticleSystem* emitter(int total, float life, float duration) {
    // Settings not assigned here keep the config's defaults, so the tests vary just capacity, life
    // and duration.
    ParticleConfig config;
    config.totalParticles = total;
    config.life = life;
    config.emissionRate = 25.f;
    config.duration = duration;
    return ParticleSystem::createWithConfig(config);
  }
};

TEST_F(ParticleSystemTest, AFileGivesItsDefinitionAndTexture) {
  writeResource("particles/spark.plist", readTestData("spark.plist"));
  // The particle file names its texture as plain spark.png. The image is placed next to it in
  // particles/, and the path check below shows that the name is resolved against the particle
  // file's folder.
  writeResource("particles/spark.png", readTestData("tiny.png"));
  ParticleSystem* system = ParticleSystem::create("particles/spark.plist");
  EXPECT_TRUE(system->isActive());
  EXPECT_EQ(system->getTotalParticles(), 50);
  EXPECT_EQ(system->getEmissionRate(), 100.f);
  EXPECT_EQ(system->getGravity(), Vec2(0, -120));
  EXPECT_TRUE(system->isBlendAdditive());
  EXPECT_EQ(system->getFile(), "particles/spark.plist");
  ASSERT_NE(system->getTexture(), nullptr);
  EXPECT_EQ(system->getTexture()->getPath(), resourceRoot() + "particles/spark.png");
  EXPECT_TRUE(logLines().empty());
}

TEST_F(ParticleSystemTest, AMissingTextureIsLoggedAndTheSystemStillWorks) {
  // Only the definition is written, so the texture it names cannot be found.
  writeResource("spark.plist", readTestData("spark.plist"));
  ParticleSystem* system = ParticleSystem::create("spark.plist");
  EXPECT_EQ(logCount("spark.png"), 1u);
  EXPECT_EQ(system->getTexture(), nullptr);
  EXPECT_EQ(system->getTotalParticles(), 50);
}

TEST_F(ParticleSystemTest, AMissingOrDamagedFileGivesAnEmptyInactiveSystemAndOneLogLine) {
  writeResource("broken.plist", "<dict><key>maxParticles</key>");
  // Well-formed XML without a particle count: it passes the parser and is refused by the particle
  // reader, whereas broken.plist already fails in the parser.
  writeResource("notparticles.plist", "<dict><key>frames</key><dict/></dict>");
  for (const char* file : {"absent.plist", "broken.plist", "notparticles.plist"}) {
    // Without this the lines of the previous file would be counted too, and the check for exactly
    // one line would fail from the second file on.
    clearLog();
    ParticleSystem* system = ParticleSystem::create(file);
    ASSERT_NE(system, nullptr) << file;
    EXPECT_FALSE(system->isActive()) << file;
    EXPECT_EQ(system->getTotalParticles(), 0) << file;
    EXPECT_EQ(logLines().size(), 1u) << file;
    EXPECT_TRUE(logContains(file)) << file;
  }
}

TEST_F(ParticleSystemTest, PresetsAreActiveKindsOfTheirOwn) {
  ParticleSystem* fire = ParticleFire::create();
  EXPECT_TRUE(fire->isActive());
  EXPECT_EQ(fire->getTotalParticles(), presetDefaultTotalParticles(ParticlePreset::Fire));
  // The casts check the runtime type: create must build the preset's own class, even though the
  // result is held as a ParticleSystem pointer.
  EXPECT_NE(dynamic_cast<ParticleFire*>(fire), nullptr);
  EXPECT_EQ(dynamic_cast<ParticleSnow*>(fire), nullptr);
  ParticleSystem* snow = ParticleSnow::createWithTotalParticles(12);
  EXPECT_EQ(snow->getTotalParticles(), 12);
  // One above the limit gives null and a log line, unlike a bad file, which still gives a system.
  EXPECT_EQ(ParticleRain::createWithTotalParticles(kMaxTotalParticles + 1), nullptr);
  EXPECT_EQ(logCount("refused"), 1u);
}

TEST_F(ParticleSystemTest, EmissionStopsAtTheCapacity) {
  ParticleSystem* system = emitter(5, 10.f, kParticleDurationInfinity);
  // The third update is due 2 more particles, which would make 6, but only one slot is free. A
  // life of 10 s keeps deaths out of the count.
  const int expected[] = {2, 4, 5, 5};
  for (int count : expected) {
    system->update(0.09f);
    EXPECT_EQ(system->getParticleCount(), count);
  }
  EXPECT_TRUE(system->isFull());
}

TEST_F(ParticleSystemTest, ParticlesDieAfterTheirLife) {
  ParticleSystem* system = emitter(100, 0.2f, kParticleDurationInfinity);
  system->update(0.09f);  // 2 born with 0.2 s
  system->update(0.09f);  // those keep 0.11; 2 more born
  system->update(0.09f);  // 0.02 and 0.11 left; 2 more born
  EXPECT_EQ(system->getParticleCount(), 6);
  // Ends the births so that the falling count shows deaths alone. The three pairs now have 0.02,
  // 0.11 and 0.20 s left.
  system->stopSystem();
  const int expected[] = {4, 2, 0};  // each 0.09 s takes the oldest pair
  for (int count : expected) {
    system->update(0.09f);
    EXPECT_EQ(system->getParticleCount(), count);
  }
}

TEST_F(ParticleSystemTest, TheEmitterStopsAfterItsDuration) {
  ParticleSystem* system = emitter(100, 10.f, 0.2f);
  system->update(0.09f);
  system->update(0.09f);
  EXPECT_TRUE(system->isActive());  // 0.18 s
  system->update(0.09f);
  EXPECT_FALSE(system->isActive());  // 0.27 s > 0.2 s
  // The update that passes the duration still emits its 2 particles before the emitter stops,
  // giving 3 x 2 = 6.
  EXPECT_EQ(system->getParticleCount(), 6);
  // An active emitter would be due 25 births in this second. The living particles have a 10 s
  // life, so none die either and the count must stand still.
  system->update(1.f);
  EXPECT_EQ(system->getParticleCount(), 6);  // no more born
  system->resetSystem();
  EXPECT_TRUE(system->isActive());
  EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, AFinishedSystemRemovesItselfWhenAskedTo) {
  Scene* scene = Scene::create();
  runScene(scene);
  ParticleSystem* burst = ParticleExplosion::createWithTotalParticles(20);
  // With no variance every particle lives exactly 0.5 s, so the time at which the last one dies
  // does not depend on random draws.
  burst->setLifeVar(0.f);
  burst->setLife(0.5f);
  burst->setAutoRemoveOnFinish(true);
  scene->addChild(burst);
  // Reaches its end well within the 2 s as well, but was not told to remove itself, which
  // separates finishing from removal.
  ParticleSystem* kept = emitter(5, 0.1f, 0.1f);
  scene->addChild(kept);  // finishes too, but stays
  advance(2.f);
  ASSERT_EQ(scene->getChildrenCount(), 1u);
  EXPECT_EQ(scene->getChildren().at(0), kept);
  EXPECT_FALSE(kept->isActive());
}

TEST_F(ParticleSystemTest, TwoRunsOfOneDefinitionAreIdentical) {
  // Each run builds its own config and system, so a random sequence carried over from the first
  // run would show up as different counts in the second.
  auto run = [] {
    ParticleConfig config = makePresetConfig(ParticlePreset::Galaxy, 300);
    ParticleSystem* system = ParticleSystem::createWithConfig(config);
    std::vector<int> counts;
    // 400 frames of 1/60 s are about 6.7 s of emission.
    for (int i = 0; i < 400; ++i) {
      system->update(1.f / 60.f);
      counts.push_back(system->getParticleCount());
    }
    return counts;
  };
  std::vector<int> first = run();
  EXPECT_EQ(first, run());
  // The life variance shows: the count is not a plain staircase once particles start dying.
  EXPECT_LT(first.back(), 300);
}

TEST_F(ParticleSystemTest, CapacityChangesDropParticlesAboveIt) {
  ParticleSystem* system = emitter(10, 10.f, kParticleDurationInfinity);
  system->update(0.09f);
  system->update(0.09f);
  // Four particles are alive here, so the new capacity has to drop one at once, without waiting
  // for an update.
  system->setTotalParticles(3);
  EXPECT_EQ(system->getParticleCount(), 3);
  // A negative capacity is taken as 0, which also clears the living particles.
  system->setTotalParticles(-4);
  EXPECT_EQ(system->getTotalParticles(), 0);
  EXPECT_EQ(system->getParticleCount(), 0);
  system->setBlendAdditive(false);
  EXPECT_FALSE(system->isBlendAdditive());
}

}  // namespace
}  // namespace engine::testing
