// The animation elements of layout files.
#include "zvk/detail/AnimationElements.h"

#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "zvk/ZVKAnimation.h"
#include "zvk/ZVKAnimationManager.h"
#include "zvk/ZVKReader.h"
#include "zvk/detail/ElementBuilders.h"

namespace zvk::elements {

namespace {

// The kinds of key frame a channel type takes.
enum class FrameKind {
  // Builds animations, their channels and their key frames from layout XML. buildAnimation applies
  // the attributes, registers the animation and then walks the children, calling buildChannel and
  // buildKeyFrame itself. A key frame inside a Channel gets its kind from the channel's type; one
  // directly inside an animation is split by kDirectGroups into a frame per value group, each for
  // its own channel. Both paths end in addFrame, which drops null frames. Attributes have to come
  // before children, because channels read loop, unit time and node from the animation.
  None,
  Move,
  Scale,
  Rotation,
  Fade,
  Tint,
  Sprite,
  Effect,
  Music,
  Callback,
  Visible,
  Flip,
  ZOrder,
  Progress
};

// Compares the whole name, case included. An unknown type gives None, for which makeFrame returns
// null, so such a channel is still created but its key frames add nothing. Types such as MoveTo
// and MoveBy share one frame kind; the difference remains only in the type string kept by the
// channel.
FrameKind kindOfChannel(const std::string& type) {
  struct Entry {
    const char* type;
    FrameKind kind;
  };
  static const Entry kTable[] = {
      {"Position", FrameKind::Move},       {"MoveBy", FrameKind::Move},
      {"MoveTo", FrameKind::Move},         {"BezierTo", FrameKind::Move},
      {"BezierBy", FrameKind::Move},       {"SplineTo", FrameKind::Move},
      {"SplineBy", FrameKind::Move},       {"Scale", FrameKind::Scale},
      {"ScaleBy", FrameKind::Scale},       {"ScaleTo", FrameKind::Scale},
      {"Rotation", FrameKind::Rotation},   {"RotationBy", FrameKind::Rotation},
      {"RotationTo", FrameKind::Rotation}, {"Opacity", FrameKind::Fade},
      {"Color", FrameKind::Tint},          {"Sprite", FrameKind::Sprite},
      {"Effect", FrameKind::Effect},       {"Music", FrameKind::Music},
      {"Callback", FrameKind::Callback},   {"Visible", FrameKind::Visible},
      {"Flip", FrameKind::Flip},           {"ZOrder", FrameKind::ZOrder},
      {"Progress", FrameKind::Progress},
  };
  for (const Entry& entry : kTable) {
    if (type == entry.type) return entry.kind;
  }
  return FrameKind::None;
}

// Key-frame positions are placed like node positions, against the animated node's parent.
engine::Vec2 framePosition(const engine::Node* node, const tinyxml2::XMLElement& element) {
  // A null node, or one without a parent, leaves the reference null, and the position helpers
  // receive it that way.
  const engine::Ref* reference = node != nullptr ? node->getParent() : nullptr;
  return {getPositionXValue(reference, node, element, floatAttribute(element, "positionX")),
          getPositionYValue(reference, node, element, floatAttribute(element, "positionY"))};
}

bool has(const tinyxml2::XMLElement& element, const char* name) {
  return attributeText(element, name) != nullptr;
}

// The frame of `kind` from the element's value attributes; null when a required value is
// missing (logged for a picture, whose absence is a layout mistake worth seeing).
ZVKKeyFrame* makeFrame(FrameKind kind, const std::string& type, const engine::Node* node,
                       const ZVKAnimationManager& manager, const tinyxml2::XMLElement& element) {
  // Null is an ordinary result: a key frame without its texture, effect, music or callback is
  // skipped and the rest of the channel is still built. The kinds made from numbers, flags or a
  // colour are not tested for presence here and rely on what the attribute helpers give for a
  // missing value.
  switch (kind) {
    case FrameKind::Move:
      return ActionMoveFrame::create(framePosition(node, element));
    case FrameKind::Scale:
      return ActionScaleFrame::create(floatAttribute(element, "scaleX"),
                                      floatAttribute(element, "scaleY"));
    case FrameKind::Rotation:
      return ActionRotationFrame::create(floatAttribute(element, "rotation"));
    case FrameKind::Fade:
      return ActionFadeFrame::create(truncateToInt(floatAttribute(element, "opacity")));
    case FrameKind::Tint:
      return ActionTintFrame::create(getColor3B(textOf(element, "color")));
    case FrameKind::Sprite: {
      const char* texture = attributeText(element, "texture");
      if (texture == nullptr) {
        // There is no texture name to report at this point, so the message carries the channel
        // type.
        engine::log("Can't find resource %s", type.c_str());
        return nullptr;
      }
      return SpriteNodeFrame::create(texture);
    }
    case FrameKind::Effect: {
      const char* effect = attributeText(element, "effect");
      return effect != nullptr ? EffectFrame::create(effect) : nullptr;
    }
    case FrameKind::Music: {
      const char* music = attributeText(element, "music");
      return music != nullptr ? MusicFrame::create(music, intAttribute(element, "duration"))
                              : nullptr;
    }
    case FrameKind::Callback: {
      const char* callback = attributeText(element, "callback");
      // getLink() is called when the frame is built, not when the callback fires.
      return callback != nullptr ? CallbackFrame::create(manager.getLink(), callback,
                                                         textOf(element, "callbackArg"))
                                 : nullptr;
    }
    case FrameKind::Visible:
      return VisibleFrame::create(boolAttribute(element, "visible"));
    case FrameKind::Flip:
      return FlipFrame::create(boolAttribute(element, "flipX"), boolAttribute(element, "flipY"));
    case FrameKind::ZOrder:
      return ZOrderFrame::create(intAttribute(element, "zorder"));
    case FrameKind::Progress:
      return ProgressFrame::create(floatAttribute(element, "percent"));
    // Listing None instead of using a default label lets a compiler with switch warnings point out
    // a new FrameKind that has no case yet.
    case FrameKind::None:
      break;
  }
  return nullptr;
}

// Gives `frame` the element's index (absent: the channel's next) and easing, and adds it.
void addFrame(ZVKChannel& channel, ZVKKeyFrame* frame, const tinyxml2::XMLElement& element) {
  // Accepting null lets buildKeyFrame pass on the result of makeFrame without a test of its own.
  if (frame == nullptr) return;
  // Index and easing are set before the channel receives the frame, so it never gets a half-filled
  // one from here.
  frame->setFrameIndex(intAttribute(element, "index", -1));
  frame->setEasingType(easingCodeFromName(attributeText(element, "easing")));
  channel.addFrame(frame);
}

// The value groups of a key frame written directly inside an animation, each with the channel
// type it goes to; the first attribute of a group decides whether it is present.
struct Group {
  const char* attribute;
  const char* channelType;
  // This repeats what kindOfChannel gives for the channel type, so a new row must keep the two in
  // step.
  FrameKind kind;
};
// Flip and Progress have no row, so flipX, flipY or percent on a direct key frame produce no
// frame; they need a Channel of that type.
constexpr Group kDirectGroups[] = {
    {"positionX", "MoveTo", FrameKind::Move},      {"scaleX", "Scale", FrameKind::Scale},
    {"rotation", "Rotation", FrameKind::Rotation}, {"opacity", "Opacity", FrameKind::Fade},
    {"color", "Color", FrameKind::Tint},           {"texture", "Sprite", FrameKind::Sprite},
    {"effect", "Effect", FrameKind::Effect},       {"music", "Music", FrameKind::Music},
    {"callback", "Callback", FrameKind::Callback}, {"visible", "Visible", FrameKind::Visible},
    {"zorder", "ZOrder", FrameKind::ZOrder},
};

// A group is present with its first attribute; a position needs both of its coordinates and a
// scale both of its factors.
bool groupPresent(const Group& group, const tinyxml2::XMLElement& element) {
  if (!has(element, group.attribute)) return false;
  if (group.kind == FrameKind::Move) return has(element, "positionY");
  // With scaleX but no scaleY the whole group is passed over, without a log line.
  if (group.kind == FrameKind::Scale) return has(element, "scaleY");
  return true;
}

}  // namespace

engine::Ref* buildAnimation(ZVKReader& reader, engine::Ref* parent,
                            const tinyxml2::XMLElement& element) {
  ZVKAnimation* animation = ZVKAnimation::create();
  // The object is set before any child is built, because buildChannel and buildKeyFrame ask the
  // animation for its node.
  animation->setObject(parent);
  // Attributes are applied in the order they are written, and unknown names are passed over
  // silently.
  for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
    if (named(*a, "name")) {
      animation->setName(a->Value());
      reader.enterName(a->Value(), animation);
    } else if (named(*a, "tag")) {
      animation->setActionTag(intValue(*a));
      // Any tag joins the reader's table; only the manager's own table keeps tags above 0.
      reader.enterTag(animation->getActionTag(), animation);
    } else if (named(*a, "unitTime")) {
      animation->setUnitTime(floatValue(*a));
    } else if (named(*a, "loop")) {
      animation->setLoop(intValue(*a));
    } else if (named(*a, "auto")) {
      animation->setAutoPlay(boolValue(*a));
    } else if (named(*a, "next")) {
      animation->setNext(a->Value());
    } else if (named(*a, "delay")) {
      animation->setDelay(floatValue(*a));
    } else if (named(*a, "duration")) {
      animation->setDuration(floatValue(*a));
    }
  }
  // Registration waits for the attribute loop, so the manager receives an animation whose name and
  // tag are already set. Its channels are added only afterwards.
  reader.getAnimationManager()->addAnimation(animation);
  // Only channels and key frames belong inside an animation; anything else would be built
  // with no node to attach to.
  for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (equals(child->Name(), "Channel")) {
      // The channel has to exist with its type set before its key frames are built, since that
      // type decides what each frame holds. When buildChannel refuses, it returns null, and
      // buildKeyFrame copes with that.
      engine::Ref* channel = buildChannel(reader, animation, *child);
      for (const tinyxml2::XMLElement* frame = child->FirstChildElement(); frame != nullptr;
           frame = frame->NextSiblingElement()) {
        if (equals(frame->Name(), "KeyFrame")) {
          buildKeyFrame(reader, channel, *frame);
        } else {
          engine::log("%s inside a Channel is ignored", frame->Name());
        }
      }
    } else if (equals(child->Name(), "KeyFrame")) {
      buildKeyFrame(reader, animation, *child);
    } else if (equals(child->Name(), "EventHandler")) {
      // Handlers of the animation's own start, end and stop events target the animation.
      reader.parse(animation, *child);
    } else {
      engine::log("%s inside an Animation is ignored", child->Name());
    }
  }
  return animation;
}

