// Shared fixture of the director's and the controllers' tests: the engine fixture with the
// director's state reset around each test, layouts written under the resource root, and a
// controller class that records what happens to it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/testing/EngineTest.h"
#include "zvk/ClassInfo.h"
#include "zvk/ZVKController.h"
#include "zvk/ZVKDirector.h"
#include "zvk/ZVKReader.h"

namespace zvk::testing {

/// What RecordingController objects did, in order: "create", "enter <owner name>",
/// "exit <owner name>", "destroy". Cleared by the fixture.
inline std::vector<std::string>& controllerEvents() {
  static std::vector<std::string> events;
  return events;
}

/// A controller registered as "RecordingController". On entering it notes its owner, the
/// owner's user data and the reader it was given, and finds "label" through that reader.
class RecordingController : public ZVKController {
 public:
  static ClassInfo ms_classinfo;
  static ZVKComponent* createObject() {
    controllerEvents().push_back("create");
    return new RecordingController();
  }
  /// Registers the class once per process (the registry is never emptied).
  static void registerOnce() {
    static const bool registered = Register(&ms_classinfo);
    (void)registered;
  }

  [[nodiscard]] const ClassInfo* GetClassInfo() const override { return &ms_classinfo; }
  void onEnter() override {
    ZVKController::onEnter();
    controllerEvents().push_back("enter " + getOwner()->getName());
    m_pSeenUserData = getOwner()->getUserData();
    m_pSeenLabel = getReader() == nullptr ? nullptr : getReader()->getRef("label");
  }
  void onExit() override {
    ZVKController::onExit();
    controllerEvents().push_back("exit " + getOwner()->getName());
  }

  void* m_pSeenUserData = nullptr;
  engine::Ref* m_pSeenLabel = nullptr;

 protected:
  RecordingController() = default;
  ~RecordingController() override { controllerEvents().push_back("destroy"); }
};

inline ClassInfo RecordingController::ms_classinfo("RecordingController",
                                                   &RecordingController::createObject);

class DirectorTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ZVKDirector::reset();
    RecordingController::registerOnce();
    controllerEvents().clear();
  }
  void TearDown() override {
    ZVKDirector::reset();
    EngineTest::TearDown();
    controllerEvents().clear();
  }

  static ZVKDirector& director() { return *ZVKDirector::getInstance(); }
};

}  // namespace zvk::testing
