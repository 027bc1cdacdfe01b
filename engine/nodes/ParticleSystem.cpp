// Particle systems: definitions, files, presets and the counting emitter.
#include "engine/nodes/ParticleSystem.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PropertyList.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace engine {
namespace {

// GL blend factors, by value: a back end maps them.
constexpr int kBlendOne = 1;
constexpr int kBlendSrcAlpha = 0x0302;
constexpr int kBlendOneMinusSrcAlpha = 0x0303;
// Has to be non-zero: the shifts and xors in randomMinus1To1 turn 0 into 0, so every draw would
// then be -1.
constexpr uint32_t kRandomSeed = 0x2F6B1D37u;

// Both ends are allowed, so 0 passes and gives a system that is full from the start. It runs ahead
// of the cast to size_t in initWithConfig, where a negative capacity would become an enormous
// reserve.
bool capacityAllowed(int totalParticles) {
  if (totalParticles >= 0 && totalParticles <= kMaxTotalParticles) return true;
  log("ParticleSystem: refused a capacity of %d particles (0 to %d)", totalParticles,
      kMaxTotalParticles);
  return false;
}

// Keeps the trailing slash so that a file name can be appended directly: "fx/fire.plist" gives
// "fx/", and a path without a slash gives "", which leaves the appended name as it is.
std::string folderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// --- creation -----------------------------------------------------------------------------------

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  auto* system = new ParticleSystem();
  if (system->init()) system->initWithFile(plistFile);  // on failure it stays empty
  return autoreleaseIfInitialised(system, true);
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int totalParticles) {
  auto* system = new ParticleSystem();
  return autoreleaseIfInitialised(system, system->init() && system->initWithTotalParticles(totalParticles));
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
  auto* system = new ParticleSystem();
  return autoreleaseIfInitialised(system, system->init() && system->initWithConfig(config));
}

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::init() {
  if (!Node::init()) return false;
  scheduleUpdate();  // paused until the system is on the stage
  return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
  std::string full = FileUtils::getInstance()->fullPathForFilename(plistFile);
  if (full.empty()) return false;  // logged by FileUtils
  PlistValue root = readPropertyListFile(full);
  if (root.isNull()) return false;  // logged by the reader
  // Parsed into a local, so a damaged file leaves config_ as it was.
  ParticleConfig config;
  std::string error;
  if (!readParticleConfig(root, config, error)) {
    log("ParticleSystem: '%s' is damaged: %s", full.c_str(), error.c_str());
    return false;
  }
  if (!initWithConfig(config)) return false;
  // Set only once the definition has been accepted, so getFile() does not report a file that
  // failed to load.
  file_ = plistFile;
  if (!config.textureFileName.empty() && !config.hasEmbeddedTexture) {
    // The texture sits beside the particle file, or anywhere the search paths find it.
    FileUtils* files = FileUtils::getInstance();
    // For "fx/fire.plist" naming "spark.png" this tries "fx/spark.png" first, then plain
    // "spark.png". If neither exists the load still succeeds, just without assigning a texture.
    std::string texturePath = files->findFullPath(folderOf(full) + config.textureFileName);
    if (texturePath.empty()) texturePath = files->findFullPath(config.textureFileName);
    if (texturePath.empty()) {
      log("ParticleSystem: '%s' names texture '%s', which is missing", full.c_str(),
          config.textureFileName.c_str());
    } else {
      setTexture(TextureCache::getInstance()->addImage(texturePath));
    }
  }
  return true;
}

// Only the capacity differs from the defaults, so the emission rate is 0: the system is active but
// emits nothing until a rate is set. Preset classes override this to fill in a whole look.
bool ParticleSystem::initWithTotalParticles(int totalParticles) {
  ParticleConfig config;
  config.totalParticles = totalParticles;
  return initWithConfig(config);
}

// The capacity check comes before any write, so a refused definition leaves the current one and
// its live particles alone. On success the old particles are discarded and emission starts at
// once, through resetSystem.
bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
  if (!capacityAllowed(config.totalParticles)) return false;
  config_ = config;
  lives_.clear();
  lives_.reserve(static_cast<std::size_t>(config_.totalParticles));
  resetSystem();
  return true;
}

void ParticleSystem::setTexture(Texture2D* texture) {
  texture_ = texture;
}

// --- emitter ------------------------------------------------------------------------------------

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();  // a cleaned-up system that enters again keeps emitting
}

// Rewinds the run but keeps the definition, texture and file. Reseeding matters as much as
// clearing: without it a restarted system would draw different lifetimes from its first run.
void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0.f;
  emitCounter_ = 0.f;
  lives_.clear();
  randomState_ = kRandomSeed;
}

// Leaves lives_ alone, so update goes on ageing the remaining particles. Clearing the counter
// drops any part interval already waited.
void ParticleSystem::stopSystem() {
  active_ = false;
  elapsed_ = config_.duration;
  emitCounter_ = 0.f;
}

float ParticleSystem::randomMinus1To1() {
  // xorshift32: small, fast and the same on every platform.
  randomState_ ^= randomState_ << 13;
  randomState_ ^= randomState_ >> 17;
  randomState_ ^= randomState_ << 5;
  // The divisor is half of 2^32 - 1, which maps the 32-bit state onto 0..2 before the shift to
  // -1..1. A state of 0x80000000 gives 0.
  return static_cast<float>(randomState_) / 2147483647.5f - 1.f;
}

