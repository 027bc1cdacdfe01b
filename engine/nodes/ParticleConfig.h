// Every emitter property of a particle system as one plain definition, the reader of particle
// property lists (the common designer format) and the built-in presets. Any thread (no state).
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class PlistValue;

/// A system file asking for more particles than this is refused as damaged.
constexpr int kMaxTotalParticles = 100000;
/// Duration of an emitter that never stops.
constexpr float kParticleDurationInfinity = -1.f;

/// The emitter definition; the defaults make an idle system of no particles.
struct ParticleConfig {
  enum class EmitterMode { Gravity = 0, Radius = 1 };
  enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

  int totalParticles = 0;                      // capacity
  float duration = kParticleDurationInfinity;  // seconds, -1 endless
  float emissionRate = 0.f;                    // particles per second
  EmitterMode emitterMode = EmitterMode::Gravity;
  PositionType positionType = PositionType::Free;
  Vec2 sourcePosition;                        // emitter position in the node's space
  Vec2 posVar;                                // variance of the birth position
  float life = 0.f, lifeVar = 0.f;            // seconds
  float angle = 0.f, angleVar = 0.f;          // degrees
  float startSize = 0.f, startSizeVar = 0.f;  // points
  float endSize = 0.f, endSizeVar = 0.f;      // points; -1 keeps the start size
  float startSpin = 0.f, startSpinVar = 0.f;  // degrees
  float endSpin = 0.f, endSpinVar = 0.f;      // degrees
  Color4F startColor{0.f, 0.f, 0.f, 0.f}, startColorVar{0.f, 0.f, 0.f, 0.f};
  Color4F endColor{0.f, 0.f, 0.f, 0.f}, endColorVar{0.f, 0.f, 0.f, 0.f};
  int blendSource = 1;  // GL blend factors (ONE, ONE_MINUS_SRC_ALPHA by default)
  int blendDestination = 0x0303;
  std::string textureFileName;      // as the file names it
  bool hasEmbeddedTexture = false;  // the file carries its own image data

  // Gravity mode.
  Vec2 gravity;
  float speed = 0.f, speedVar = 0.f;  // points per second
  float tangentialAccel = 0.f, tangentialAccelVar = 0.f;
  float radialAccel = 0.f, radialAccelVar = 0.f;
  bool rotationIsDir = false;

  // Radius mode.
  float startRadius = 0.f, startRadiusVar = 0.f;
  float endRadius = 0.f, endRadiusVar = 0.f;
  float rotatePerSecond = 0.f, rotatePerSecondVar = 0.f;  // degrees per second
};

/// Reads a particle property list (its top dictionary). False with one English sentence in
/// `error` when "maxParticles" is missing, negative or above kMaxTotalParticles, or the emitter
/// type is neither 0 nor 1; `out` is then unchanged. Absent numbers read as 0; the emission rate
/// is maxParticles / particleLifespan (0 for no lifespan).
bool readParticleConfig(const PlistValue& dict, ParticleConfig& out, std::string& error);

/// The built-in looks.
enum class ParticlePreset {
  Fire,
  Fireworks,
  Sun,
  Galaxy,
  Flower,
  Meteor,
  Spiral,
  Explosion,
  Smoke,
  Snow,
  Rain
};

/// The definition of a preset with `totalParticles` capacity (its emission rate follows from
/// that capacity and its particle life).
[[nodiscard]] ParticleConfig makePresetConfig(ParticlePreset preset, int totalParticles);
/// The capacity a preset has when none is asked for.
[[nodiscard]] int presetDefaultTotalParticles(ParticlePreset preset);

}  // namespace engine
