// Internal to the layout runtime: the builders of the animation elements ("Animation",
// "Channel", "KeyFrame"), entered in the reader's element table.
#pragma once

#include <tinyxml2.h>

#include "engine/base/Ref.h"

namespace zvk {

class ZVKReader;

namespace elements {

/// An animation of the parent object, added to the reader's manager and entered in the reader
/// under its "name" and its "tag" (any tag written), with its "Channel" and "KeyFrame" children
/// (it reads them itself; other child elements are ignored with a log line). Never null.
engine::Ref* buildAnimation(ZVKReader& reader, engine::Ref* parent,
                            const tinyxml2::XMLElement& element);
/// A channel of the parent animation; null (log line) when the parent is not an animation.
engine::Ref* buildChannel(ZVKReader& reader, engine::Ref* parent,
                          const tinyxml2::XMLElement& element);
/// Key frames: inside a "Channel", one frame of the channel's kind; inside an "Animation", one
/// frame per value group, each into the animation's channel of that kind. Yields nothing (a key
/// frame has no children).
engine::Ref* buildKeyFrame(ZVKReader& reader, engine::Ref* parent,
                           const tinyxml2::XMLElement& element);

}  // namespace elements
}  // namespace zvk
