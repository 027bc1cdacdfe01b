// The particle-file reader and the preset definitions.
#include "engine/nodes/ParticleConfig.h"

#include "engine/storage/PropertyList.h"

namespace engine {
namespace {

// Turns a particle property list, or a named preset, into a filled ParticleConfig. The reader
// checks the particle count and emitter type first, then copies the remaining keys through small
// helpers that read a missing number as 0. The preset builder starts from common values and lets
// one switch case adjust them. Both finish by deriving the emission rate from the particle count
// and the final life, so that step has to stay last.
float number(const PlistValue& dict, const char* key) {
  const PlistValue* v = dict.find(key);
  return v ? static_cast<float>(v->toDouble(0.0)) : 0.f;
}

// Joins the prefix with each channel name, so "startColor" reads "startColorRed" to
// "startColorAlpha". A missing channel is 0, which means a colour without an alpha key comes out
// fully transparent.
Color4F colour(const PlistValue& dict, const char* prefix) {
  std::string p(prefix);
  return {number(dict, (p + "Red").c_str()), number(dict, (p + "Green").c_str()),
          number(dict, (p + "Blue").c_str()), number(dict, (p + "Alpha").c_str())};
}

// Emitting at this rate for one lifespan produces totalParticles: 100 particles with life 2 give
// 50. A life of 0 or below gives rate 0 instead of a division by zero or a negative rate.
float rateFor(int totalParticles, float life) {
  return life > 0.f ? static_cast<float>(totalParticles) / life : 0.f;
}

}  // namespace

// Works on a local copy and assigns out only at the end, so on failure the caller's config is
// untouched and error holds the reason. Only maxParticles is mandatory; other keys may be absent.
bool readParticleConfig(const PlistValue& dict, ParticleConfig& out, std::string& error) {
  const PlistValue* max = dict.find("maxParticles");
  if (max == nullptr) {
    error = "no \"maxParticles\" entry";
    return false;
  }
  // The fallback of -1 lies outside the accepted range, so a value that yields it is refused
  // rather than read as 0.
  double total = max->toDouble(-1.0);
  // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
  if (!(total >= 0.0) || total > kMaxTotalParticles) {
    error = "\"maxParticles\" must be 0 to " + std::to_string(kMaxTotalParticles);
    return false;
  }
  // The cast drops fractions, so 1.9 counts as 1, and an absent key reads as 0, the gravity mode.
  int mode = static_cast<int>(number(dict, "emitterType"));
  if (mode != 0 && mode != 1) {
    error = "\"emitterType\" must be 0 (gravity) or 1 (radius)";
    return false;
  }

  ParticleConfig c;
  // A fractional count is cut down: 10.7 becomes 10.
  c.totalParticles = static_cast<int>(total);
  // Plain numbers: file key -> field.
  static const struct {
    const char* key;
    // A pointer to member lets one loop fill all the plain floats; another such key needs only a
    // row in the table.
    float ParticleConfig::*field;
  } kNumbers[] = {
      {"duration", &ParticleConfig::duration},
      {"particleLifespan", &ParticleConfig::life},
      {"particleLifespanVariance", &ParticleConfig::lifeVar},
      {"angle", &ParticleConfig::angle},
      {"angleVariance", &ParticleConfig::angleVar},
      {"startParticleSize", &ParticleConfig::startSize},
      {"startParticleSizeVariance", &ParticleConfig::startSizeVar},
      {"finishParticleSize", &ParticleConfig::endSize},
      {"finishParticleSizeVariance", &ParticleConfig::endSizeVar},
      {"rotationStart", &ParticleConfig::startSpin},
      {"rotationStartVariance", &ParticleConfig::startSpinVar},
      {"rotationEnd", &ParticleConfig::endSpin},
      {"rotationEndVariance", &ParticleConfig::endSpinVar},
      {"speed", &ParticleConfig::speed},
      {"speedVariance", &ParticleConfig::speedVar},
      {"radialAcceleration", &ParticleConfig::radialAccel},
      {"radialAccelVariance", &ParticleConfig::radialAccelVar},
      {"tangentialAcceleration", &ParticleConfig::tangentialAccel},
      {"tangentialAccelVariance", &ParticleConfig::tangentialAccelVar},
      // The designer format names the radii by size: the birth radius is the larger one.
      {"maxRadius", &ParticleConfig::startRadius},
      {"maxRadiusVariance", &ParticleConfig::startRadiusVar},
      {"minRadius", &ParticleConfig::endRadius},
      {"minRadiusVariance", &ParticleConfig::endRadiusVar},
      {"rotatePerSecond", &ParticleConfig::rotatePerSecond},
      {"rotatePerSecondVariance", &ParticleConfig::rotatePerSecondVar},
  };
  // An absent key stores 0 here, replacing whatever default ParticleConfig gave the field.
  for (const auto& entry : kNumbers) c.*entry.field = number(dict, entry.key);
  // The cast relies on the check above, which leaves only 0 and 1.
  c.emitterMode = static_cast<ParticleConfig::EmitterMode>(mode);
  int positionType = static_cast<int>(number(dict, "positionType"));
  // Unlike emitterType, an unknown position type is no error: 3 or -1 falls back to Free.
  c.positionType = positionType >= 0 && positionType <= 2
                       ? static_cast<ParticleConfig::PositionType>(positionType)
                       : ParticleConfig::PositionType::Free;
  c.sourcePosition = {number(dict, "sourcePositionx"), number(dict, "sourcePositiony")};
  c.posVar = {number(dict, "sourcePositionVariancex"), number(dict, "sourcePositionVariancey")};
  c.gravity = {number(dict, "gravityx"), number(dict, "gravityy")};
  c.startColor = colour(dict, "startColor");
  c.startColorVar = colour(dict, "startColorVariance");
  // The file says "finish" where the fields say "end".
  c.endColor = colour(dict, "finishColor");
  c.endColorVar = colour(dict, "finishColorVariance");
  // The blend factors are read only when present, so the struct's defaults survive a missing key;
  // a plain number() call would overwrite them with 0.
  if (dict.find("blendFuncSource"))
    c.blendSource = static_cast<int>(number(dict, "blendFuncSource"));
  if (dict.find("blendFuncDestination")) {
    c.blendDestination = static_cast<int>(number(dict, "blendFuncDestination"));
  }
  if (const PlistValue* texture = dict.find("textureFileName"))
    c.textureFileName = texture->toString();
  if (const PlistValue* data = dict.find("textureImageData")) {
    // Only the presence of non-empty data is recorded; the image itself is neither decoded nor
    // kept in the config here.
    c.hasEmbeddedTexture = !data->toString().empty();
  }
  if (const PlistValue* dir = dict.find("rotationIsDir")) c.rotationIsDir = dir->toBool();

  // Needs both totalParticles and life, so it runs after the number table has been applied.
  c.emissionRate = rateFor(c.totalParticles, c.life);
  out = c;
  return true;
}

// Gives a suggested count per preset; makePresetConfig does not consult it and uses the count it
// is passed. The switch has no default label, and a value outside the enumerators ends at the
// final 0.
int presetDefaultTotalParticles(ParticlePreset preset) {
  switch (preset) {
    case ParticlePreset::Fire:
      return 240;
    case ParticlePreset::Fireworks:
      return 1200;
    case ParticlePreset::Sun:
      return 320;
    case ParticlePreset::Galaxy:
      return 260;
    case ParticlePreset::Flower:
      return 220;
    case ParticlePreset::Meteor:
      return 160;
    case ParticlePreset::Spiral:
      return 500;
    case ParticlePreset::Explosion:
      return 600;
    case ParticlePreset::Smoke:
      return 180;
    case ParticlePreset::Snow:
      return 650;
    case ParticlePreset::Rain:
      return 900;
  }
  return 0;
}

// Sets the shared values, then lets the chosen case override them. A field that neither part sets
// keeps its ParticleConfig default, including the emitter mode, which no case touches.
// totalParticles is taken as given, without the range check the file reader makes.
ParticleConfig makePresetConfig(ParticlePreset preset, int totalParticles) {
  // Looks of our own: warm colours rising for fire and sun, swirls in radius-like gravity setups
  // for galaxy, flower and spiral, a one-shot burst for explosion, falling streams for snow and
  // rain. Every preset is endless except the explosion.
  ParticleConfig c;
  c.totalParticles = totalParticles;
  c.duration = kParticleDurationInfinity;
  c.blendSource = 0x0302;  // SRC_ALPHA
  c.blendDestination = 1;  // ONE: additive, so overlapping particles glow
  c.textureFileName = "";
  switch (preset) {
    case ParticlePreset::Fire:
      c.angle = 90.f, c.angleVar = 12.f, c.speed = 55.f, c.speedVar = 18.f;
      c.posVar = {36.f, 8.f}, c.life = 2.8f, c.lifeVar = 0.3f;
      c.startSize = 50.f, c.startSizeVar = 12.f, c.endSize = -1.f;
      // With additive blending a black particle adds nothing, so it fades out through its colour
      // although the end alpha stays 1. The same holds for Sun.
      c.startColor = {0.78f, 0.27f, 0.10f, 1.f}, c.endColor = {0.f, 0.f, 0.f, 1.f};
      break;
    case ParticlePreset::Fireworks:
      c.gravity = {0.f, -95.f}, c.angle = 90.f, c.angleVar = 22.f, c.speed = 170.f,
      c.speedVar = 45.f;
      c.life = 3.4f, c.lifeVar = 0.8f, c.startSize = 9.f, c.startSizeVar = 2.f, c.endSize = -1.f;
      c.startColor = {0.55f, 0.55f, 0.55f, 1.f}, c.startColorVar = {0.45f, 0.45f, 0.45f, 0.1f};
      c.endColor = {0.1f, 0.1f, 0.1f, 0.2f}, c.endColorVar = {0.1f, 0.1f, 0.1f, 0.2f};
      // Replaces the additive factor set above, so overlapping particles cover each other instead
      // of summing towards white.
      c.blendDestination = 0x0303;  // ONE_MINUS_SRC_ALPHA
      break;
    case ParticlePreset::Sun:
      c.angle = 90.f, c.angleVar = 360.f, c.speed = 18.f, c.speedVar = 4.f, c.life = 0.9f,
      c.lifeVar = 0.4f;
      c.startSize = 36.f, c.startSizeVar = 8.f, c.endSize = -1.f;
      c.startColor = {0.80f, 0.30f, 0.12f, 1.f}, c.endColor = {0.f, 0.f, 0.f, 1.f};
      break;
    case ParticlePreset::Galaxy:
      c.angle = 90.f, c.angleVar = 360.f, c.speed = 55.f, c.speedVar = 10.f;
      // The negative radial part pulls against the outward motion while the tangential part turns
      // it, which gives the swirl. Flower and Spiral use the same pairing with other strengths.
      c.radialAccel = -75.f, c.tangentialAccel = 75.f, c.tangentialAccelVar = 0.f;
      c.life = 3.8f, c.lifeVar = 1.f, c.startSize = 34.f, c.startSizeVar = 10.f, c.endSize = -1.f;
      c.startColor = {0.12f, 0.25f, 0.76f, 1.f}, c.startColorVar = {0.f, 0.f, 0.2f, 0.1f};
      break;
    case ParticlePreset::Flower:
      c.angle = 90.f, c.angleVar = 360.f, c.speed = 75.f, c.speedVar = 10.f;
      c.radialAccel = -55.f, c.tangentialAccel = 15.f, c.life = 3.8f, c.lifeVar = 1.f;
      c.startSize = 28.f, c.startSizeVar = 10.f, c.endSize = -1.f;
      c.startColor = {0.5f, 0.5f, 0.5f, 1.f}, c.startColorVar = {0.5f, 0.5f, 0.5f, 0.5f};
      break;
    case ParticlePreset::Meteor:
      c.gravity = {-190.f, 190.f}, c.angle = 90.f, c.angleVar = 360.f, c.speed = 14.f,
      c.speedVar = 5.f;
      c.life = 1.8f, c.lifeVar = 0.2f, c.startSize = 56.f, c.startSizeVar = 10.f, c.endSize = -1.f;
      c.startColor = {0.2f, 0.4f, 0.7f, 1.f}, c.startColorVar = {0.f, 0.f, 0.2f, 0.1f};
      break;
    case ParticlePreset::Spiral:
      // Angle, speed and life all have zero variance, so particles differ in colour but not in
      // these launch values; variance here would blur the spiral arm.
      c.angle = 90.f, c.angleVar = 0.f, c.speed = 140.f, c.speedVar = 0.f;
      c.radialAccel = -380.f, c.tangentialAccel = 45.f, c.life = 11.f, c.lifeVar = 0.f;
      c.startSize = 18.f, c.endSize = -1.f;
      c.startColor = {0.5f, 0.5f, 0.5f, 1.f}, c.startColorVar = {0.5f, 0.5f, 0.5f, 0.f};
      c.endColor = {0.5f, 0.5f, 0.5f, 1.f}, c.endColorVar = {0.5f, 0.5f, 0.5f, 0.f};
      break;
    case ParticlePreset::Explosion:
      c.duration = 0.1f, c.angle = 90.f, c.angleVar = 360.f, c.speed = 75.f, c.speedVar = 40.f;
      c.life = 4.5f, c.lifeVar = 2.f, c.startSize = 14.f, c.startSizeVar = 2.f, c.endSize = -1.f;
      c.startColor = {0.7f, 0.1f, 0.2f, 1.f}, c.startColorVar = {0.5f, 0.5f, 0.5f, 0.f};
      // An end alpha of 0 removes the particle's contribution through the SRC_ALPHA source factor,
      // so the grey end colour does not linger.
      c.endColor = {0.5f, 0.5f, 0.5f, 0.f}, c.endColorVar = {0.5f, 0.5f, 0.5f, 0.f};
      break;
    case ParticlePreset::Smoke:
      c.angle = 90.f, c.angleVar = 8.f, c.speed = 22.f, c.speedVar = 8.f, c.posVar = {20.f, 0.f};
      c.life = 3.8f, c.lifeVar = 1.f, c.startSize = 55.f, c.startSizeVar = 10.f, c.endSize = -1.f;
      c.startColor = {0.8f, 0.8f, 0.8f, 1.f}, c.startColorVar = {0.02f, 0.02f, 0.02f, 0.f};
      // Same factor as Fireworks: additive puffs of this light grey would soon sum to white.
      c.blendDestination = 0x0303;
      break;
    case ParticlePreset::Snow:
      c.gravity = {0.f, -1.f}, c.angle = -90.f, c.angleVar = 6.f, c.speed = 6.f, c.speedVar = 1.f;
      // The position variance is horizontal only, so flakes start along a wide line rather than in
      // a block.
      c.radialAccel = 0.f, c.tangentialAccel = 0.f, c.posVar = {512.f, 0.f};
      c.life = 40.f, c.lifeVar = 12.f, c.startSize = 9.f, c.startSizeVar = 4.f, c.endSize = -1.f;
      // The colour stays white and only alpha drops to 0, so flakes fade without darkening.
      c.startColor = {1.f, 1.f, 1.f, 1.f}, c.endColor = {1.f, 1.f, 1.f, 0.f};
      c.blendDestination = 0x0303;
      break;
    case ParticlePreset::Rain:
      // Gravity has a sideways part equal to its downward one, which slants the streams slightly
      // against the much larger launch speed.
      c.gravity = {10.f, -10.f}, c.angle = -90.f, c.angleVar = 4.f, c.speed = 140.f,
      c.speedVar = 25.f;
      c.posVar = {512.f, 0.f}, c.life = 4.2f, c.lifeVar = 0.f;
      c.startSize = 4.f, c.startSizeVar = 2.f, c.endSize = -1.f;
      c.startColor = {0.7f, 0.8f, 1.f, 1.f}, c.endColor = {0.7f, 0.8f, 1.f, 0.5f};
      c.blendDestination = 0x0303;
      break;
  }
  // Computed after the switch because each case sets its own life: Fire with 240 particles gives
  // 240 / 2.8, about 85.7, and Snow with 650 gives 650 / 40 = 16.25.
  c.emissionRate = rateFor(totalParticles, c.life);
  return c;
}

}  // namespace engine
