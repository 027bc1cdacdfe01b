// SDL textures of engine textures, by content id.
#include "engine/render/detail/TextureStore.h"

#include <SDL.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

namespace engine::render::detail {

TextureRef createTexture(SDL_Renderer* renderer, const uint8_t* rgba, int width, int height) {
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  bool opaque = true;
  for (std::size_t i = 0; i < count && opaque; ++i) opaque = rgba[i * 4 + 3] == 255;
  // Opaque pictures go in a format without alpha: SDL then blends them at an opacity below 255
  // with its per-surface alpha blitter instead of the much slower per-pixel one.
  const Uint32 format = opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, width, height);
  if (texture == nullptr) {
    log("render: no texture of %d x %d pixels: %s", width, height, SDL_GetError());
    return {};
  }
  std::vector<uint8_t> converted(count * 4);
  SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, format,
                    converted.data(), width * 4);
  SDL_UpdateTexture(texture, nullptr, converted.data(), width * 4);
  return TextureRef{texture, width, height, opaque};
}

TextureRef TextureStore::get(const Texture2D& texture) {
  const uint64_t id = texture.getContentId();
  if (const TextureRef* found = lru_.find(id)) return *found;
  TextureRef ref;
  const int w = texture.getPixelsWide();
  const int h = texture.getPixelsHigh();
  const std::vector<uint8_t>& kept = texture.getPixels();
  if (w > 0 && h > 0 &&
      kept.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
    ref = createTexture(sdl_, kept.data(), w, h);
  } else if (!texture.getPath().empty()) {
    // Loaded before drawing began, so its pixels were not kept: decode the file once more.
    Image image;
    if (image.initWithImageFile(texture.getPath())) {
      ++decodes_;
      ref = createTexture(sdl_, image.getData().data(), image.getWidth(), image.getHeight());
    }
  } else {
    log("render: texture %llu (%d x %d) has no pixels and no file; it is not drawn",
        static_cast<unsigned long long>(id), w, h);
  }
  if (ref.texture != nullptr) ++uploads_;
  lru_.insert(id, ref);  // a failure is kept too, so it is logged once
  return ref;
}

TextureRef TextureStore::getFontPage(const std::string& fontFile, const std::string& pageName) {
  if (const TextureRef* found = pages_.find(fontFile)) return *found;
  FileUtils* files = FileUtils::getInstance();
  const std::string fontPath = files->findFullPath(fontFile);
  const std::size_t slash = fontPath.find_last_of('/');
  const std::string pagePath =
      (slash == std::string::npos ? std::string() : fontPath.substr(0, slash + 1)) + pageName;
  TextureRef ref;
  Image image;
  if (!fontPath.empty() && !pageName.empty() && image.initWithImageFile(pagePath)) {
    ++decodes_;
    ref = createTexture(sdl_, image.getData().data(), image.getWidth(), image.getHeight());
    if (ref.texture != nullptr) ++uploads_;
  } else {
    log("render: bitmap font '%s' has no page image '%s'; its text is not drawn", fontFile.c_str(),
        pageName.c_str());
  }
  pages_.insert(fontFile, ref);
  return ref;
}

}  // namespace engine::render::detail