// Stops early at capacity, so a count larger than the free room is cut short. With life 2 and
// lifeVar 0.5 each particle gets 1.5 to 2.5 seconds; a negative result becomes 0, and that
// particle is counted until the next update removes it.
void ParticleSystem::emit(int count) {
  for (int i = 0; i < count && !isFull(); ++i) {
    lives_.push_back(std::max(0.f, config_.life + config_.lifeVar * randomMinus1To1()));
  }
}

void ParticleSystem::update(float delta) {
  // Age first, so a particle born in this step lives its whole life from now.
  for (std::size_t i = 0; i < lives_.size();) {
    lives_[i] -= delta;
    // The index stays put after a removal, because the value moved in from the back has not been
    // aged yet in this step.
    if (lives_[i] <= 0.f) {
      lives_[i] = lives_.back();  // order is invisible: swap-remove
      lives_.pop_back();
    } else {
      ++i;
    }
  }
  if (active_) {
    if (config_.emissionRate > 0.f) {
      // The counter carries the unused time between steps: at 10 particles per second a delta of
      // 0.25 emits two and keeps 0.05. The rate check above also keeps this division away from
      // zero.
      const float interval = 1.f / config_.emissionRate;
      // A step that begins full adds no waiting time; otherwise a long full spell would end in a
      // burst as soon as places came free.
      if (!isFull()) emitCounter_ += delta;
      while (!isFull() && emitCounter_ > interval) {
        emit(1);
        emitCounter_ -= interval;
      }
    }
    elapsed_ += delta;
    // The endless value is tested first because -1 is below any elapsed time and would stop the
    // emitter at once. The comparison is strict and comes after emission: with a duration of 1 and
    // steps of 0.5, the third step still emits and then stops.
    if (config_.duration != kParticleDurationInfinity && config_.duration < elapsed_) stopSystem();
  }
  // Tested outside the active branch, so it covers an emitter that stopped in this very step as
  // well as one stopped earlier through stopSystem.
  if (!active_ && lives_.empty() && autoRemoveOnFinish_ && getParent() != nullptr) {
    // Keep this system alive to the end of the frame: the scheduler is still walking its list.
    retain();
    autorelease();
    unscheduleUpdate();
    removeFromParentAndCleanup(true);
  }
}

// --- properties ---------------------------------------------------------------------------------

void ParticleSystem::setTotalParticles(int total) {
  // Out-of-range values are clamped here, not refused as in the init methods: -5 becomes 0. The
  // emission rate is not recomputed from the new capacity.
  config_.totalParticles = std::clamp(total, 0, kMaxTotalParticles);
  if (lives_.size() > static_cast<std::size_t>(config_.totalParticles)) {
    lives_.resize(static_cast<std::size_t>(config_.totalParticles));
  }
}

void ParticleSystem::setBlendAdditive(bool additive) {
  config_.blendSource = additive ? kBlendSrcAlpha : kBlendOne;
  config_.blendDestination = additive ? kBlendOne : kBlendOneMinusSrcAlpha;
}

// Matches only the exact pair that setBlendAdditive(true) writes; a definition with other factors,
// such as one and one, reads as not additive.
bool ParticleSystem::isBlendAdditive() const {
  return config_.blendSource == kBlendSrcAlpha && config_.blendDestination == kBlendOne;
}

// --- presets ------------------------------------------------------------------------------------

template <ParticlePreset kPreset>
ParticlePresetSystem<kPreset>* ParticlePresetSystem<kPreset>::create() {
  auto* system = new ParticlePresetSystem<kPreset>();
  return autoreleaseIfInitialised(system, system->init());
}

template <ParticlePreset kPreset>
ParticlePresetSystem<kPreset>* ParticlePresetSystem<kPreset>::createWithTotalParticles(
    int totalParticles) {
  auto* system = new ParticlePresetSystem<kPreset>();
  // The qualified call runs only the base init. The preset's own init would first build the look
  // at its default capacity, only for the next call to replace it.
  return autoreleaseIfInitialised(
      system, system->ParticleSystem::init() && system->initWithTotalParticles(totalParticles));
}

template <ParticlePreset kPreset>
bool ParticlePresetSystem<kPreset>::init() {
  // The base init must come first, since it prepares the node and schedules updates. The second
  // call is virtual and lands in the preset version below.
  return ParticleSystem::init() && initWithTotalParticles(presetDefaultTotalParticles(kPreset));
}

template <ParticlePreset kPreset>
bool ParticlePresetSystem<kPreset>::initWithTotalParticles(int totalParticles) {
  // Checked before the preset is built because its emission rate is derived from this capacity. A
  // refusal ends here, so it is logged once.
  return capacityAllowed(totalParticles) &&
         initWithConfig(makePresetConfig(kPreset, totalParticles));
}

// The template's members are defined in this source file, so other sources can link only against
// the presets instantiated here. A new ParticlePreset value needs its own line.
template class ParticlePresetSystem<ParticlePreset::Fire>;
template class ParticlePresetSystem<ParticlePreset::Fireworks>;
template class ParticlePresetSystem<ParticlePreset::Sun>;
template class ParticlePresetSystem<ParticlePreset::Galaxy>;
template class ParticlePresetSystem<ParticlePreset::Flower>;
template class ParticlePresetSystem<ParticlePreset::Meteor>;
template class ParticlePresetSystem<ParticlePreset::Spiral>;
template class ParticlePresetSystem<ParticlePreset::Explosion>;
template class ParticlePresetSystem<ParticlePreset::Smoke>;
template class ParticlePresetSystem<ParticlePreset::Snow>;
template class ParticlePresetSystem<ParticlePreset::Rain>;

}  // namespace engine
