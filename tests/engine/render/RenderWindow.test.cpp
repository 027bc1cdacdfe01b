// The desktop window: window events reach the engine as touches, back keys, resizes and a close
// request, and the window shows the renderer's frame. Needs a display: the suite runs it under
// xvfb-run; without one it is skipped.
#include <SDL.h>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/RenderWindow.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// Feeds hand-built SDL events to a hidden 320 x 200 window and checks what the engine makes of
// them. SetUp opens the window, runs a scene and registers touch and key listeners that append
// text lines to journal_, so comparing one list checks the kind, id, place and order of what
// arrived. Most event tests call handleEvent directly; the close request goes through SDL's own
// queue and pollEvents. The last test works the other way, from the renderer's frame out to the
// window's pixels.
class RenderWindowTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    render::WindowSettings settings;
    settings.width = 320;
    settings.height = 200;
    settings.hidden = true;
    window_ = render::RenderWindow::open(settings);
    // GTEST_SKIP returns from SetUp, so nothing below is registered and the test body does not
    // run. TearDown still runs, with window_ null.
    if (window_ == nullptr) GTEST_SKIP() << "no display here: run this test under xvfb-run";
    scene_ = Scene::create();
    runScene(scene_);
    auto* touches = EventListenerTouchOneByOne::create();
    // Returning true from here claims the touch, so that its moves and its end come to this
    // listener too.
    touches->onTouchBegan = [this](Touch* t, Event*) { return record("began", t); };
    touches->onTouchMoved = [this](Touch* t, Event*) { record("moved", t); };
    touches->onTouchEnded = [this](Touch* t, Event*) { record("ended", t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode key, Event*) {
      journal_.push_back("pressed " + std::to_string(int(key)));
    };
    keys->onKeyReleased = [this](KeyCode key, Event*) {
      journal_.push_back("released " + std::to_string(int(key)));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
  }
  void TearDown() override {
    // The window goes first, while the engine it reports to still stands. After a skip window_ is
    // null and reset does nothing.
    window_.reset();
    EngineTest::TearDown();
  }
  // Appends a line such as "began 0 154,576": the phase, the touch id, then the design point
  // rounded to whole numbers, so 153.6 gives 154 and 230.4 gives 230. Rounding keeps float noise
  // out of the exact string comparison.
  bool record(const char* phase, const Touch* touch) {
    const Vec2 at = touch->getLocation();
    journal_.push_back(std::string(phase) + " " + std::to_string(touch->getID()) + " " +
                       std::to_string(static_cast<int>(std::lround(at.x))) + "," +
                       std::to_string(static_cast<int>(std::lround(at.y))));
    return true;
  }
  static SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
  }
  static SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = code;
    event.key.repeat = repeat ? 1 : 0;
    return event;
  }

  std::unique_ptr<render::RenderWindow> window_;
  Scene* scene_ = nullptr;
  std::vector<std::string> journal_;
};

// Only the event is sent; the real window is not resized. The new width travels in data1 and the
// new height in data2, and both the view and the window must take their size from there.
TEST_F(RenderWindowTest, OpeningSetsTheViewsFrameSizeAndAResizeChangesIt) {
  EXPECT_EQ(Director::getInstance()->getOpenGLView()->getFrameSize(), Size(320, 200));
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  event.window.data1 = 640;
  event.window.data2 = 400;
  window_->handleEvent(event);
  EXPECT_EQ(Director::getInstance()->getOpenGLView()->getFrameSize(), Size(640, 400));
  EXPECT_EQ(window_->getWidth(), 640);
}

TEST_F(RenderWindowTest, TheMouseAndFingersBecomeTouchesAtTheirDesignPoints) {
  // The fixture's design is 1024 x 768 at fixed height; a 200-pixel-high frame scales it by
  // 200 / 768, so frame (40, 50) is GL (40 x 768 / 200, 768 - 50 x 768 / 200) = (153.6, 576).
  window_->handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 40, 50));
  // The test sets no button state on the motion, so the window has to remember the press from the
  // button-down before it. Column 60 is 60 x 768 / 200 = 230.4 in design points.
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 60;
  motion.motion.y = 50;
  window_->handleEvent(motion);
  window_->handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 60, 50));
  window_->handleEvent(motion);  // no button held: nothing
  // A finger at the window's middle, (160, 100) in frame pixels: GL (614.4, 384).
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  // SDL gives finger positions as fractions of the window, hence the 0.5. The id 77 does not reach
  // the journal: the touch is expected under the engine's own number, 1.
  finger.tfinger.fingerId = 77;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.5f;
  window_->handleEvent(finger);
  finger.type = SDL_FINGERUP;
  window_->handleEvent(finger);
  EXPECT_EQ(journal_,
            (std::vector<std::string>{"began 0 154,576", "moved 0 230,576", "ended 0 230,576",
                                      "began 1 614,384", "ended 1 614,384"}));
}

// Six key events leave four journal lines, because the repeat and the letter add none.
TEST_F(RenderWindowTest, EscapeAndBackspaceAreTheBackKey) {
  const int back = static_cast<int>(KeyCode::KEY_BACK);
  window_->handleEvent(key(SDL_KEYDOWN, SDLK_ESCAPE));
  window_->handleEvent(key(SDL_KEYUP, SDLK_ESCAPE));
  window_->handleEvent(key(SDL_KEYDOWN, SDLK_BACKSPACE));
  window_->handleEvent(key(SDL_KEYDOWN, SDLK_BACKSPACE, true));  // held: repeats are dropped
  window_->handleEvent(key(SDL_KEYUP, SDLK_BACKSPACE));
  window_->handleEvent(key(SDL_KEYDOWN, SDLK_a));  // not a key the game reads
  EXPECT_EQ(journal_, (std::vector<std::string>{
                          "pressed " + std::to_string(back), "released " + std::to_string(back),
                          "pressed " + std::to_string(back), "released " + std::to_string(back)}));
}

TEST_F(RenderWindowTest, ACloseRequestIsReported) {
  EXPECT_FALSE(window_->isCloseRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Pushed onto SDL's queue rather than handed to handleEvent, so this also covers pollEvents
  // taking events off the queue and passing them on.
  SDL_PushEvent(&quit);
  window_->pollEvents();
  EXPECT_TRUE(window_->isCloseRequested());
}

TEST_F(RenderWindowTest, TheWindowShowsTheRenderersFrame) {
  render::SdlRenderer* renderer = render::installRenderer();
  ASSERT_NE(renderer, nullptr);
  std::vector<uint8_t> rgba;
  int width = 0;
  int height = 0;
  window_->present(*renderer);  // nothing drawn yet: nothing shown
  EXPECT_FALSE(window_->readPixels(rgba, width, height));
  scene_->addChild(LayerColor::create(Color4B{0, 200, 0, 255}));
  step();
  window_->present(*renderer);
  ASSERT_TRUE(window_->readPixels(rgba, width, height));
  ASSERT_EQ(width, 320);
  ASSERT_EQ(height, 200);
  // Row 100, column 160 starts at byte (100 x 320 + 160) x 4 = 128640, with green one byte
  // further. The layer is one flat colour, so it does not matter here whether rows run up or down.
  const std::size_t middle = (static_cast<std::size_t>(100) * width + 160) * 4;
  EXPECT_EQ(rgba[middle + 1], 200);
  EXPECT_EQ(rgba[middle], 0);
}

}  // namespace
}  // namespace engine::testing
