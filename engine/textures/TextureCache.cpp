// The texture cache keyed by resolved path.
#include "engine/textures/TextureCache.h"

#include <cstdio>  // snprintf for the description lines

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

namespace engine {

// Keeps one counted reference per texture in a map and hands out plain pointers that callers must
// retain to outlive removal. Files are stored under their resolved path and ready-made images
// under the caller's key, in the same map. Lookups try the map before decoding, and the removal
// methods give up only the cache's reference.
TextureCache* TextureCache::getInstance() {
  static TextureCache instance;
  return &instance;
}

TextureCache::TextureCache() = default;

// Only the cache's own references go: a texture another object still holds stays alive.
TextureCache::~TextureCache() { removeAllTextures(); }

void TextureCache::reset() { getInstance()->removeAllTextures(); }

Texture2D* TextureCache::addImage(const std::string& path) {
  std::string full = FileUtils::getInstance()->fullPathForFilename(path);
  if (full.empty()) return nullptr;
  auto it = state_.textures.find(full);
  // A hit skips decoding, so a file changed on disk is not read again while its texture is cached.
  if (it != state_.textures.end()) return it->second;

  Image image;
  if (!image.initWithImageFile(full)) return nullptr;
  auto texture = RefPtr<Texture2D>::adopt(new Texture2D());  // the cache's reference
  texture->initWithImage(&image);  // cannot fail for a decoded image
  texture->setPath(full);
  // Stored only once decoded and named, so a failed load leaves no entry and a later call tries
  // again.
  return state_.textures[full] = std::move(texture);
}

Texture2D* TextureCache::addImage(const Image* image, const std::string& key) {
  if (key.empty()) {
    log("TextureCache: addImage refused: empty key");
    return nullptr;
  }
  auto it = state_.textures.find(key);
  // Returned before the image is looked at: a second image under the same key is ignored, even a
  // null one.
  if (it != state_.textures.end()) return it->second;
  auto texture = RefPtr<Texture2D>::adopt(new Texture2D());  // the cache's reference
  if (!texture->initWithImage(image)) return nullptr;
  texture->setPath(key);
  return state_.textures[key] = std::move(texture);
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
  // The exact key goes first because a key given with an image need not be a path; only then is it
  // resolved as a file name.
  auto it = state_.textures.find(key);
  if (it != state_.textures.end()) return it->second;
  std::string full = FileUtils::getInstance()->findFullPath(key);
  it = full.empty() ? state_.textures.end() : state_.textures.find(full);
  return it == state_.textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
  for (auto it = state_.textures.begin(); it != state_.textures.end(); ++it) {
    // Compares pointers rather than using the texture's path, which setPath can change. Each
    // texture has one entry, so the search stops at the first match.
    if (it->second == texture) {
      const RefPtr<Texture2D> removed = std::move(it->second);  // let go after the erase
      state_.textures.erase(it);
      return;
    }
  }
}

void TextureCache::removeTextureForKey(const std::string& key) {
  // Goes through getTextureForKey, so an unresolved file name works here as well.
  if (Texture2D* texture = getTextureForKey(key)) removeTexture(texture);
}

void TextureCache::removeUnusedTextures() {
  for (auto it = state_.textures.begin(); it != state_.textures.end();) {
    // Frames in SpriteFrameCache hold references too, so unused frames have to be removed first
    // for their textures to get down to 1.
    if (it->second->getReferenceCount() == 1) {
      it = state_.textures.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::removeAllTextures() {
  // Emptied before the textures go, so nothing they release finds a half-cleared cache.
  std::map<std::string, RefPtr<Texture2D>> textures;
  textures.swap(state_.textures);
}

std::string TextureCache::getCachedTextureInfo() const {
  std::string info;
  unsigned long long totalBytes = 0;
  char line[64];
  for (const auto& [key, texture] : state_.textures) {
    // Counts four bytes per pixel whether or not pixels are kept. A 100 x 50 texture gives 20000
    // bytes, shown as 19 KB.
    unsigned long long bytes = 4ull * static_cast<unsigned long long>(texture->getPixelsWide()) *
                               static_cast<unsigned long long>(texture->getPixelsHigh());
    totalBytes += bytes;
    std::snprintf(line, sizeof line, "\" rc=%u %d x %d => %llu KB\n", texture->getReferenceCount(),
                  texture->getPixelsWide(), texture->getPixelsHigh(), bytes / 1024);
    // The key is joined as a string, outside the fixed buffer, so a long path is not cut; line
    // begins with its closing quote.
    info += "\"" + key + line;
  }
  // Divides the byte sum once, so the total can exceed the sum of the rounded lines: two textures
  // of 20000 bytes show 19 KB each but 39 KB together.
  std::snprintf(line, sizeof line, "TextureCache: %zu textures, %llu KB", state_.textures.size(),
                totalBytes / 1024);
  return info + line;
}

}  // namespace engine
