// Key frames: the action of each kind for one segment, and the easing table.
#include "zvk/ZVKKeyFrame.h"

#include <algorithm>
#include <cstring>

#include "engine/actions/Actions.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/nodes/ProgressActions.h"
#include "engine/scene/Node.h"
#include "zvk/ZVKAnimationActions.h"

namespace zvk {

namespace {

// Layout names of the easing codes; codes 11 to 13 have no name.
struct EasingName {
  const char* name;
  int code;
};
// The names are data from layout files and are matched exactly, so a spelling here must not be
// tidied. The codes must agree with the switch in applyEasing; the order of the rows does not
// matter to the lookup.
constexpr EasingName kEasingNames[] = {
    {"LINERAR", 0},
    {"INSTANT", 1},
    {"SINE_EASEIN", 2},
    {"SINE_EASEOUT", 3},
    {"SINE_EASEINOUT", 4},
    {"QUAD_EASEIN", 5},
    {"QUAD_EASEOUT", 6},
    {"QUAD_EASEINOUT", 7},
    {"CUBIC_EASEIN", 8},
    {"CUBIC_EASEOUT", 9},
    {"CUBIC_EASEINOUT", 10},
    {"QUINT_EASEIN", 14},
    {"QUINT_EASEOUT", 15},
    {"QUINT_EASEINOUT", 16},
    {"EXPO_EASEIN", 17},
    {"EXPO_EASEOUT", 18},
    {"EXPO_EASEINOUT", 19},
    {"CIRC_EASEIN", 20},
    {"CIRC_EASEOUT", 21},
    {"CIRC_EASEINOUT", 22},
    {"ELASTIC_EASEIN", 23},
    {"ELASTIC_EASEOUT", 24},
    {"ELASTIC_EASEINOUT", 25},
    {"BACK_EASEIN", 26},
    {"BACK_EASEOUT", 27},
    {"BACK_EASEINOUT", 28},
    {"BOUNCE_EASEIN", 29},
    {"BOUNCE_EASEOUT", 30},
    {"BOUNCE_EASEINOUT", 31},
};

// A wait of `seconds`, negative taken as 0 (the engine refuses negative waits).
engine::FiniteTimeAction* waitFor(float seconds) {
  // The comparison also sends a NaN to 0, because NaN > 0 is false: -0.5 waits 0 seconds, 1.5
  // waits 1.5.
  return engine::DelayTime::create(seconds > 0.f ? seconds : 0.f);
}

// A wait of `seconds`, then `then`.
engine::FiniteTimeAction* waitThen(float seconds, engine::FiniteTimeAction* then) {
  // Without a second step there is no sequence to build, so null is passed on to the caller
  // instead of a bare wait.
  if (then == nullptr) return nullptr;
  return engine::Sequence::create({waitFor(seconds), then});
}

// The same clamp as in waitFor, for the kinds whose action takes the segment's length itself.
float nonNegative(float seconds) {
  return seconds > 0.f ? seconds : 0.f;
}

}  // namespace

// Scans the table for an exact, case-sensitive match: "SINE_EASEOUT" gives 3, while "sine_easeout"
// matches no row and gives 0. Null is turned away first because strcmp must not be given one.
int easingCodeFromName(const char* name) {
  if (name == nullptr) return 0;
  for (const EasingName& entry : kEasingNames) {
    if (std::strcmp(entry.name, name) == 0) return entry.code;
  }
  return 0;
}

// Picks the ease by code and hands the action to it as the inner action. Code 0, the gap from 11
// to 13 and numbers outside the table reach the default and return the same pointer, so a caller
// can't assume it got a new object.
engine::ActionInterval* applyEasing(int code, engine::ActionInterval* action) {
  using namespace engine;
  if (action == nullptr) return nullptr;
  switch (code) {
    case 1:
      return ZVKEaseInstant::create(action);
    case 2:
      return EaseSineIn::create(action);
    case 3:
      return EaseSineOut::create(action);
    case 4:
      return EaseSineInOut::create(action);
    case 5:
      return EaseQuadraticActionIn::create(action);
    case 6:
      return EaseQuadraticActionOut::create(action);
    case 7:
      return EaseQuadraticActionInOut::create(action);
    case 8:
      return EaseCubicActionIn::create(action);
    case 9:
      return EaseCubicActionOut::create(action);
    case 10:
      return EaseCubicActionInOut::create(action);
    case 14:
      return EaseQuinticActionIn::create(action);
    case 15:
      return EaseQuinticActionOut::create(action);
    case 16:
      return EaseQuinticActionInOut::create(action);
    case 17:
      return EaseExponentialIn::create(action);
    case 18:
      return EaseExponentialOut::create(action);
    case 19:
      return EaseExponentialInOut::create(action);
    case 20:
      return EaseCircleActionIn::create(action);
    case 21:
      return EaseCircleActionOut::create(action);
    case 22:
      return EaseCircleActionInOut::create(action);
    case 23:
      return EaseElasticIn::create(action);
    case 24:
      return EaseElasticOut::create(action);
    case 25:
      return EaseElasticInOut::create(action);
    case 26:
      return EaseBackIn::create(action);
    case 27:
      return EaseBackOut::create(action);
    case 28:
      return EaseBackInOut::create(action);
    case 29:
      return EaseBounceIn::create(action);
    case 30:
      return EaseBounceOut::create(action);
    case 31:
      return EaseBounceInOut::create(action);
    default:
      return action;
  }
}

// --- base -----------------------------------------------------------------------------------

engine::FiniteTimeAction* ZVKKeyFrame::getAction(const std::string& /*type*/, float /*duration*/) {
  engine::log("Need a definition of <getAction> for ZVKKeyFrame");
  return nullptr;
}

// Forwards to the two-argument form, so a kind that doesn't care about the previous frame
// overrides just that one and still answers a three-argument call made through the base class.
// Rotation and progress override both.
engine::FiniteTimeAction* ZVKKeyFrame::getAction(const std::string& type, float duration,
                                                 const ZVKKeyFrame* /*previous*/) {
  return getAction(type, duration);
}

void ZVKKeyFrame::setEasingParameter(const std::vector<float>& parameters) {
  m_vEasingParameter = parameters;
}

engine::FiniteTimeAction* ZVKKeyFrame::getEasingAction(engine::FiniteTimeAction* action) {
  if (action == nullptr || !isEased()) return action;
  // A FiniteTimeAction need not be an interval, and the eases accept only intervals, hence the
  // checked cast. A move frame with code 3, for example, comes back inside an EaseSineOut.
  auto* interval = dynamic_cast<engine::ActionInterval*>(action);
  if (interval == nullptr) return action;
  return applyEasing(m_iEasingType, interval);
}

// --- kinds ----------------------------------------------------------------------------------

engine::FiniteTimeAction* ActionMoveFrame::getAction(const std::string& type, float duration) {
  // Only the exact text "MoveBy" makes the position an offset; any other type, an empty one
  // included, makes it a destination.
  if (type == "MoveBy") return engine::MoveBy::create(nonNegative(duration), m_position);
  return engine::MoveTo::create(nonNegative(duration), m_position);
}

engine::FiniteTimeAction* ActionScaleFrame::getAction(const std::string& /*type*/, float duration) {
  return engine::ScaleTo::create(nonNegative(duration), m_fScaleX, m_fScaleY);
}

engine::FiniteTimeAction* ActionRotationFrame::getAction(const std::string& type, float duration) {
  // Without a previous frame this is the first-frame case, so the value is taken as an absolute
  // angle.
  return getAction(type, duration, nullptr);
}

engine::FiniteTimeAction* ActionRotationFrame::getAction(const std::string& /*type*/,
                                                         float duration,
                                                         const ZVKKeyFrame* previous) {
  // A previous frame of another kind fails the cast and is treated like no previous frame.
  const auto* before = dynamic_cast<const ActionRotationFrame*>(previous);
  if (before == nullptr) return engine::RotateTo::create(nonNegative(duration), m_fRotation);
  // Turning by the difference keeps the direction and the full turns written in the layout: from 0
  // to 720 turns by 720, two whole rounds, and from 350 to 10 turns by -340, backwards.
  return engine::RotateBy::create(nonNegative(duration), m_fRotation - before->getRotation());
}

// The clamp has to come before the narrowing to 8 bits: -1 cast directly would become 255 and show
// the node fully opaque, whereas clamped it gives 0.
engine::FiniteTimeAction* ActionFadeFrame::getAction(const std::string& /*type*/, float duration) {
  // Layouts give opacities as plain integers: out of range is clamped, as the reader does, so a
  // typo of 300 shows fully opaque rather than nearly transparent.
  const auto opacity = static_cast<uint8_t>(std::clamp(m_iOpacity, 0, 255));
  return engine::FadeTo::create(nonNegative(duration), opacity);
}

engine::FiniteTimeAction* ActionTintFrame::getAction(const std::string& /*type*/, float duration) {
  return engine::TintTo::create(nonNegative(duration), m_color);
}

engine::FiniteTimeAction* SpriteNodeFrame::getAction(const std::string& /*type*/,
                                                     float /*duration*/) {
  // Overridden just to return null quietly; the base version would log a missing definition for
  // each picture.
  return nullptr;
}

engine::FiniteTimeAction* EffectFrame::getAction(const std::string& /*type*/, float duration) {
  // The name is copied into the lambda because the sound starts after the wait, when this frame
  // may already have been released.
  const std::string file = m_sFile;
  return waitThen(duration, engine::CallFunc::create([file] {
                    engine::SimpleAudioEngine::getInstance()->playEffect(file, false);
                  }));
}

engine::FiniteTimeAction* MusicFrame::getAction(const std::string& /*type*/, float duration) {
  engine::log("create music %s %f %d", m_sFile.c_str(), static_cast<double>(duration), m_iDuration);
  const std::string file = m_sFile;
  auto* play = engine::CallFunc::create([file] {
    engine::log("play %s ", file.c_str());
    engine::SimpleAudioEngine::getInstance()->playBackgroundMusic(file, false);
  });
  // The trailing wait makes the sequence last as long as the music is meant to: a segment of 2
  // seconds and an m_iDuration of 30 start the music at 2 and end the action at 32. A negative
  // m_iDuration adds no wait.
  return engine::Sequence::create(
      {waitFor(duration), play, waitFor(static_cast<float>(m_iDuration))});
}

engine::FiniteTimeAction* CallbackFrame::getAction(const std::string& /*type*/, float duration) {
  // The callback action is built now but runs after the segment's wait, so the name and argument
  // are those the frame holds at this moment.
  return waitThen(duration, CallbackAction::create(m_manager, m_sName, m_sArgument));
}

engine::FiniteTimeAction* VisibleFrame::getAction(const std::string& /*type*/, float duration) {
  // Show and Hide are unrelated pointer types to the conditional operator, so one branch is cast
  // to the shared base to give the expression a type.
  engine::FiniteTimeAction* change =
      m_bVisible ? static_cast<engine::FiniteTimeAction*>(engine::Show::create())
                 : engine::Hide::create();
  return waitThen(duration, change);
}

engine::FiniteTimeAction* FlipFrame::getAction(const std::string& /*type*/, float duration) {
  // Both flips are set in one step, so a node never shows one applied without the other.
  const bool flipX = m_bFlipX;
  const bool flipY = m_bFlipY;
  // CallFuncN passes in the node the action runs on, which isn't known while the frame builds its
  // action. The flags are captured by value, so the lambda doesn't depend on the frame staying
  // alive.
  return waitThen(duration, engine::CallFuncN::create([flipX, flipY](engine::Node* node) {
                    if (auto* flippable = dynamic_cast<engine::Flippable*>(node)) {
                      flippable->setFlippedX(flipX);
                      flippable->setFlippedY(flipY);
                    } else {
                      engine::log("Flip needs a sprite; the node is left as it is");
                    }
                  }));
}

engine::FiniteTimeAction* ZOrderFrame::getAction(const std::string& /*type*/, float duration) {
  // ZOrderAction takes the segment's length itself, so no waitThen is wrapped around it.
  return ZOrderAction::create(nonNegative(duration), m_iZOrder);
}

engine::FiniteTimeAction* ProgressFrame::getAction(const std::string& type, float duration) {
  return getAction(type, duration, nullptr);
}

engine::FiniteTimeAction* ProgressFrame::getAction(const std::string& /*type*/, float duration,
                                                   const ZVKKeyFrame* previous) {
  const auto* before = dynamic_cast<const ProgressFrame*>(previous);
  // The start is taken from the previous frame rather than from the node: after a frame of 25, a
  // frame of 75 runs from 25 to 75 whatever the timer shows. A missing frame, or one of another
  // kind, starts it at 0.
  const float from = before != nullptr ? before->getPercent() : 0.f;
  return engine::ProgressFromTo::create(nonNegative(duration), from, m_fPercent);
}

}  // namespace zvk