engine::Ref* buildChannel(ZVKReader& /*reader*/, engine::Ref* parent,
                          const tinyxml2::XMLElement& element) {
  // The cast gives null for a null parent as well as for an object of another type, so one test
  // covers both.
  auto* animation = dynamic_cast<ZVKAnimation*>(parent);
  if (animation == nullptr) {
    engine::log("Channel outside an Animation is ignored");
    return nullptr;
  }
  ZVKChannel* channel = ZVKChannel::create();
  channel->setType(textOf(element, "type"));
  // Loop and unit time fall back to the animation's values as they stand now: with unitTime 0.5 on
  // the animation and none on the channel, the channel gets 0.5. The delay is not taken over from
  // the animation.
  channel->setLoop(intAttribute(element, "loop", animation->getLoop()));
  channel->setUnitTime(floatAttribute(element, "unitTime", animation->getUnitTime()));
  channel->setDelay(floatAttribute(element, "delay"));
  channel->setNode(animation->getActionNode());
  animation->addChannel(channel);
  return channel;
}

engine::Ref* buildKeyFrame(ZVKReader& reader, engine::Ref* parent,
                           const tinyxml2::XMLElement& element) {
  const tinyxml2::XMLElement* parentElement =
      element.Parent() != nullptr ? element.Parent()->ToElement() : nullptr;
  // The XML parent picks the path, not the type of `parent`. A frame under a refused channel
  // arrives with a null parent and must still end here quietly, not be reported as lying outside
  // an Animation.
  const bool inChannel = parentElement != nullptr && equals(parentElement->Name(), "Channel");
  // The pointer is dereferenced at once, so the reader must already have an animation manager when
  // a key frame is built.
  const ZVKAnimationManager& manager = *reader.getAnimationManager();
  if (inChannel) {
    auto* channel = dynamic_cast<ZVKChannel*>(parent);
    if (channel == nullptr) return nullptr;  // its channel was refused
    addFrame(*channel,
             makeFrame(kindOfChannel(channel->getType()), channel->getType(), channel->getNode(),
                       manager, element),
             element);
    // Null is returned after success too, so callers cannot tell from the result whether a frame
    // was added.
    return nullptr;
  }
  auto* animation = dynamic_cast<ZVKAnimation*>(parent);
  if (animation == nullptr) {
    engine::log("KeyFrame outside an Animation or Channel is ignored");
    return nullptr;
  }
  for (const Group& group : kDirectGroups) {
    // The groups are independent: an element with positionX, positionY and opacity puts one frame
    // into the "MoveTo" channel and another into "Opacity".
    if (!groupPresent(group, element)) continue;
    // The channel is asked for only once its group is known to be present, so absent groups leave
    // the animation's channels alone.
    ZVKChannel* channel = animation->getOrCreateChannel(group.channelType);
    // A callback written directly inside an animation takes no argument.
    ZVKKeyFrame* frame =
        group.kind == FrameKind::Callback
            ? CallbackFrame::create(manager.getLink(), textOf(element, "callback"), "")
            : makeFrame(group.kind, group.channelType, animation->getActionNode(), manager,
                        element);
    // One element supplies index and easing for all its groups: index 3 with rotation and opacity
    // gives both frames index 3, each in its own channel.
    addFrame(*channel, frame, element);
  }
  return nullptr;
}

}  // namespace zvk::elements
