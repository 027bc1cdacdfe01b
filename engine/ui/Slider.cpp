// Slider: renderers, percent from the touch and slider events.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"
#include "engine/sprites/Scale9Sprite.h"

namespace engine::ui {
namespace {

// Turns a whole-number percent into bar, progress and ball geometry, and turns touches back into a
// percent. Setters and state changes store their value and then rerun layoutRenderers, which
// derives positions and visibility afresh from the percent, content size and press state. Touch
// handlers run the Widget handling first, then slideTo or an event to the listener. The negative z
// orders stack ball over progress over bar, all behind children added at z 0 or above.
constexpr int kBarZ = -3;
constexpr int kProgressZ = -2;
constexpr int kBallZ = -1;

}  // namespace

Slider* Slider::create() {
  auto* slider = new Slider();
  return autoreleaseIfInitialised(slider, slider->init());
}

Slider* Slider::create(const std::string& barName, const std::string& ballNormal,
                       TextureResType type) {
  Slider* slider = create();
  if (slider == nullptr) return nullptr;
  slider->loadBarTexture(barName, type);
  slider->loadSlidBallTextureNormal(ballNormal, type);
  return slider;
}

bool Slider::init() {
  if (!Widget::init()) return false;
  if (!bar_.attach(this, kBarZ) || !progress_.attach(this, kProgressZ) ||
      !ballNormal_.attach(this, kBallZ) || !ballPressed_.attach(this, kBallZ) ||
      !ballDisabled_.attach(this, kBallZ)) {
    return false;
  }
  setTouchEnabled(true);
  layoutRenderers();
  return true;
}

void Slider::loadBarTexture(const std::string& name, TextureResType type) {
  if (bar_.load(name, type)) updateContentSizeFromRenderer();
}

void Slider::loadProgressBarTexture(const std::string& name, TextureResType type) {
  if (progress_.load(name, type)) layoutRenderers();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, TextureResType type) {
  loadSlidBallTextureNormal(normal, type);
  loadSlidBallTexturePressed(pressed, type);
  loadSlidBallTextureDisabled(disabled, type);
}

void Slider::loadSlidBallTextureNormal(const std::string& name, TextureResType type) {
  if (ballNormal_.load(name, type)) layoutRenderers();
}

void Slider::loadSlidBallTexturePressed(const std::string& name, TextureResType type) {
  if (ballPressed_.load(name, type)) layoutRenderers();
}

void Slider::loadSlidBallTextureDisabled(const std::string& name, TextureResType type) {
  if (ballDisabled_.load(name, type)) layoutRenderers();
}

void Slider::setScale9Enabled(bool enabled) {
  bar_.setScale9Enabled(enabled);
  progress_.setScale9Enabled(enabled);
  layoutRenderers();
}

void Slider::setPercent(int percent) {
  percent_ = std::clamp(percent, 0, maxPercent_);
  layoutRenderers();
}

void Slider::setMaxPercent(int maxPercent) {
  // The floor of 1 keeps the division in layoutRenderers away from zero and the clamp bounds in
  // order. Going through setPercent then pulls the old value in, so 80 becomes 50 when the maximum
  // drops to 50, and redraws even an unchanged percent, whose fraction has moved.
  maxPercent_ = std::max(1, maxPercent);
  setPercent(percent_);
}

void Slider::layoutRenderers() {
  const Size& size = getContentSize();
  // Both casts matter, since integer division would give 0 for anything below the maximum. With 25
  // of 200 on a width of 300 the fraction is 0.125, so the progress bar ends and the ball centres
  // at 37.5.
  const float fraction = static_cast<float>(percent_) / static_cast<float>(maxPercent_);
  bar_.fit(size);
  progress_.fit(Size(size.width * fraction, size.height), Vec2(0.f, 0.5f),
                Vec2(0.f, size.height / 2.f), 1.f);
  progress_.setVisible(progress_.isLoaded());
  detail::PictureRenderer* shown =
      detail::pictureForState(*this, &ballNormal_, &ballPressed_, &ballDisabled_);
  const Vec2 ballAt(size.width * fraction, size.height / 2.f);
  for (detail::PictureRenderer* ball : {&ballNormal_, &ballPressed_, &ballDisabled_}) {
    ball->fit(ball->getPictureSize(), Vec2(0.5f, 0.5f), ballAt, 1.f);
    ball->setVisible(ball == shown && ball->isLoaded());
  }
}

bool Slider::hitTest(const Vec2& worldPoint) const {
  if (Widget::hitTest(worldPoint)) return true;
  const Scale9Sprite* ball = ballNormal_.getSprite();
  // The ball is centred on the progress end, so at either extreme half of it can lie outside the
  // content rectangle. The normal picture's box is tested whichever ball is showing.
  return ballNormal_.isLoaded() && ball->getBoundingBox().containsPoint(convertToNodeSpace(worldPoint));
}

void Slider::emitSliderEvent(EventType type) {
  if (!sliderCallback_) return;
  // Calling a copy lets the listener replace or remove itself without destroying the function that
  // is still running.
  ccSliderCallback callback = sliderCallback_;
  callback(this, type);
}

void Slider::slideTo(const Vec2& worldPoint) {
  const float width = getContentSize().width;
  if (width <= 0.f) return;
  const float x = convertToNodeSpace(worldPoint).x;
  // Rounds to the nearest step, halves away from zero: x = 50 on a width of 200 with maximum 10
  // gives 2.5, so 3. A point beyond either end is left for setPercent to clamp.
  const int percent = static_cast<int>(std::lround(x / width * static_cast<float>(maxPercent_)));
  const int before = percent_;
  setPercent(percent);
  // Compared after clamping, so dragging on past an end stays silent.
  if (percent_ != before) emitSliderEvent(EventType::ON_PERCENTAGE_CHANGED);
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
  // Keeps the slider alive through the listener calls, which may drop the last other reference to
  // it.
  const RefPtr<Ref> guard(this);
  if (!Widget::onTouchBegan(touch, event)) return false;
  emitSliderEvent(EventType::ON_SLIDEBALL_DOWN);
  slideTo(touch->getLocation());
  return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
  const RefPtr<Ref> guard(this);
  Widget::onTouchMoved(touch, event);
  slideTo(touch->getLocation());
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
  const RefPtr<Ref> guard(this);
  Widget::onTouchEnded(touch, event);
  emitSliderEvent(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
  const RefPtr<Ref> guard(this);
  Widget::onTouchCancelled(touch, event);
  emitSliderEvent(EventType::ON_SLIDEBALL_CANCEL);
}

}  // namespace engine::ui
