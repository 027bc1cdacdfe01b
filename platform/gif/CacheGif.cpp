// The GIF sprite: file lookup with its byte limit, decoding, one texture per frame, playback.
#include "platform/gif/CacheGif.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/Image.h"

namespace platform {

namespace {

// Turns a GIF into a list of textures with matching delays and swaps the sprite's texture as time
// passes. A load from a file finds the path, checks the size, reads the bytes and passes them to
// initWithGifData, which decodes them and uploads each frame. New frames are gathered in locals
// and replace the members only once all are ready. From then on update moves through them and
// showFrame sets the texture. The limits are shared by every sprite.
constexpr const char* kOwner = "CacheGif";

GifLimits& limits() {
  static GifLimits current;
  return current;
}

}  // namespace

// Applies to loads that start afterwards; sprites already loaded keep their frames.
void CacheGif::setLimits(const GifLimits& newLimits) {
  limits() = newLimits;
}
const GifLimits& CacheGif::getLimits() {
  return limits();
}
void CacheGif::resetLimits() {
  limits() = GifLimits{};
}

CacheGif* CacheGif::create(const std::string& fileName) {
  auto* sprite = new CacheGif();
  if (!sprite->init()) {
    // Gives up the reference from new, which frees the sprite, as nothing else holds it yet.
    sprite->release();
    return nullptr;
  }
  sprite->initWithGifFile(fileName);  // on failure the sprite stays empty; the line is logged
  sprite->autorelease();
  return sprite;
}

bool CacheGif::initWithGifFile(const std::string& fileName) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::string path = files->findFullPath(fileName);
  if (path.empty()) {
    engine::log("%s: \"%s\" not found; the sprite stays empty", kOwner, fileName.c_str());
    return false;
  }
  // Checked before reading, so an oversized file is never loaded into memory.
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(path, ec);
  if (ec) {
    engine::log("%s: \"%s\" cannot be read (%s); the sprite stays empty", kOwner, fileName.c_str(),
                ec.message().c_str());
    return false;
  }
  // A file of exactly the limit is still accepted.
  if (bytes > getLimits().maxFileBytes) {
    engine::log("%s: \"%s\" refused: %llu bytes is over the limit of %zu; the sprite stays empty",
                kOwner, fileName.c_str(), static_cast<unsigned long long>(bytes),
                getLimits().maxFileBytes);
    return false;
  }
  std::string contents;
  if (!files->getContents(path, contents)) return false;  // FileUtils has logged why
  if (!initWithGifData(reinterpret_cast<const uint8_t*>(contents.data()), contents.size(),
                       fileName)) {
    return false;
  }
  // Set last, because initWithGifData clears the name on success.
  fileName_ = fileName;
  return true;
}

bool CacheGif::initWithGifData(const uint8_t* data, std::size_t size,
                               const std::string& sourceName) {
  // The engine's image limit binds too, so no texture below is refused after the work is done.
  GifLimits checked = getLimits();
  checked.maxCanvasPixels = std::min(checked.maxCanvasPixels, engine::Image::getMaxPixelCount());
  GifAnimation animation;
  std::string error;
  if (!decodeGif(data, size, checked, animation, error)) {
    engine::log("%s: \"%s\" refused: %s; the sprite stays empty", kOwner, sourceName.c_str(),
                error.c_str());
    return false;
  }

  engine::Vector<engine::Texture2D*> textures;
  std::vector<float> delays;
  float duration = 0.f;
  for (const GifFrame& frame : animation.frames) {
    engine::Image* image = new engine::Image();
    auto* texture = new engine::Texture2D();
    // The && stops at the first failure, so a texture is never made from an image that did not
    // load.
    const bool made = image->initWithRawData(frame.rgba.data(), frame.rgba.size(), animation.width,
                                             animation.height) &&
                      texture->initWithImage(image);
    // Released before the result is tested, so both outcomes free the image.
    image->release();
    if (!made) {  // the image or texture has logged why
      texture->release();
      return false;
    }
    textures.pushBack(texture);
    // The vector holds the texture now, so the reference from new is dropped.
    texture->release();
    delays.push_back(frame.delaySeconds);
    duration += frame.delaySeconds;
  }

  // Textures and delays are replaced together, so one index is valid in both.
  textures_ = std::move(textures);
  delays_ = std::move(delays);
  duration_ = duration;
  fileName_.clear();
  elapsed_ = 0.f;
  // Frame 0 exists, since decodeGif refuses a file without frames.
  showFrame(0);
  scheduleUpdate();
  return true;
}

float CacheGif::getFrameDelay(int index) const {
  return index >= 0 && index < getFrameCount() ? delays_[static_cast<std::size_t>(index)] : 0.f;
}

engine::Texture2D* CacheGif::getFrameTexture(int index) const {
  // A negative index is stopped before the cast, which would turn it into a huge number.
  return index >= 0 ? textures_.at(static_cast<std::size_t>(index)) : nullptr;
}

void CacheGif::update(float delta) {
  Sprite::update(delta);
  // The negated comparison also rejects NaN. With fewer than two frames there is nothing to switch
  // to.
  if (textures_.size() < 2 || !(delta > 0.f) || !std::isfinite(delta)) return;
  elapsed_ += delta;
  // Whole passes change nothing; dropping them bounds the loop below after a long pause.
  if (elapsed_ >= duration_) elapsed_ = std::fmod(elapsed_, duration_);
  int frame = current_;
  // With delays 0.1, 0.2 and 0.1, frame 0 showing and a delta of 0.65, fmod leaves 0.25. Frame 0
  // uses 0.1 of it, and the remaining 0.15 is less than 0.2, so frame 1 shows.
  while (elapsed_ >= delays_[static_cast<std::size_t>(frame)]) {
    elapsed_ -= delays_[static_cast<std::size_t>(frame)];
    frame = (frame + 1) % getFrameCount();
  }
  if (frame != current_) showFrame(frame);
}

// Keeps current_ and the visible texture in step. The caller must pass an index that exists.
void CacheGif::showFrame(int index) {
  current_ = index;
  setTexture(textures_.at(static_cast<std::size_t>(index)));
}

}  // namespace platform
