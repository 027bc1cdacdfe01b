// Particle systems: every emitter property (ParticleConfig), loading from a particle property
// list, the built-in presets, and an emitter simulated only as far as counting live particles
// (what a drawing back end needs to size its buffers). Engine thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/ParticleConfig.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

/// Anchor (0, 0). An active system emits emissionRate particles per second up to its capacity,
/// each living life ± lifeVar seconds (drawn from a seeded generator, so runs repeat exactly);
/// after `duration` seconds (unless -1) the emitter stops, and with auto-remove on the system
/// removes itself once its last particle has died.
class ParticleSystem : public Node {
 public:
  /// A system from a particle file found through FileUtils. A missing or damaged file gives an
  /// empty, inactive system and one log line (never null).
  static ParticleSystem* create(const std::string& plistFile);
  /// An idle system of that capacity (0 to kMaxTotalParticles; others give null and a log line).
  static ParticleSystem* createWithTotalParticles(int totalParticles);
  /// A system from a definition (its capacity is checked as above).
  static ParticleSystem* createWithConfig(const ParticleConfig& config);

  bool init() override;
  bool initWithFile(const std::string& plistFile);
  bool initWithConfig(const ParticleConfig& config);
  virtual bool initWithTotalParticles(int totalParticles);

  void onEnter() override;
  void update(float delta) override;

  // --- emitter ----------------------------------------------------------------------------------
  /// Starts emitting again from time 0 with no particles.
  void resetSystem();
  /// Stops emitting; live particles die out.
  void stopSystem();
  [[nodiscard]] bool isActive() const { return active_; }
  [[nodiscard]] int getParticleCount() const { return static_cast<int>(lives_.size()); }
  [[nodiscard]] bool isFull() const { return getParticleCount() >= config_.totalParticles; }
  /// Seconds since the emitter started.
  [[nodiscard]] float getElapsed() const { return elapsed_; }
  void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
  [[nodiscard]] bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
  /// The file the system came from ("" otherwise).
  [[nodiscard]] const std::string& getFile() const { return file_; }
  /// The whole definition.
  [[nodiscard]] const ParticleConfig& getConfig() const { return config_; }
  /// The particle texture (loaded from the definition's texture file when there is one).
  [[nodiscard]] Texture2D* getTexture() const { return texture_; }
  void setTexture(Texture2D* texture);

