// Internal to engine/render: the pictures of system-font and TTF labels, rasterised with SDL_ttf
// once per (text, font, size, colour, box and layout) and kept while they are drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/detail/Canvas.h"
#include "engine/render/detail/TextureLru.h"

struct SDL_Renderer;

namespace engine {
class Label;
}

namespace engine::render::detail {

class FontLibrary;

class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts, std::size_t budgetBytes)
      : sdl_(renderer), fonts_(std::move(fonts)), lru_(budgetBytes) {}

  /// The label's text in `colour` (the label's text colour times its displayed colour), as a
  /// picture covering its content box at `pixelScale` pixels per point: lines where the label
  /// lays them out, aligned in the box, squeezed to the box when the font draws them wider and
  /// cut at its edges. Empty when there is nothing to draw or no font opens.
  TextureRef get(const Label& label, Rgba colour, float pixelScale);
  void nextFrame() { lru_.nextFrame(); }

  [[nodiscard]] uint64_t getRasterisations() const { return rasterisations_; }
  [[nodiscard]] std::size_t getCount() const { return lru_.size(); }

 private:
  TextureRef rasterise(const Label& label, Rgba colour, float pixelScale);

  SDL_Renderer* sdl_ = nullptr;
  std::shared_ptr<FontLibrary> fonts_;
  TextureLru<std::string> lru_;
  std::string key_;  // scratch, reused each lookup
  uint64_t rasterisations_ = 0;
};

}  // namespace engine::render::detail
