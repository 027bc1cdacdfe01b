// Render textures: a picture the renderer draws into, a sprite that shows it, saves after the
// frame.
#include "engine/nodes/RenderTexture.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/AfterDraw.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/sprites/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

namespace engine {
namespace {

// Adding 0.5 rounds to the nearest byte, so 0.5 gives 128. NaN would survive this clamp, and its
// conversion to an integer is undefined; clear therefore passes its channels through clamp01
// first.
uint8_t toByte(float channel) {
  return static_cast<uint8_t>(std::clamp(channel, 0.f, 1.f) * 255.f + 0.5f);
}

// NaN fails the comparison and becomes 0.
float clamp01(float v) { return v > 0.f ? std::min(v, 1.f) : 0.f; }

// Only the text is lowered, so the suffix must be given in lower case: "SHOT.PNG" matches ".png".
// The length test keeps the index below from wrapping around, and the unsigned char cast is needed
// because std::tolower is undefined for negative values.
bool endsWith(const std::string& text, const char* suffix) {
  const std::size_t n = std::char_traits<char>::length(suffix);
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != suffix[i]) return false;
  }
  return true;
}

// The format decides the encoder, so the file name is made to carry its extension.
std::string withExtension(const std::string& path, bool jpeg) {
  // An extension of the other format is kept, not replaced: "a.png" saved as JPEG becomes
  // "a.png.jpg".
  if (jpeg) return endsWith(path, ".jpg") || endsWith(path, ".jpeg") ? path : path + ".jpg";
  return endsWith(path, ".png") ? path : path + ".png";
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
  auto* texture = new RenderTexture();
  return autoreleaseIfInitialised(texture, texture->initWithWidthAndHeight(width, height));
}

bool RenderTexture::initWithWidthAndHeight(int width, int height) {
  // Checked before anything is allocated, so the buffer size below is bounded by kMaxSide.
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    log("RenderTexture: refused %d x %d pixels (1 to %d each)", width, height, kMaxSide);
    return false;
  }
  if (!Node::init()) return false;
  width_ = width;
  height_ = height;
  setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));

  // Four bytes per pixel, all zero, so the picture starts as transparent black. The sides are
  // widened before multiplying so the product is not computed in int.
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  const auto texture = RefPtr<Texture2D>::adopt(new Texture2D());  // the sprite holds it too
  texture->updateWithPixels(pixels_.data(), pixels_.size(), width, height);
  sprite_ = Sprite::createWithTexture(texture);
  // With its anchor at zero the sprite starts at the node's origin and covers the content size set
  // above.
  sprite_->setAnchorPoint(Vec2::ZERO);
  addChild(sprite_);
  return true;
}

// begin and end do not nest: a second begin is ignored, and the first end closes the target. The
// flag changes even when there is no renderer.
void RenderTexture::begin() {
  if (drawing_) return;
  drawing_ = true;
  if (Renderer* renderer = Director::getInstance()->getRenderer()) renderer->beginTarget(*this);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  // Clearing comes first so that clearColor_ and the pixels are already set when the renderer
  // receives this target.
  clear(r, g, b, a);
  begin();
}

void RenderTexture::end() {
  if (!drawing_) return;
  drawing_ = false;
  if (Renderer* renderer = Director::getInstance()->getRenderer()) renderer->endTarget(*this);
}

void RenderTexture::clear(float r, float g, float b, float a) {
  clearColor_ = Color4F{clamp01(r), clamp01(g), clamp01(b), clamp01(a)};
  const uint8_t pixel[4] = {toByte(clearColor_.r), toByte(clearColor_.g), toByte(clearColor_.b),
                            toByte(clearColor_.a)};
  // The index modulo 4 picks the channel: (1, 0, 0, 0.5) repeats the bytes 255, 0, 0, 128.
  for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = pixel[i % 4];
  showPicture();
}

// The length must match exactly, so a 2 x 2 picture takes 16 bytes. The data is copied, and the
// caller may release its buffer afterwards.
bool RenderTexture::updatePixels(const uint8_t* rgba, std::size_t length) {
  if (rgba == nullptr || length != pixels_.size()) {
    log("RenderTexture: updatePixels refused: %zu bytes for %d x %d pixels", length, width_, height_);
    return false;
  }
  pixels_.assign(rgba, rgba + length);
  showPicture();
  return true;
}

// Uploads pixels_ to the sprite's texture. Code that changes pixels_ has to call this, or the
// screen keeps the old picture.
void RenderTexture::showPicture() {
  if (sprite_ != nullptr && sprite_->getTexture() != nullptr) {
    sprite_->getTexture()->updateWithPixels(pixels_.data(), pixels_.size(), width_, height_);
  }
}

// The caller owns the returned image and must release it; saveToFile does so by adopting it into a
// RefPtr.
Image* RenderTexture::newImage() const {
  auto* image = new Image();
  image->initWithRawData(pixels_.data(), pixels_.size(), width_, height_);
  return image;
}

bool RenderTexture::saveToFile(const std::string& fileName, Format format, bool isRGBA,
                               const SaveCallback& callback) {
  // The name is taken under the writable path even when it looks absolute.
  std::string relative = fileName;
  while (!relative.empty() && relative.front() == '/') relative.erase(relative.begin());
  std::string path = relative.empty() ? std::string() : FileUtils::getInstance()->resolveWritePath(relative);
  if (relative.empty()) log("RenderTexture: saveToFile refused: empty file name");
  // True means only that the name was accepted. The work is queued even for a refused name, so the
  // callback still arrives, with ok false.
  const bool accepted = !path.empty();
  // Hold the texture until the work has run, even if its owner lets go of it; the hold goes when
  // the work is done or dropped (a Director reset before the frame).
  runAfterDraw([hold = RefPtr<RenderTexture>(this), path, format, isRGBA, callback] {
    RenderTexture* self = hold;
    bool ok = false;
    std::string target = path;
    if (!path.empty()) {
      const bool jpeg = format == Format::JPEG;
      target = withExtension(path, jpeg);
      // The pixels are read when the work runs, not when saveToFile was called, so changes made to
      // them in between are saved too.
      const auto image = RefPtr<Image>::adopt(self->newImage());
      // JPEG has no alpha channel, so it overrides isRGBA.
      ok = image->saveToFile(target, !isRGBA || jpeg);
    }
    // Receives the final path, including any extension that was added.
    if (callback) callback(self, target, ok);
  });
  return accepted;
}

}  // namespace engine
