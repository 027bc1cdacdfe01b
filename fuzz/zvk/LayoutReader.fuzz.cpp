// Reads an arbitrary layout text from memory under a node of a running scene, steps one frame
// (enter handlers, animations and schedules run), then returns every singleton to its initial
// state, which drains the autorelease pool. Checks that nothing crashes, misuses memory or
// leaks (what a layout builds must go with the scene and the reader).
//
// Files the layout names are looked up under an empty resource root in a temporary folder of
// this process (which also holds the writable folder and is removed at exit), then among the
// reader tests' fixture layouts, so that includes and nested readers find real files.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/ResetAll.h"
#include "zvk/ZVKDirector.h"
#include "zvk/ZVKReader.h"

namespace {

constexpr float kDesignWidth = 1024.f;
constexpr float kDesignHeight = 768.f;
constexpr float kFrameSeconds = 1.f / 60.f;

void check(bool condition) {
  if (!condition) std::abort();
}

std::string& temporaryFolder() {
  static std::string folder;
  return folder;
}

void removeTemporaryFolder() {
  std::error_code ec;
  std::filesystem::remove_all(temporaryFolder(), ec);
}

// mkdtemp gives a folder no other process shares; it holds the resource root and writable path.
void makeTemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "layout-fuzz-XXXXXX").string();
  check(::mkdtemp(pattern.data()) != nullptr);
  temporaryFolder() = pattern;
  std::filesystem::create_directories(pattern + "/resources");
  std::filesystem::create_directories(pattern + "/writable");
  std::atexit(removeTemporaryFolder);
}

// tests/zvk/data, read only.
std::string fixtureLayouts() {
  return (std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "tests" / "zvk" / "data")
      .lexically_normal()
      .string();
}

void resetEverything() {
  zvk::ZVKDirector::reset();
  engine::testing::resetAllSingletons();
}

// A 1024 x 768 view, the temporary folders, and a running scene that has entered.
engine::Scene* setUpEngine() {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setWritablePath(temporaryFolder() + "/writable");
  files->setResourceRoots({temporaryFolder() + "/resources", fixtureLayouts()});
  files->setSearchPaths({});
  engine::GLView* view =
      engine::GLView::createWithRect("fuzz", engine::Rect(0.f, 0.f, kDesignWidth, kDesignHeight));
  view->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                engine::ResolutionPolicy::FIXED_HEIGHT);
  engine::Director* director = engine::Director::getInstance();
  director->setOpenGLView(view);
  engine::Scene* scene = engine::Scene::create();
  director->runWithScene(scene);
  director->mainLoop(kFrameSeconds);
  return scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool initialised = [] {
    engine::setLogSink([](const std::string&) {});
    makeTemporaryFolder();
    return true;
  }();
  (void)initialised;

  resetEverything();
  engine::Scene* scene = setUpEngine();
  engine::Node* parent = engine::Node::create();
  parent->setContentSize({kDesignWidth, kDesignHeight});
  scene->addChild(parent);

  // Ours until after the frame; the clean-up node of a root node holds it beyond that.
  zvk::ZVKReader* reader = new zvk::ZVKReader();
  reader->readFromMemory(parent, reinterpret_cast<const char*>(data), size, "fuzz.zvk");
  engine::Director::getInstance()->mainLoop(kFrameSeconds);
  reader->release();

  resetEverything();
  return 0;
}
