// The application base and the desktop frame loop.
#include "engine/scene/Application.h"

#include <chrono>
#include <thread>  // sleep between frames of the desktop loop

#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"

namespace engine {
namespace {
Application* g_application = nullptr;  // the one application object; owned by the host
}  // namespace

Application::Application() {
  g_application = this;
}

Application::~Application() {
  if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() {
  return g_application;
}

int Application::run(unsigned long maxFrames) {
  initGLContextAttrs();
  if (!applicationDidFinishLaunching()) return 1;
  Director* director = Director::getInstance();
  auto next = std::chrono::steady_clock::now();
  for (unsigned long frame = 0; maxFrames == 0 || frame < maxFrames; ++frame) {
    GLView* view = director->getOpenGLView();
    if (director->isEnded() || (view != nullptr && view->windowShouldClose())) break;
    if (view != nullptr) view->pollEvents();
    if (director->isAnimationRunning()) {
      director->mainLoop();
      if (view != nullptr) view->swapBuffers();
    }
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(director->getAnimationInterval()));
    std::this_thread::sleep_until(next);
  }
  return 0;
}

}  // namespace engine
