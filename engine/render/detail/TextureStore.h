// Internal to engine/render: the SDL texture made from each engine texture, once per content
// (Texture2D::getContentId), kept while it is drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/detail/Canvas.h"
#include "engine/render/detail/TextureLru.h"

struct SDL_Renderer;

namespace engine {
class Texture2D;
}

namespace engine::render::detail {

class TextureStore {
 public:
  TextureStore(SDL_Renderer* renderer, std::size_t budgetBytes)
      : sdl_(renderer), lru_(budgetBytes), pages_(budgetBytes) {}

  /// The SDL texture of `texture`'s current content, made on first use from its kept pixels, or
  /// decoded again from its file when it kept none. A texture with neither gives an empty
  /// reference and one log line (once per content).
  TextureRef get(const Texture2D& texture);
  /// The page image of a bitmap font (`pageName`, relative to the folder of the .fnt file
  /// `fontFile`), decoded once and kept by the font file's name. Empty (one log line) when the
  /// image is missing or does not decode.
  TextureRef getFontPage(const std::string& fontFile, const std::string& pageName);
  /// Marks the start of a frame (see TextureLru).
  void nextFrame() {
    lru_.nextFrame();
    pages_.nextFrame();
  }

  [[nodiscard]] uint64_t getUploads() const { return uploads_; }
  [[nodiscard]] uint64_t getDecodes() const { return decodes_; }
  [[nodiscard]] std::size_t getCount() const { return lru_.size(); }

 private:
  SDL_Renderer* sdl_ = nullptr;
  TextureLru<uint64_t> lru_;       // by content id
  TextureLru<std::string> pages_;  // bitmap-font pages, by font file name
  uint64_t uploads_ = 0;
  uint64_t decodes_ = 0;
};

/// Makes a static texture of RGBA pixels (top row first); an empty reference (and a log line)
/// when SDL refuses. Whether it is opaque is found from the pixels.
TextureRef createTexture(SDL_Renderer* renderer, const uint8_t* rgba, int width, int height);

}  // namespace engine::render::detail
