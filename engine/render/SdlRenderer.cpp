// The SDL renderer: frames and render textures as SDL target textures of a software renderer,
// clips as clip rectangles or as offscreen layers masked by their stencil.
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/label/LabelAtlas.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/detail/Canvas.h"
#include "engine/render/detail/FontLibrary.h"
#include "engine/render/detail/NodeDrawing.h"
#include "engine/render/detail/TextCache.h"
#include "engine/render/detail/TextureStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

#ifndef DDZ_CJK_FONT_FILE
// The guard lets a build name another font file; this path applies only when the settings give
// none.
#define DDZ_CJK_FONT_FILE "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
#endif

namespace engine::render {

// One level of the targets_ stack. The clip is kept here, not just in SDL, because switching
// targets loses SDL's clip and applyTarget has to restore it. The texture is not owned by the
// entry: popTarget frees nothing, and whoever pushed the target destroys the texture or returns it
// to the pool.
struct SdlRenderer::Target {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  AffineTransform view;  // world points to this target's pixels
  bool clipped = false;
  SDL_Rect clip{};
  RenderTexture* renderTexture = nullptr;  // set for a render texture's target
};

// One entry for each pushClip, even one that changed nothing, so that popClip can match by node.
// The type tells popClip what there is to undo.
struct SdlRenderer::Clip {
  enum class Type { None, Hidden, Rect, Layer };
  Type type = Type::None;
  Node* node = nullptr;
  AffineTransform world;
  // Rect: the target's clip before this one.
  bool hadClip = false;
  SDL_Rect previous{};
  // Layer: the subtree drawn so far, and the clipping rectangle when the clip is one that could
  // not be a clip rectangle (turned).
  SDL_Texture* layer = nullptr;
  bool byRectangle = false;
  Rect rectangle;
  AffineTransform rectangleWorld;
};

namespace {

constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_ARGB8888;

// With both cross terms near zero an upright rectangle stays upright, so SDL's clip rectangle can
// express it. A mirrored axis passes as well; a quarter turn does not, since its cross terms are
// not zero.
bool isAxisAligned(const AffineTransform& t) {
  return std::fabs(t.b) < 1e-4f && std::fabs(t.c) < 1e-4f;
}

// Rounds the edges rather than the origin and size, so rectangles that share an edge neither gap
// nor overlap: 0.4 to 10.6 becomes 0 to 11, and a neighbour starting at 10.6 starts at 11.
SDL_Rect pixelRect(const Rect& r) {
  const int x0 = static_cast<int>(std::lround(r.getMinX()));
  const int y0 = static_cast<int>(std::lround(r.getMinY()));
  const int x1 = static_cast<int>(std::lround(r.getMaxX()));
  const int y1 = static_cast<int>(std::lround(r.getMaxY()));
  return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{};
  // Rectangles that miss each other give a zero size, never a negative one; composeLayer
  // multiplies width by height as unsigned numbers.
  if (!SDL_IntersectRect(&a, &b, &out)) out = SDL_Rect{a.x, a.y, 0, 0};
  return out;
}

void clearTarget(SDL_Renderer* sdl, const Color4B& colour) {
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl, colour.r, colour.g, colour.b, colour.a);
  // SDL's clear ignores the clip rectangle, so the whole current target is reset.
  SDL_RenderClear(sdl);
}

SDL_Texture* createTarget(SDL_Renderer* sdl, int width, int height) {
  // A new target's pixels are undefined: callers clear it or upload a picture before drawing over
  // it. Null comes back after the log line, so each caller checks.
  SDL_Texture* texture =
      SDL_CreateTexture(sdl, kFrameFormat, SDL_TEXTUREACCESS_TARGET, width, height);
  if (texture == nullptr) {
    log("render: no target of %d x %d pixels: %s", width, height, SDL_GetError());
  } else {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  return texture;
}

}  // namespace

std::string defaultFallbackFontFile() {
  return DDZ_CJK_FONT_FILE;
}

std::unique_ptr<SdlRenderer> SdlRenderer::create(const RendererSettings& settings) {
  std::unique_ptr<SdlRenderer> renderer(new SdlRenderer());
  // A renderer that failed halfway is destroyed here, which is why the destructor checks its SDL
  // pointers for null.
  if (!renderer->init(settings)) return nullptr;
  return renderer;
}

bool SdlRenderer::init(const RendererSettings& settings) {
  settings_ = settings;
  if (settings_.fallbackFontFile.empty()) settings_.fallbackFontFile = defaultFallbackFontFile();
  // Every drawing goes to a target texture, so the renderer's own surface is a token 1 x 1; a
  // frame of a new size is then a new target and every cached texture survives the change.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, kFrameFormat);
  sdl_ = surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  if (sdl_ == nullptr) {
    log("render: no software renderer: %s", SDL_GetError());
    return false;
  }
  canvas_ = std::make_unique<detail::Canvas>(sdl_);
  // Shared with the text cache, which rasterises from these fonts; the renderer keeps its own
  // reference for getStats.
  fonts_ = std::make_shared<detail::FontLibrary>(settings_.fallbackFontFile);
  textures_ = std::make_unique<detail::TextureStore>(sdl_, settings_.textureBudgetBytes);
  texts_ = std::make_unique<detail::TextCache>(sdl_, fonts_, settings_.textBudgetBytes);
  // A process-wide switch, thrown only after everything above succeeded, so a failed init leaves
  // it alone.
  Texture2D::setKeepPixels(true);
  return true;
}

SdlRenderer::~SdlRenderer() {
  // The caches' textures belong to the SDL renderer: they go before it.
  texts_.reset();
  textures_.reset();
  for (SDL_Texture* layer : layerPool_) SDL_DestroyTexture(layer);
  if (frame_ != nullptr) SDL_DestroyTexture(frame_);
  if (sdl_ != nullptr) SDL_DestroyRenderer(sdl_);
  // The software renderer draws into this surface, so the surface outlives it.
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

// --- targets ----------------------------------------------------------------------------------

void SdlRenderer::pushTarget(SDL_Texture* texture, int width, int height,
                             const AffineTransform& view) {
  // The new target starts unclipped. A clip on the enclosing target is not carried into a layer;
  // it takes effect when composeLayer copies the result back.
  Target target;
  target.texture = texture;
  target.width = width;
  target.height = height;
  target.view = view;
  targets_.push_back(target);
  applyTarget();
}

void SdlRenderer::popTarget() {
  targets_.pop_back();
  applyTarget();
}

void SdlRenderer::applyTarget() const {
  if (targets_.empty()) {
    // Null selects the 1 x 1 surface, so no texture stays bound that might be destroyed next.
    SDL_SetRenderTarget(sdl_, nullptr);
    return;
  }
  const Target& target = targets_.back();
  SDL_SetRenderTarget(sdl_, target.texture);  // resets SDL's clip: set ours again
  canvas_->setView(target.view);
  canvas_->setClip(target.clipped ? &target.clip : nullptr);
}

bool SdlRenderer::readPixels(SDL_Texture* texture, const SDL_Rect& area, uint32_t format,
                             void* out) const {
  // SDL reads from the current target only, so the texture is bound for the read and the innermost
  // target restored afterwards, whether or not the read worked.
  SDL_SetRenderTarget(sdl_, texture);
  const int bytes = SDL_BYTESPERPIXEL(format);
  // The pitch is exactly one row of the area, so the rows are packed and out must hold area.w *
  // area.h * bytes.
  const bool ok = SDL_RenderReadPixels(sdl_, &area, format, out, area.w * bytes) == 0;
  applyTarget();
  return ok;
}

// --- frames -----------------------------------------------------------------------------------

void SdlRenderer::beginFrame() {
  ++frames_;
  textures_->nextFrame();
  texts_->nextFrame();
  // Empty stacks are also what marks a skipped frame. If one of the returns below is taken,
  // drawNode does nothing, pushClip stores placeholders and endFrame leaves frameDrawn_ as it was.
  targets_.clear();
  clips_.clear();
  hidden_ = 0;
  const GLView* view = Director::getInstance()->getOpenGLView();
  if (view == nullptr) return;
  const int width = static_cast<int>(std::lround(view->getFrameSize().width));
  const int height = static_cast<int>(std::lround(view->getFrameSize().height));
  if (width < 1 || height < 1) return;
  // A target that could not be created stays null, so the next frame tries again even at the same
  // size.
  if (frame_ == nullptr || width != frameWidth_ || height != frameHeight_) {
    if (frame_ != nullptr) SDL_DestroyTexture(frame_);
    for (SDL_Texture* layer : layerPool_) SDL_DestroyTexture(layer);  // of the old size
    layerPool_.clear();
    frame_ = createTarget(sdl_, width, height);
    frameWidth_ = width;
    frameHeight_ = height;
    // The new target holds no finished picture until endFrame, so readFrame refuses until then.
    frameDrawn_ = false;
    if (frame_ == nullptr) return;
  }
  // Design points (y up) to frame pixels (y down), through the view's resolution policy.
  const Rect& port = view->getViewPortRect();
  const float sx = view->getScaleX();
  const float sy = view->getScaleY();
  const float designHeight = view->getDesignResolutionSize().height;
  // The y scale is negative and the offset moves the design's bottom edge to the viewport's last
  // row. With a design height of 720, a scale of 1.5 and a viewport at 0, y = 0 maps to pixel 1080
  // and y = 720 to pixel 0.
  pushTarget(frame_, width, height,
             AffineTransform{sx, 0.f, 0.f, -sy, port.origin.x, port.origin.y + designHeight * sy});
  clearTarget(sdl_, settings_.clearColor);
}

void SdlRenderer::endFrame() {
  if (targets_.empty()) return;
  // SDL batches its commands; flushing completes the frame's texture before it is unbound.
  SDL_RenderFlush(sdl_);
  targets_.clear();
  clips_.clear();
  hidden_ = 0;
  applyTarget();
  frameDrawn_ = true;
}

bool SdlRenderer::readFrame(std::vector<uint8_t>& rgba, int& width, int& height) const {
  if (!frameDrawn_ || frame_ == nullptr) return false;
  // Read into a local buffer and swapped in on success, so a failed read leaves the caller's
  // vector and sizes untouched.
  std::vector<uint8_t> pixels(static_cast<std::size_t>(frameWidth_) *
                              static_cast<std::size_t>(frameHeight_) * 4);
  if (!readPixels(frame_, SDL_Rect{0, 0, frameWidth_, frameHeight_}, SDL_PIXELFORMAT_RGBA32,
                  pixels.data()))
    return false;
  rgba.swap(pixels);
  width = frameWidth_;
  height = frameHeight_;
  return true;
}

bool SdlRenderer::readFrameArgb(std::vector<uint32_t>& argb, int& width, int& height) const {
  if (!frameDrawn_ || frame_ == nullptr) return false;
  // Resized in place, so a caller presenting every frame can reuse one buffer. A failed read may
  // leave its contents changed, but not width and height.
  argb.resize(static_cast<std::size_t>(frameWidth_) * static_cast<std::size_t>(frameHeight_));
  if (!readPixels(frame_, SDL_Rect{0, 0, frameWidth_, frameHeight_}, kFrameFormat, argb.data()))
    return false;
  width = frameWidth_;
  height = frameHeight_;
  return true;
}

RenderStats SdlRenderer::getStats() const {
  RenderStats stats;
  stats.frames = frames_;
  stats.textureUploads = textures_->getUploads();
  stats.imageDecodes = textures_->getDecodes();
  stats.textRasterisations = texts_->getRasterisations();
  stats.fontOpens = fonts_->getOpens();
  stats.cachedTextures = textures_->getCount();
  stats.cachedTexts = texts_->getCount();
  return stats;
}

// --- nodes ------------------------------------------------------------------------------------

SdlRenderer::Kind SdlRenderer::kindOf(const Node& node) {
  // The cast chain runs once for each concrete class; later nodes of that class are found by their
  // dynamic type.
  const std::type_index type(typeid(node));
  auto it = kinds_.find(type);
  if (it != kinds_.end()) return it->second;
  Kind kind = Kind::Other;
  // The first match wins, so order matters: an object that is both a Scale9Sprite and a Sprite
  // counts as the former, and likewise LayerGradient is tried before LayerColor.
  if (dynamic_cast<const Scale9Sprite*>(&node) != nullptr) {
    kind = Kind::Scale9;
  } else if (dynamic_cast<const Sprite*>(&node) != nullptr) {
    kind = Kind::Sprite;
  } else if (dynamic_cast<const Label*>(&node) != nullptr) {
    kind = Kind::Label;
  } else if (dynamic_cast<const LabelAtlas*>(&node) != nullptr) {
    kind = Kind::LabelAtlas;
  } else if (dynamic_cast<const LayerGradient*>(&node) != nullptr) {
    kind = Kind::LayerGradient;
  } else if (dynamic_cast<const LayerColor*>(&node) != nullptr) {
    kind = Kind::LayerColor;
  } else if (dynamic_cast<const ProgressTimer*>(&node) != nullptr) {
    kind = Kind::Progress;
  } else if (dynamic_cast<const DrawNode*>(&node) != nullptr) {
    kind = Kind::DrawNode;
  }
  // Classes that match nothing are remembered too, as Other, for which drawNode draws nothing.
  kinds_.emplace(type, kind);
  return kind;
}

void SdlRenderer::drawNode(Node& node, const AffineTransform& nodeToWorld) {
  if (targets_.empty() || hidden_ > 0) return;
  detail::DrawContext context{*canvas_, *textures_, *texts_};
  // The static_casts below rely on kindOf having matched the same class by dynamic_cast. A new
  // kind needs both a test there and a case here.
  switch (kindOf(node)) {
    case Kind::Sprite:
      detail::drawSprite(context, static_cast<const Sprite&>(node), nodeToWorld);
      break;
    case Kind::Scale9:
      detail::drawScale9Sprite(context, static_cast<const Scale9Sprite&>(node), nodeToWorld);
      break;
    case Kind::Label:
      detail::drawLabel(context, static_cast<const Label&>(node), nodeToWorld);
      break;
    case Kind::LabelAtlas:
      detail::drawLabelAtlas(context, static_cast<const LabelAtlas&>(node), nodeToWorld);
      break;
    case Kind::LayerColor:
      detail::drawLayerColor(context, static_cast<const LayerColor&>(node), nodeToWorld);
      break;
    case Kind::LayerGradient:
      detail::drawLayerGradient(context, static_cast<const LayerGradient&>(node), nodeToWorld);
      break;
    case Kind::Progress:
      detail::drawProgressTimer(context, static_cast<const ProgressTimer&>(node), nodeToWorld);
      break;
    case Kind::DrawNode:
      detail::drawDrawNode(context, static_cast<const DrawNode&>(node), nodeToWorld);
      break;
    case Kind::Other:
      break;
  }
}

// --- clips ------------------------------------------------------------------------------------

void SdlRenderer::pushClip(Node& node, const AffineTransform& nodeToWorld) {
  Clip clip;
  clip.node = &node;
  clip.world = nodeToWorld;
  if (targets_.empty() || hidden_ > 0) {
    clips_.push_back(clip);  // nothing is drawn anyway: a placeholder keeps the pairs matched
    return;
  }
  Target& target = targets_.back();
  Rect rectangle;
  AffineTransform rectangleWorld = nodeToWorld;
  bool byRectangle = false;
  if (const auto* clipping = dynamic_cast<const ClippingNode*>(&node)) {
    const Node* stencil = clipping->getStencil();
    if (stencil == nullptr || !stencil->isVisible()) {
      // No stencil: nothing shows, or everything when inverted.
      if (!clipping->isInverted()) {
        clip.type = Clip::Type::Hidden;
        // Clips opened inside become placeholders of type None, so only this clip's popClip lowers
        // the count again.
        ++hidden_;
      }
      clips_.push_back(clip);
      return;
    }
    // An inverted clip shows what lies outside its stencil, which a single clip rectangle cannot
    // express, so it goes to a layer.
    if (!clipping->isInverted() &&
        detail::stencilRectangle(*stencil, clipping->getAlphaThreshold() >= 1.f, rectangle)) {
      // The rectangle is in the stencil's own coordinates. concat applies its argument first:
      // stencil to node, then node to world.
      rectangleWorld = nodeToWorld.concat(stencil->getNodeToParentTransform());
      byRectangle = true;
    }
  } else {
    rectangle = Rect(Vec2::ZERO, node.getContentSize());
    byRectangle = true;
  }
  if (byRectangle) {
    const AffineTransform toPixel = target.view.concat(rectangleWorld);
    if (isAxisAligned(toPixel)) {
      // For a view at scale 1 with a design height of 720, a 200 x 100 node at (100, 50) spans
      // pixel rows 570 to 670, giving the clip {100, 570, 200, 100}.
      SDL_Rect r = pixelRect(toPixel.applyToRect(rectangle));
      // A nested clip can only narrow the one around it.
      if (target.clipped) r = intersect(target.clip, r);
      clip.type = Clip::Type::Rect;
      // The whole earlier state is saved, so popClip restores it without recomputing any outer
      // clip.
      clip.hadClip = target.clipped;
      clip.previous = target.clip;
      target.clipped = true;
      target.clip = r;
      canvas_->setClip(&target.clip);
      clips_.push_back(clip);
      return;
    }
  }
  // The subtree goes to a layer of its own, masked by the stencil when the clip closes.
  clip.type = Clip::Type::Layer;
  clip.byRectangle = byRectangle;
  clip.rectangle = rectangle;
  clip.rectangleWorld = rectangleWorld;
  // The layer has the target's full size and view, so the subtree lands on the same pixels as it
  // would without the clip and needs no offset when composed.
  clip.layer = takeLayer(target.width, target.height);
  if (clip.layer == nullptr) {
    clip.type = Clip::Type::None;  // logged; drawn unclipped rather than not at all
    clips_.push_back(clip);
    return;
  }
  // pushTarget grows targets_ and may move its elements, which would leave the target reference
  // dangling, so these are copied first.
  const int width = target.width;
  const int height = target.height;
  const AffineTransform view = target.view;
  clips_.push_back(clip);
  pushTarget(clip.layer, width, height, view);
  // A pooled layer still holds its last picture, and the subtree must start from transparent
  // black.
  clearTarget(sdl_, Color4B{0, 0, 0, 0});
}

void SdlRenderer::popClip(Node& node) {
  // Clips close in reverse order of opening. A mismatched call leaves the stack as it is, so the
  // right popClip can still find its entry.
  if (clips_.empty() || clips_.back().node != &node) {
    log("render: popClip without its pushClip; ignored");
    return;
  }
  const Clip clip = clips_.back();
  clips_.pop_back();
  switch (clip.type) {
    case Clip::Type::None:
      return;
    case Clip::Type::Hidden:
      --hidden_;
      return;
    case Clip::Type::Rect: {
      // Targets opened inside the clip are closed by now, so the innermost one is the target whose
      // clip pushClip replaced.
      Target& target = targets_.back();
      target.clipped = clip.hadClip;
      target.clip = clip.previous;
      canvas_->setClip(target.clipped ? &target.clip : nullptr);
      return;
    }
    case Clip::Type::Layer:
      composeLayer(clip);
      return;
  }
}

SDL_Texture* SdlRenderer::takeLayer(int width, int height) {
  // Only an exact size fits, since render textures can need layers of other sizes than the frame.
  // A layer leaves the pool while in use, so nested clips never share one.
  for (std::size_t i = 0; i < layerPool_.size(); ++i) {
    int w = 0;
    int h = 0;
    SDL_QueryTexture(layerPool_[i], nullptr, nullptr, &w, &h);
    if (w == width && h == height) {
      SDL_Texture* layer = layerPool_[i];
      layerPool_.erase(layerPool_.begin() + static_cast<std::ptrdiff_t>(i));
      return layer;
    }
  }
  return createTarget(sdl_, width, height);
}

void SdlRenderer::giveLayer(SDL_Texture* layer) {
  // One clip needs two layers while it closes, one for content and one for the mask; spares beyond
  // this number are destroyed instead of kept.
  constexpr std::size_t kMaxSpareLayers = 4;
  if (layerPool_.size() < kMaxSpareLayers) {
    layerPool_.push_back(layer);
  } else {
    SDL_DestroyTexture(layer);
  }
}

void SdlRenderer::composeLayer(const Clip& clip) {
  // Expects the clip's layer to be the innermost target. It reads the layer back, draws and reads
  // a mask of the same size, returns to the enclosing target, then combines both on the CPU and
  // blends the result in. This is a copy because pushTarget below may move the stack's elements.
  const Target layerTarget = targets_.back();
  const SDL_Rect all{0, 0, layerTarget.width, layerTarget.height};
  const auto* clipping = dynamic_cast<const ClippingNode*>(clip.node);
  const bool inverted = clipping != nullptr && clipping->isInverted();
  const bool everyPixel = clipping == nullptr || clipping->getAlphaThreshold() >= 1.f;
  // Only the rectangle a clip rectangle covers can show; a stencil may cover anything.
  SDL_Rect area = all;
  if (clip.byRectangle)
    area = intersect(
        all, pixelRect(layerTarget.view.concat(clip.rectangleWorld).applyToRect(clip.rectangle)));
  // A rectangle wholly off the target gives zero: no reads and no mask then, but the layer is
  // still popped and returned below.
  const std::size_t count = static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h);
  std::vector<uint32_t> content(count);
  std::vector<uint32_t> mask(count);
  const bool haveContent = count > 0 && readPixels(clip.layer, area, kFrameFormat, content.data());

  // The mask: the stencil drawn on its own (its geometry only when every drawn pixel counts).
  SDL_Texture* maskLayer = count > 0 ? takeLayer(layerTarget.width, layerTarget.height) : nullptr;
  bool haveMask = false;
  if (maskLayer != nullptr) {
    pushTarget(maskLayer, layerTarget.width, layerTarget.height, layerTarget.view);
    clearTarget(sdl_, Color4B{0, 0, 0, 0});
    const bool coverage = canvas_->isCoverage();
    // Coverage already on stays on: this stencil may itself be part of an outer stencil that is
    // being drawn as geometry.
    canvas_->setCoverage(everyPixel || coverage);
    if (clip.byRectangle) {
      canvas_->fillRect(clip.rectangle, clip.rectangleWorld, detail::Rgba{});
    } else if (clipping != nullptr && clipping->getStencil() != nullptr) {
      // Re-enters this renderer through drawNode and pushClip, now drawing on the mask layer; a
      // stencil with clips of its own stacks further layers.
      clipping->getStencil()->visit(*this, clip.world);
    }
    canvas_->setCoverage(coverage);
    haveMask = readPixels(maskLayer, area, kFrameFormat, mask.data());
    popTarget();
    giveLayer(maskLayer);
  }
  popTarget();  // back to the target the clip was opened on
  giveLayer(clip.layer);
  // Checked only after both layers are back in the pool, so a failed read loses the subtree's
  // picture but keeps the stacks balanced.
  if (!haveContent || !haveMask) return;

  // Keep the subtree where the mask says; the layer holds premultiplied colour (it was drawn over
  // transparent black), so straighten it for SDL's blend.
  const uint32_t threshold =
      everyPixel ? 0u : static_cast<uint32_t>(clipping->getAlphaThreshold() * 255.f);
  for (std::size_t i = 0; i < count; ++i) {
    // Strictly greater: a threshold of 0.5 becomes 127, so mask alpha 128 is inside and 127 is
    // not. With every pixel counting the threshold is 0 and any alpha above zero is inside.
    const bool inside = (mask[i] >> 24) > threshold;
    const uint32_t a = content[i] >> 24;
    // A normal clip drops pixels outside the mask, an inverted one those inside. Dropping zero
    // alpha also keeps the division below from dividing by zero.
    if (inside == inverted || a == 0) {
      content[i] = 0;
      continue;
    }
    // At full alpha, premultiplied and straight colour are the same.
    if (a == 255) continue;
    uint32_t rgb = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      // Half the alpha is added to round to nearest: a stored 64 at alpha 128 gives (16320 + 64) /
      // 128 = 128. The cap holds a channel that exceeds its alpha to one byte.
      const uint32_t c =
          std::min<uint32_t>(255, (((content[i] >> shift) & 0xFF) * 255 + a / 2) / a);
      rgb |= c << shift;
    }
    content[i] = (a << 24) | rgb;
  }
  SDL_Texture* composed =
      SDL_CreateTexture(sdl_, kFrameFormat, SDL_TEXTUREACCESS_STATIC, area.w, area.h);
  if (composed == nullptr) return;
  SDL_UpdateTexture(composed, nullptr, content.data(), area.w * 4);
  SDL_SetTextureBlendMode(composed, SDL_BLENDMODE_BLEND);
  // Copied one to one onto the enclosing target, whose own clip applyTarget has already restored.
  SDL_RenderCopy(sdl_, composed, nullptr, &area);
  SDL_DestroyTexture(composed);  // SDL draws what is queued with it first
}