  // --- properties (see ParticleConfig for units) -----------------------------------------------
  /// Capacity, clamped to 0..kMaxTotalParticles; live particles above it are dropped.
  void setTotalParticles(int total);
  [[nodiscard]] int getTotalParticles() const { return config_.totalParticles; }
  void setDuration(float seconds) { config_.duration = seconds; }
  [[nodiscard]] float getDuration() const { return config_.duration; }
  void setEmissionRate(float perSecond) { config_.emissionRate = perSecond < 0.f ? 0.f : perSecond; }
  [[nodiscard]] float getEmissionRate() const { return config_.emissionRate; }
  void setEmitterMode(ParticleConfig::EmitterMode mode) { config_.emitterMode = mode; }
  [[nodiscard]] ParticleConfig::EmitterMode getEmitterMode() const { return config_.emitterMode; }
  void setPositionType(ParticleConfig::PositionType type) { config_.positionType = type; }
  [[nodiscard]] ParticleConfig::PositionType getPositionType() const { return config_.positionType; }
  void setSourcePosition(const Vec2& position) { config_.sourcePosition = position; }
  [[nodiscard]] const Vec2& getSourcePosition() const { return config_.sourcePosition; }
  void setPosVar(const Vec2& variance) { config_.posVar = variance; }
  [[nodiscard]] const Vec2& getPosVar() const { return config_.posVar; }
  void setLife(float seconds) { config_.life = seconds; }
  [[nodiscard]] float getLife() const { return config_.life; }
  void setLifeVar(float seconds) { config_.lifeVar = seconds; }
  [[nodiscard]] float getLifeVar() const { return config_.lifeVar; }
  void setAngle(float degrees) { config_.angle = degrees; }
  [[nodiscard]] float getAngle() const { return config_.angle; }
  void setAngleVar(float degrees) { config_.angleVar = degrees; }
  [[nodiscard]] float getAngleVar() const { return config_.angleVar; }
  void setStartSize(float size) { config_.startSize = size; }
  [[nodiscard]] float getStartSize() const { return config_.startSize; }
  void setStartSizeVar(float size) { config_.startSizeVar = size; }
  [[nodiscard]] float getStartSizeVar() const { return config_.startSizeVar; }
  void setEndSize(float size) { config_.endSize = size; }
  [[nodiscard]] float getEndSize() const { return config_.endSize; }
  void setEndSizeVar(float size) { config_.endSizeVar = size; }
  [[nodiscard]] float getEndSizeVar() const { return config_.endSizeVar; }
  void setStartSpin(float degrees) { config_.startSpin = degrees; }
  [[nodiscard]] float getStartSpin() const { return config_.startSpin; }
  void setStartSpinVar(float degrees) { config_.startSpinVar = degrees; }
  [[nodiscard]] float getStartSpinVar() const { return config_.startSpinVar; }
  void setEndSpin(float degrees) { config_.endSpin = degrees; }
  [[nodiscard]] float getEndSpin() const { return config_.endSpin; }
  void setEndSpinVar(float degrees) { config_.endSpinVar = degrees; }
  [[nodiscard]] float getEndSpinVar() const { return config_.endSpinVar; }
  void setStartColor(const Color4F& color) { config_.startColor = color; }
  [[nodiscard]] const Color4F& getStartColor() const { return config_.startColor; }
  void setStartColorVar(const Color4F& color) { config_.startColorVar = color; }
  [[nodiscard]] const Color4F& getStartColorVar() const { return config_.startColorVar; }
  void setEndColor(const Color4F& color) { config_.endColor = color; }
  [[nodiscard]] const Color4F& getEndColor() const { return config_.endColor; }
  void setEndColorVar(const Color4F& color) { config_.endColorVar = color; }
  [[nodiscard]] const Color4F& getEndColorVar() const { return config_.endColorVar; }
  void setGravity(const Vec2& gravity) { config_.gravity = gravity; }
  [[nodiscard]] const Vec2& getGravity() const { return config_.gravity; }
  void setSpeed(float speed) { config_.speed = speed; }
  [[nodiscard]] float getSpeed() const { return config_.speed; }
  void setSpeedVar(float speed) { config_.speedVar = speed; }
  [[nodiscard]] float getSpeedVar() const { return config_.speedVar; }
  void setTangentialAccel(float accel) { config_.tangentialAccel = accel; }
  [[nodiscard]] float getTangentialAccel() const { return config_.tangentialAccel; }
  void setTangentialAccelVar(float accel) { config_.tangentialAccelVar = accel; }
  [[nodiscard]] float getTangentialAccelVar() const { return config_.tangentialAccelVar; }
  void setRadialAccel(float accel) { config_.radialAccel = accel; }
  [[nodiscard]] float getRadialAccel() const { return config_.radialAccel; }
  void setRadialAccelVar(float accel) { config_.radialAccelVar = accel; }
  [[nodiscard]] float getRadialAccelVar() const { return config_.radialAccelVar; }
  void setRotationIsDir(bool on) { config_.rotationIsDir = on; }
  [[nodiscard]] bool getRotationIsDir() const { return config_.rotationIsDir; }
  void setStartRadius(float radius) { config_.startRadius = radius; }
  [[nodiscard]] float getStartRadius() const { return config_.startRadius; }
  void setStartRadiusVar(float radius) { config_.startRadiusVar = radius; }
  [[nodiscard]] float getStartRadiusVar() const { return config_.startRadiusVar; }
  void setEndRadius(float radius) { config_.endRadius = radius; }
  [[nodiscard]] float getEndRadius() const { return config_.endRadius; }
  void setEndRadiusVar(float radius) { config_.endRadiusVar = radius; }
  [[nodiscard]] float getEndRadiusVar() const { return config_.endRadiusVar; }
  void setRotatePerSecond(float degrees) { config_.rotatePerSecond = degrees; }
  [[nodiscard]] float getRotatePerSecond() const { return config_.rotatePerSecond; }
  void setRotatePerSecondVar(float degrees) { config_.rotatePerSecondVar = degrees; }
  [[nodiscard]] float getRotatePerSecondVar() const { return config_.rotatePerSecondVar; }
  /// Additive blending (source alpha, one) when on; the standard over blend when off.
  void setBlendAdditive(bool additive);
  [[nodiscard]] bool isBlendAdditive() const;

 protected:
  ParticleSystem() = default;
  ~ParticleSystem() override;

 private:
  /// A uniform number in [-1, 1] from the system's own generator.
  float randomMinus1To1();
  void emit(int count);

  ParticleConfig config_;
  std::string file_;
  RefPtr<Texture2D> texture_;
  bool active_ = false;
  bool autoRemoveOnFinish_ = false;
  float elapsed_ = 0.f;
  float emitCounter_ = 0.f;
  std::vector<float> lives_;  // seconds left for each live particle
  uint32_t randomState_ = 1;
};

/// The built-in looks as kinds of their own (so a dynamic_cast tells them apart).
template <ParticlePreset kPreset>
class ParticlePresetSystem : public ParticleSystem {
 public:
  /// The preset with its default capacity, active.
  static ParticlePresetSystem* create();
  static ParticlePresetSystem* createWithTotalParticles(int totalParticles);
  bool init() override;
  bool initWithTotalParticles(int totalParticles) override;

 protected:
  ParticlePresetSystem() = default;
};

using ParticleFire = ParticlePresetSystem<ParticlePreset::Fire>;
using ParticleFireworks = ParticlePresetSystem<ParticlePreset::Fireworks>;
using ParticleSun = ParticlePresetSystem<ParticlePreset::Sun>;
using ParticleGalaxy = ParticlePresetSystem<ParticlePreset::Galaxy>;
using ParticleFlower = ParticlePresetSystem<ParticlePreset::Flower>;
using ParticleMeteor = ParticlePresetSystem<ParticlePreset::Meteor>;
using ParticleSpiral = ParticlePresetSystem<ParticlePreset::Spiral>;
using ParticleExplosion = ParticlePresetSystem<ParticlePreset::Explosion>;
using ParticleSmoke = ParticlePresetSystem<ParticlePreset::Smoke>;
using ParticleSnow = ParticlePresetSystem<ParticlePreset::Snow>;
using ParticleRain = ParticlePresetSystem<ParticlePreset::Rain>;

}  // namespace engine
