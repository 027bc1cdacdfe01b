// The named transition kinds: each is TransitionScene with its own name and parameters.
#include "engine/scene/Transitions.h"

namespace engine {

// Supplies the create functions of the transition kinds, which differ in the parameters they store
// before the shared TransitionScene setup runs. The two macros cover kinds that take only a
// duration and scene and kinds that also take an orientation; fade and page turn are written out
// because they store a colour or a direction. Each path ends in initWithDuration, whose result
// goes to autoreleaseIfInitialised.
#define ENGINE_DEFINE_TRANSITION(Kind)                                                          \
  Kind* Kind::create(float duration, Scene* scene) {                                            \
    auto* transition = new Kind();                                                              \
    return autoreleaseIfInitialised(transition, transition->initWithDuration(duration, scene)); \
  }

// The macro only defines create, so a kind added to this list must also declare a static create
// with the same parameters in its class.
ENGINE_DEFINE_TRANSITION(TransitionRotoZoom)
ENGINE_DEFINE_TRANSITION(TransitionJumpZoom)
ENGINE_DEFINE_TRANSITION(TransitionMoveInL)
ENGINE_DEFINE_TRANSITION(TransitionMoveInR)
ENGINE_DEFINE_TRANSITION(TransitionMoveInT)
ENGINE_DEFINE_TRANSITION(TransitionMoveInB)
ENGINE_DEFINE_TRANSITION(TransitionSlideInL)
ENGINE_DEFINE_TRANSITION(TransitionSlideInR)
ENGINE_DEFINE_TRANSITION(TransitionSlideInB)
ENGINE_DEFINE_TRANSITION(TransitionSlideInT)
ENGINE_DEFINE_TRANSITION(TransitionShrinkGrow)
ENGINE_DEFINE_TRANSITION(TransitionCrossFade)
ENGINE_DEFINE_TRANSITION(TransitionTurnOffTiles)
ENGINE_DEFINE_TRANSITION(TransitionSplitCols)
ENGINE_DEFINE_TRANSITION(TransitionSplitRows)
ENGINE_DEFINE_TRANSITION(TransitionFadeTR)
ENGINE_DEFINE_TRANSITION(TransitionFadeBL)
ENGINE_DEFINE_TRANSITION(TransitionFadeUp)
ENGINE_DEFINE_TRANSITION(TransitionFadeDown)
ENGINE_DEFINE_TRANSITION(TransitionProgress)
ENGINE_DEFINE_TRANSITION(TransitionProgressRadialCCW)
ENGINE_DEFINE_TRANSITION(TransitionProgressRadialCW)
ENGINE_DEFINE_TRANSITION(TransitionProgressHorizontal)
ENGINE_DEFINE_TRANSITION(TransitionProgressVertical)
ENGINE_DEFINE_TRANSITION(TransitionProgressInOut)
ENGINE_DEFINE_TRANSITION(TransitionProgressOutIn)

#undef ENGINE_DEFINE_TRANSITION

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
  return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
  auto* transition = new TransitionFade();
  // Stored before initialisation, so the colour is already set when initWithDuration runs.
  transition->color_ = color;
  return autoreleaseIfInitialised(transition, transition->initWithDuration(duration, scene));
}

// Keeps the orientation, then leaves the checks to initWithDuration, so a null scene, a negative
// duration or the running scene makes this return false too.
bool TransitionFlipBase::initWithOrientation(float duration, Scene* scene,
                                             TransitionOrientation orientation) {
  orientation_ = orientation;
  return initWithDuration(duration, scene);
}

// Differs from the first macro in going through initWithOrientation, so a kind used with it needs
// that method, as TransitionFlipBase provides.
#define ENGINE_DEFINE_FLIP_TRANSITION(Kind)                                             \
  Kind* Kind::create(float duration, Scene* scene, TransitionOrientation orientation) { \
    auto* transition = new Kind();                                                      \
    return autoreleaseIfInitialised(                                                    \
        transition, transition->initWithOrientation(duration, scene, orientation));     \
  }

ENGINE_DEFINE_FLIP_TRANSITION(TransitionFlipX)
ENGINE_DEFINE_FLIP_TRANSITION(TransitionFlipY)
ENGINE_DEFINE_FLIP_TRANSITION(TransitionFlipAngular)
ENGINE_DEFINE_FLIP_TRANSITION(TransitionZoomFlipX)
ENGINE_DEFINE_FLIP_TRANSITION(TransitionZoomFlipY)
ENGINE_DEFINE_FLIP_TRANSITION(TransitionZoomFlipAngular)

#undef ENGINE_DEFINE_FLIP_TRANSITION

TransitionPageTurn* TransitionPageTurn::create(float duration, Scene* scene, bool backwards) {
  auto* transition = new TransitionPageTurn();
  // Set on the new object before initWithDuration, which takes only the duration and the scene and
  // so cannot carry the direction.
  transition->backwards_ = backwards;
  return autoreleaseIfInitialised(transition, transition->initWithDuration(duration, scene));
}

}  // namespace engine
