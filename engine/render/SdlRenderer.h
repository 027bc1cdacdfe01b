// The drawing back end: the engine's node tree drawn by SDL2's 2D renderer in software, into an
// offscreen frame of the view's frame size. Headless runs, screenshots and tests read that frame;
// the desktop window (RenderWindow) shows it. Only engine/render includes SDL. Engine thread only.
//
// Use: installRenderer() before loading pictures (so textures keep their pixels), then every
// Director::mainLoop draws the running scene; readFrame / writeFramePng read the last frame.
// Labels keep measuring with the engine's metrics unless installFontMetrics (TtfFontMetrics.h)
// is called too, which a host that shows a window does so that layouts fit the drawn text.
//
// What each node kind draws: sprites (flips, rotated atlas frames, trimmed frames), nine-slice
// sprites, progress timers (bar and sweep), labels (TrueType through SDL_ttf, bitmap fonts, char
// maps), colour layers and gradients, draw nodes; clipping nodes, clipping layouts and scroll
// views clip their subtree; render textures receive what is visited between begin and end.
// Particle systems draw nothing (the engine simulates only their count).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Renderer.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {
class Node;
}  // namespace engine

namespace engine::render {

namespace detail {
class Canvas;
class FontLibrary;
class TextCache;
class TextureStore;
}  // namespace detail

/// How the renderer draws; the defaults suit the game.
struct RendererSettings {
  /// The font every label font name that is not a readable font file maps to (a CJK font, so
  /// Chinese text draws whatever family a label names). Default: WenQuanYi Micro Hei.
  std::string fallbackFontFile;
  /// What each frame starts from (default opaque black).
  Color4B clearColor{0, 0, 0, 255};
  /// Bytes of SDL textures kept for pictures and for text; least recently drawn go first.
  std::size_t textureBudgetBytes = std::size_t{512} << 20;
  std::size_t textBudgetBytes = std::size_t{64} << 20;
};

/// The settings' fallback font when none is given (a path under /usr/share/fonts).
[[nodiscard]] std::string defaultFallbackFontFile();

/// Counters of the renderer's work since it was made. A frame drawn again unchanged adds only to
/// `frames`: nothing is uploaded, decoded or rasterised again.
struct RenderStats {
  uint64_t frames = 0;
  uint64_t textureUploads = 0;      // SDL textures made from engine textures' pixels
  uint64_t imageDecodes = 0;        // pictures decoded again because a texture kept no pixels
  uint64_t textRasterisations = 0;  // label texts rasterised by SDL_ttf
  uint64_t fontOpens = 0;           // (font file, pixel size) pairs opened
  std::size_t cachedTextures = 0;   // pictures held now as SDL textures
  std::size_t cachedTexts = 0;      // rasterised texts held now
};

class SdlRenderer final : public Renderer {
 public:
  /// A software renderer; its frame follows the Director's view frame size (each beginFrame
  /// checks it). Turns on Texture2D::setKeepPixels. Null with a log line when SDL cannot make a
  /// software renderer.
  static std::unique_ptr<SdlRenderer> create(const RendererSettings& settings = {});
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // --- engine::Renderer -------------------------------------------------------------------------
  /// Clears the frame; no view (or a frame below 1 x 1 pixel) skips the frame's drawing.
  void beginFrame() override;
  void drawNode(Node& node, const AffineTransform& nodeToWorld) override;
  void endFrame() override;
  /// Clips: a ClippingNode to its stencil (its rectangle when the stencil is an upright
  /// rectangle, else the stencil's drawn pixels, or its geometry at alpha threshold 1), any other
  /// clipping node to its own rectangle (0, 0, content size).
  void pushClip(Node& node, const AffineTransform& nodeToWorld) override;
  void popClip(Node& node) override;
  void beginTarget(RenderTexture& texture) override;
  void endTarget(RenderTexture& texture) override;
  /// The last frame in RGBA; false before the first frame.
  bool readFrame(std::vector<uint8_t>& rgba, int& width, int& height) const override;

  /// The last frame as 32-bit ARGB words (what a window presents); false before the first frame.
  bool readFrameArgb(std::vector<uint32_t>& argb, int& width, int& height) const;
  [[nodiscard]] RenderStats getStats() const;

 private:
  enum class Kind {
    Other,
    Sprite,
    Scale9,
    Label,
    LabelAtlas,
    LayerColor,
    LayerGradient,
    Progress,
    DrawNode
  };
  struct Target;
  struct Clip;

  SdlRenderer() = default;
  bool init(const RendererSettings& settings);
  Kind kindOf(const Node& node);
  void pushTarget(SDL_Texture* texture, int width, int height, const AffineTransform& view);
  void popTarget();
  /// Makes the innermost target SDL's, with its view and clip (none: SDL's default target).
  void applyTarget() const;
  SDL_Texture* takeLayer(int width, int height);
  void giveLayer(SDL_Texture* layer);
  void composeLayer(const Clip& clip);
  /// Reads `area` of a target in an SDL pixel format, then makes the innermost target current again.
  bool readPixels(SDL_Texture* texture, const SDL_Rect& area, uint32_t format, void* out) const;

  RendererSettings settings_;
  SDL_Surface* surface_ = nullptr;  // 1 x 1: every drawing goes to a target texture
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<detail::Canvas> canvas_;
  std::shared_ptr<detail::FontLibrary> fonts_;
  std::unique_ptr<detail::TextureStore> textures_;
  std::unique_ptr<detail::TextCache> texts_;

  SDL_Texture* frame_ = nullptr;  // the frame target
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  bool frameDrawn_ = false;
  uint64_t frames_ = 0;

  std::vector<Target> targets_;  // innermost last; drawing happens only while one is current
  std::vector<Clip> clips_;
  int hidden_ = 0;                       // clips that hide everything, currently open
  std::vector<SDL_Texture*> layerPool_;  // spare full-size layers for stencil clips
  std::unordered_map<std::type_index, Kind> kinds_;
};

/// Makes the renderer, installs it as the Director's and returns it (valid while the Director
/// keeps it: until setRenderer or Director::reset). Null with a log line when it cannot be made.
SdlRenderer* installRenderer(const RendererSettings& settings = {});

/// Writes the renderer's last frame to `path` as PNG (an absolute path, or one under the
/// writable path). False with a log line when no frame was drawn or the file cannot be written.
bool writeFramePng(const Renderer& renderer, const std::string& path);

}  // namespace engine::render
