// Loads arbitrary text as a sprite atlas (a property list file of frames and metadata). Checks
// that nothing crashes, that a refused atlas adds no frame, that an accepted one holds every
// frame its "frames" dictionary names with finite geometry and no negative size, and that
// removing the atlas takes all of them out again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PropertyList.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr const char* kAtlasName = "fuzz.plist";

using fuzz::check;

bool finite(float value) {
  return value == value && value - value == 0.f;
}

struct Setup {
  std::string root;
  engine::Texture2D* texture = nullptr;  // one picture for every atlas, so no file is needed
};

const Setup& setUp() {
  static const Setup setup = [] {
    Setup s;
    engine::setLogSink([](const std::string&) {});
    s.root = fuzz::makeTemporaryFolder("sprite_frame_cache_fuzz");
    engine::FileUtils::getInstance()->setResourceRoots({s.root});
    std::vector<std::uint8_t> pixels(64u * 64u * 4u, 0xff);
    auto* image = new engine::Image();
    check(image->initWithRawData(pixels.data(), pixels.size(), 64, 64));
    s.texture = new engine::Texture2D();
    check(s.texture->initWithImage(image));
    image->release();
    return s;
  }();
  return setup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Setup& setup = setUp();
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(setup.root + kAtlasName, std::ios::binary | std::ios::trunc);
    out << text;
  }
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  const bool loaded = cache->addSpriteFramesWithFile(kAtlasName, setup.texture);
  check(loaded == cache->isSpriteFramesWithFileLoaded(kAtlasName));
  if (!loaded) {
    check(cache->getSpriteFrameCount() == 0);
  } else {
    engine::PlistValue root;
    std::string error;
    check(engine::parsePropertyList(text, root, error));
    const engine::PlistValue* frames = root.find("frames");
    check(frames != nullptr && frames->isDict());
    for (const auto& entry : frames->dict()) {
      const engine::SpriteFrame* frame = cache->findSpriteFrame(entry.first);
      check(frame != nullptr);
      const engine::Rect& rect = frame->getRect();
      check(finite(rect.origin.x) && finite(rect.origin.y) && finite(rect.size.width) &&
            finite(rect.size.height));
      check(rect.size.width >= 0.f && rect.size.height >= 0.f);
      check(finite(frame->getOffset().x) && finite(frame->getOffset().y));
      check(frame->getOriginalSize().width >= 0.f && frame->getOriginalSize().height >= 0.f);
    }
    cache->removeSpriteFramesFromFile(kAtlasName);
    check(cache->getSpriteFrameCount() == 0);
  }
  engine::AutoreleasePool::getInstance().clear();
  return 0;
}