// --- render textures --------------------------------------------------------------------------

void SdlRenderer::beginTarget(RenderTexture& texture) {
  // Works inside a frame or outside one: the pushed target alone is enough for drawNode to draw.
  const int width = texture.getPixelsWide();
  const int height = texture.getPixelsHigh();
  SDL_Texture* target = createTarget(sdl_, width, height);
  if (target == nullptr) return;
  // Drawing goes over what the picture holds.
  std::vector<uint8_t> argb(texture.getPixels().size());
  // Both formats take four bytes a pixel, so the converted buffer has the size of the original;
  // only the channel order changes.
  SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, texture.getPixels().data(), width * 4,
                    kFrameFormat, argb.data(), width * 4);
  SDL_UpdateTexture(target, nullptr, argb.data(), width * 4);
  // One point per pixel, (0, 0) at the picture's bottom left.
  pushTarget(target, width, height,
             AffineTransform{1.f, 0.f, 0.f, -1.f, 0.f, static_cast<float>(height)});
  // The tag lets endTarget check that it closes the target this texture opened.
  targets_.back().renderTexture = &texture;
}

void SdlRenderer::endTarget(RenderTexture& texture) {
  if (targets_.empty() || targets_.back().renderTexture != &texture) {
    log("render: endTarget without its beginTarget; ignored");
    return;
  }
  const Target target = targets_.back();
  std::vector<uint8_t> rgba(static_cast<std::size_t>(target.width) *
                            static_cast<std::size_t>(target.height) * 4);
  const bool ok = readPixels(target.texture, SDL_Rect{0, 0, target.width, target.height},
                             SDL_PIXELFORMAT_RGBA32, rgba.data());
  // The target is unbound before its texture is destroyed. The pixels were read above, while it
  // still existed.
  popTarget();
  SDL_DestroyTexture(target.texture);
  // If the read failed, the picture keeps its earlier pixels.
  if (ok) texture.updatePixels(rgba.data(), rgba.size());
}

// --- installing and screenshots ---------------------------------------------------------------

SdlRenderer* installRenderer(const RendererSettings& settings) {
  std::unique_ptr<SdlRenderer> renderer = SdlRenderer::create(settings);
  // Taken before the move, which empties the unique_ptr. On failure the Director's present
  // renderer stays installed.
  SdlRenderer* installed = renderer.get();
  if (installed != nullptr) Director::getInstance()->setRenderer(std::move(renderer));
  return installed;
}

bool writeFramePng(const Renderer& renderer, const std::string& path) {
  // A path under four characters gives an empty extension and is refused; the comparison ignores
  // case, so .PNG passes.
  std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension != ".png") {
    log("render: screenshot '%s' refused: the name must end in .png", path.c_str());
    return false;
  }
  std::vector<uint8_t> rgba;
  int width = 0;
  int height = 0;
  if (!renderer.readFrame(rgba, width, height)) {
    log("render: no frame drawn yet; screenshot '%s' not written", path.c_str());
    return false;
  }
  Image image;
  return image.initWithRawData(rgba.data(), rgba.size(), width, height) &&
         image.saveToFile(path, false);
}

}  // namespace engine::render
