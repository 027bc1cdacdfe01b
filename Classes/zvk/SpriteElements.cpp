// Sprites and nine-slice sprites of layout files.
#include "engine/base/Log.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "zvk/LayoutValues.h"
#include "zvk/detail/ElementBuilders.h"
#include "zvk/detail/SpriteReference.h"

namespace zvk::elements {
namespace {

bool isPictureAttribute(const tinyxml2::XMLAttribute& attribute) {
  // Both names are handled alike. When an element carries both, the one visited last decides the
  // picture.
  return named(attribute, "src") || named(attribute, "texture");
}

// Shows the referenced picture on `sprite`: a frame as its frame, an image file as its texture.
void showPicture(engine::Sprite* sprite, const char* reference) {
  const SpritePicture picture = resolveSpriteReference(reference);
  if (picture.frame != nullptr) {
    sprite->setSpriteFrame(picture.frame);
  } else if (picture.texture != nullptr) {
    sprite->setTexture(picture.texture);
  } else {
    // The sprite keeps what it showed before. An empty reference ends here too, since it resolves
    // to neither a frame nor a texture.
    engine::log("can't find sprite %s", reference);
  }
}

}  // namespace

engine::Ref* buildSprite(ZVKReader& reader, engine::Ref* parent,
                         const tinyxml2::XMLElement& element) {
  // The sprite starts without a picture, so an element with no picture attribute still produces a
  // node that can be placed in the tree.
  engine::Sprite* sprite = engine::Sprite::create();
  return finishNode(reader, parent, element, sprite, [&](const tinyxml2::XMLAttribute& a) {
    if (!isPictureAttribute(a)) return false;
    showPicture(sprite, a.Value());
    return true;
  });
}

engine::Ref* buildScale9Sprite(ZVKReader& reader, engine::Ref* parent,
                               const tinyxml2::XMLElement& element) {
  engine::Scale9Sprite* sprite = engine::Scale9Sprite::create();
  // Only the components given change the preferred size; the other keeps the picture's.
  float preferredWidth = 0.f;
  float preferredHeight = 0.f;
  bool widthGiven = false;
  bool heightGiven = false;
  // The attributes are applied apart from adding the node, unlike in buildSprite, because the
  // preferred size can be settled only after the last attribute has been seen.
  applyAttributes(reader, parent, sprite, element, [&](const tinyxml2::XMLAttribute& a) {
    if (isPictureAttribute(a)) {
      showPicture(sprite, a.Value());
      sprite->setCapInsets(engine::Rect::ZERO);
    } else if (named(a, "preferredWidth")) {
      const float value = floatValue(a);
      // Zero and negative values are ignored: the flag stays false and the current width is kept.
      // The height follows the same rule.
      if (value > 0.f) {
        preferredWidth = static_cast<float>(getSizeWidth(parent, element, value));
        widthGiven = true;
      }
    } else if (named(a, "preferredHeight")) {
      const float value = floatValue(a);
      if (value > 0.f) {
        preferredHeight = static_cast<float>(getSizeHeight(parent, element, value));
        heightGiven = true;
      }
    } else {
      return false;
    }
    return true;
  });
  if (widthGiven || heightGiven) {
    // Reading the size after the loop makes the result independent of whether the picture or the
    // preferred size comes first in the element. With a 40 x 20 picture and only a width that
    // resolves to 100, the preferred size is 100 x 20.
    const engine::Size current = sprite->getContentSize();
    sprite->setPreferredSize({widthGiven ? preferredWidth : current.width,
                              heightGiven ? preferredHeight : current.height});
  }
  // The sprite joins its parent last, with picture and size already set.
  reader.addChildNode(parent, sprite, element);
  return sprite;
}

}  // namespace zvk::elements
