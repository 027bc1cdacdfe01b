// The named scene transitions. Headless they differ only in name and parameters: each is a thin
// subclass of TransitionScene, so callers build the kind they mean and a drawing back end can tell
// them apart with dynamic_cast.
#pragma once

#include "engine/base/Color.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

/// Which way a flip turns.
enum class TransitionOrientation { LEFT_OVER, RIGHT_OVER, UP_OVER, DOWN_OVER };

// A kind with only a duration and the new scene. create() returns null (with a log line) where
// TransitionScene::initWithDuration refuses.
#define ENGINE_DECLARE_TRANSITION(Kind)                \
  class Kind : public TransitionScene {                \
   public:                                             \
    static Kind* create(float duration, Scene* scene); \
                                                       \
   protected:                                          \
    Kind() = default;                                  \
  };

ENGINE_DECLARE_TRANSITION(TransitionRotoZoom)
ENGINE_DECLARE_TRANSITION(TransitionJumpZoom)
ENGINE_DECLARE_TRANSITION(TransitionMoveInL)
ENGINE_DECLARE_TRANSITION(TransitionMoveInR)
ENGINE_DECLARE_TRANSITION(TransitionMoveInT)
ENGINE_DECLARE_TRANSITION(TransitionMoveInB)
ENGINE_DECLARE_TRANSITION(TransitionSlideInL)
ENGINE_DECLARE_TRANSITION(TransitionSlideInR)
ENGINE_DECLARE_TRANSITION(TransitionSlideInB)
ENGINE_DECLARE_TRANSITION(TransitionSlideInT)
ENGINE_DECLARE_TRANSITION(TransitionShrinkGrow)
ENGINE_DECLARE_TRANSITION(TransitionCrossFade)
ENGINE_DECLARE_TRANSITION(TransitionTurnOffTiles)
ENGINE_DECLARE_TRANSITION(TransitionSplitCols)
ENGINE_DECLARE_TRANSITION(TransitionSplitRows)
ENGINE_DECLARE_TRANSITION(TransitionFadeTR)
ENGINE_DECLARE_TRANSITION(TransitionFadeBL)
ENGINE_DECLARE_TRANSITION(TransitionFadeUp)
ENGINE_DECLARE_TRANSITION(TransitionFadeDown)
ENGINE_DECLARE_TRANSITION(TransitionProgress)
ENGINE_DECLARE_TRANSITION(TransitionProgressRadialCCW)
ENGINE_DECLARE_TRANSITION(TransitionProgressRadialCW)
ENGINE_DECLARE_TRANSITION(TransitionProgressHorizontal)
ENGINE_DECLARE_TRANSITION(TransitionProgressVertical)
ENGINE_DECLARE_TRANSITION(TransitionProgressInOut)
ENGINE_DECLARE_TRANSITION(TransitionProgressOutIn)

#undef ENGINE_DECLARE_TRANSITION

/// Fades the old scene out to `color` (default black), then the new one in.
class TransitionFade : public TransitionScene {
 public:
  static TransitionFade* create(float duration, Scene* scene);
  static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
  [[nodiscard]] const Color3B& getColor() const { return color_; }

 protected:
  TransitionFade() = default;

 private:
  Color3B color_ = Color3B::BLACK;
};

/// Flips the scenes about an axis; the zoom variants also zoom.
class TransitionFlipBase : public TransitionScene {
 public:
  [[nodiscard]] TransitionOrientation getOrientation() const { return orientation_; }

 protected:
  TransitionFlipBase() = default;
  bool initWithOrientation(float duration, Scene* scene, TransitionOrientation orientation);

 private:
  TransitionOrientation orientation_ = TransitionOrientation::RIGHT_OVER;
};

#define ENGINE_DECLARE_FLIP_TRANSITION(Kind, DefaultOrientation)                        \
  class Kind : public TransitionFlipBase {                                              \
   public:                                                                              \
    static Kind* create(                                                                \
        float duration, Scene* scene,                                                   \
        TransitionOrientation orientation = TransitionOrientation::DefaultOrientation); \
                                                                                        \
   protected:                                                                           \
    Kind() = default;                                                                   \
  };

ENGINE_DECLARE_FLIP_TRANSITION(TransitionFlipX, RIGHT_OVER)
ENGINE_DECLARE_FLIP_TRANSITION(TransitionFlipY, UP_OVER)
ENGINE_DECLARE_FLIP_TRANSITION(TransitionFlipAngular, RIGHT_OVER)
ENGINE_DECLARE_FLIP_TRANSITION(TransitionZoomFlipX, RIGHT_OVER)
ENGINE_DECLARE_FLIP_TRANSITION(TransitionZoomFlipY, UP_OVER)
ENGINE_DECLARE_FLIP_TRANSITION(TransitionZoomFlipAngular, RIGHT_OVER)

#undef ENGINE_DECLARE_FLIP_TRANSITION

/// Turns a page forward (or `backwards`).
class TransitionPageTurn : public TransitionScene {
 public:
  static TransitionPageTurn* create(float duration, Scene* scene, bool backwards = false);
  [[nodiscard]] bool isBackwards() const { return backwards_; }

 protected:
  TransitionPageTurn() = default;
  [[nodiscard]] bool isInSceneOnTop() const override { return backwards_; }

 private:
  bool backwards_ = false;
};

}  // namespace engine
