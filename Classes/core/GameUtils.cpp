// Random draws, rank titles, screenshots and splitting.
#include "core/GameUtils.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "zvk/StringUtil.h"

namespace {

// The multiplier and increment of the own generator (a classic linear congruential step).
constexpr uint32_t kSeedMultiplier = 214013u;
constexpr uint32_t kSeedIncrement = 2531011u;
// Nearest single-precision value to 1/65535: maps the 16 high state bits onto [0, 1].
constexpr float kUnitScale = 1.5259022e-5f;
constexpr long long kLrand48Max = 2147483647LL;
// Names tried for one second's screenshots before giving up.
constexpr int kMaxShotNames = 1000;

struct LevelStep {
  long long from;
  const char* title;
};

// Lower bounds in ascending order; a count takes the title of the last bound it reaches.
constexpr std::array<LevelStep, 21> kLevels{{
    {100LL, "长工"},       {200LL, "佃户"},      {400LL, "贫农"},      {600LL, "渔夫"},
    {1000LL, "猎人"},      {2000LL, "中农"},     {4000LL, "富农"},     {6000LL, "掌柜"},
    {10000LL, "商人"},     {20000LL, "衙役"},    {50000LL, "小财主"},  {100000LL, "大财主"},
    {200000LL, "小地主"},  {500000LL, "大地主"}, {1000000LL, "知县"},  {2000000LL, "通判"},
    {5000000LL, "知府"},   {10000000LL, "总督"}, {20000000LL, "巡抚"}, {50000000LL, "丞相"},
    {100000000LL, "帝王"},
}};
constexpr const char* kLowestLevel = "短工";

// The last screenshot name handed out, so shots within one second get distinct names even when
// the first one has not been written yet.
std::string g_sLastShotBase;
int g_iLastShotIndex = 0;

}  // namespace

uint32_t GameUtils::m_iSeed = 0;

std::string intToString(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return text;
}

uint32_t GameUtils::step() {
  m_iSeed = m_iSeed * kSeedMultiplier + kSeedIncrement;  // unsigned: wraps modulo 2^32
  return m_iSeed;
}

int GameUtils::getRandomInt(int a, int b) {
  if (a > b) std::swap(a, b);
  const uint32_t s = step();
  const uint32_t v = s ^ (s >> 15);
  const uint32_t n =
      static_cast<uint32_t>(b) - static_cast<uint32_t>(a) + 1u;  // 0 for the full int range
  const uint32_t offset = n == 0 ? v : v % n;
  // Added in unsigned arithmetic: the sum lies in [a, b], so it converts back without loss.
  return static_cast<int>(static_cast<uint32_t>(a) + offset);
}

float GameUtils::getRandomFloat(float a, float b) {
  const uint32_t s = step();
  return a + (static_cast<float>(s >> 16) * kUnitScale) * (b - a);
}

void GameUtils::doRandomSeed(int seed) {
  m_iSeed = seed != 0 ? static_cast<uint32_t>(seed) : static_cast<uint32_t>(std::time(nullptr));
}

float GameUtils::rangerandom(int a, int b) {
  const long long lo = a < b ? a : b;
  const long long hi = a < b ? b : a;
  return static_cast<float>(lo + (hi - lo) * static_cast<long long>(lrand48()) / kLrand48Max);
}

uint32_t GameUtils::getSeed() {
  return m_iSeed;
}

void GameUtils::setSeed(uint32_t state) {
  m_iSeed = state;
}

std::string GameUtils::caclLevel(long long coins) {
  const char* title = kLowestLevel;
  for (const LevelStep& level : kLevels) {
    if (coins < level.from) break;
    title = level.title;
  }
  return title;
}

bool GameUtils::getScreenData(std::string& path) {
  engine::Director* director = engine::Director::getInstance();
  engine::Scene* scene = director->getRunningScene();
  if (scene == nullptr) {
    engine::log("getScreenData: no running scene to capture");
    return false;
  }
  const engine::Size window = director->getWinSize();
  engine::RenderTexture* texture = engine::RenderTexture::create(static_cast<int>(window.width),
                                                                 static_cast<int>(window.height));
  if (texture == nullptr) return false;  // the engine logged the refused size

  texture->begin();
  if (engine::Renderer* renderer = director->getRenderer())
    scene->visit(*renderer, engine::AffineTransform::IDENTITY);
  texture->end();

  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char base[64];
  std::strftime(base, sizeof base, "ScreenShot%Y%m%d%H%M%S", &local);

  // A name already handed out or already on disk gets the next free "_N" suffix.
  int index = g_sLastShotBase == base ? g_iLastShotIndex + 1 : 1;
  // Looked up directly: FileUtils answers an absolute path as found without looking at the disk.
  const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
  std::string name;
  for (int tries = 0;; ++index, ++tries) {
    if (tries == kMaxShotNames) {
      engine::log("getScreenData: no free file name for %s", base);
      return false;
    }
    name = std::string(base) + (index == 1 ? "" : "_" + intToString(index)) + ".jpg";
    std::error_code error;
    if (!std::filesystem::exists(writable + name, error)) break;
  }
  if (!texture->saveToFile(name, engine::RenderTexture::Format::JPEG, true, nullptr)) return false;
  g_sLastShotBase = base;
  g_iLastShotIndex = index;
  path = name;
  return true;
}

std::vector<std::string> GameUtils::split(const std::string& text, const std::string& separator) {
  if (separator.empty()) return {text};
  // The appended separator turns the final stretch, even an empty one, into a piece of its own.
  return zvk::StringUtil::splitString(text + separator, separator);
}
