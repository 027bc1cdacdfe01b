// Internal to engine/render: what each node kind draws, read from the node's getters (a node is
// never changed by drawing). Each function draws one node in its own space with its
// node-to-world transform, in its displayed colour and opacity.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/detail/Canvas.h"

namespace engine {
class DrawNode;
class Label;
class LabelAtlas;
class LayerColor;
class LayerGradient;
class Node;
class ProgressTimer;
class Scale9Sprite;
class Sprite;
}  // namespace engine

namespace engine::render::detail {

class TextCache;
class TextureStore;

/// What the drawing functions draw with.
struct DrawContext {
  Canvas& canvas;
  TextureStore& textures;
  TextCache& texts;
};

/// The node's displayed colour and opacity as a tint.
[[nodiscard]] Rgba displayedTint(const Node& node);

void drawSprite(DrawContext& context, const Sprite& sprite, const AffineTransform& toWorld);
void drawScale9Sprite(DrawContext& context, const Scale9Sprite& sprite,
                      const AffineTransform& toWorld);
void drawProgressTimer(DrawContext& context, const ProgressTimer& timer,
                       const AffineTransform& toWorld);
void drawLabel(DrawContext& context, const Label& label, const AffineTransform& toWorld);
void drawLabelAtlas(DrawContext& context, const LabelAtlas& label, const AffineTransform& toWorld);
void drawLayerColor(DrawContext& context, const LayerColor& layer, const AffineTransform& toWorld);
void drawLayerGradient(DrawContext& context, const LayerGradient& layer,
                       const AffineTransform& toWorld);
void drawDrawNode(DrawContext& context, const DrawNode& node, const AffineTransform& toWorld);

/// Whether `stencil` draws exactly one filled upright rectangle and nothing else (a colour layer,
/// a draw node holding one solid rectangle, or a sprite when every drawn pixel counts), so a
/// clip by it is a rectangle; `local` gets it in the stencil's space.
[[nodiscard]] bool stencilRectangle(const Node& stencil, bool everyPixelCounts, Rect& local);

}  // namespace engine::render::detail
