// Shared fixture of the layout reader's tests: an engine fixture with a reader, fixture layouts
// (tests/zvk/data) on the resource roots, and helpers that write small pictures and atlases.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/EngineTest.h"
#include "engine/textures/Image.h"
#include "zvk/ZVKEventHandler.h"
#include "zvk/ZVKReader.h"

namespace zvk::testing {

/// A handler that counts its runs and reports its destruction (through the flag it was given).
class RecordingHandler : public ZVKEventHandler {
 public:
  static RecordingHandler* create(const std::string& eventName, bool* destroyed = nullptr) {
    auto* handler = new RecordingHandler();
    handler->setEventName(eventName);
    handler->m_pDestroyed = destroyed;
    handler->autorelease();
    return handler;
  }
  void handleActions() override { ++m_iRuns; }
  [[nodiscard]] int runs() const { return m_iRuns; }

 protected:
  ~RecordingHandler() override {
    if (m_pDestroyed != nullptr) *m_pDestroyed = true;
  }

 private:
  int m_iRuns = 0;
  bool* m_pDestroyed = nullptr;
};

class ZvkTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::FileUtils::getInstance()->addResourceRoot(dataFolder());
    m_pReader = new ZVKReader();
  }
  void TearDown() override {
    m_pReader->release();
    m_pReader = nullptr;
    EngineTest::TearDown();
  }

  /// tests/zvk/data, where the fixture layouts are.
  static std::string dataFolder() {
    return (std::filesystem::path(__FILE__).parent_path() / "data").string();
  }

  /// Builds `xml` with the fixture's reader under `parent` (may be null).
  engine::Ref* load(const std::string& xml, engine::Ref* parent = nullptr) {
    return m_pReader->readFromMemory(parent, xml.data(), xml.size(), "test.zvk");
  }
  /// Builds `xml` under a plain node of `width` x `height` and returns the parent's first child
  /// (null when nothing was attached).
  engine::Node* loadChild(const std::string& xml, float width = 300.f, float height = 200.f) {
    engine::Node* parent = makeParent(width, height);
    load(xml, parent);
    return parent->getChildrenCount() == 0 ? nullptr : parent->getChildren().at(0);
  }
  /// An autoreleased plain node of that size.
  static engine::Node* makeParent(float width, float height) {
    engine::Node* parent = engine::Node::create();
    parent->setContentSize({width, height});
    return parent;
  }

  /// Writes a `width` x `height` opaque PNG under the resource root.
  void writePng(const std::string& name, int width, int height) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0xff);
    auto* image = new engine::Image();
    ASSERT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), width, height));
    std::filesystem::create_directories(std::filesystem::path(resourceRoot() + name).parent_path());
    ASSERT_TRUE(image->saveToFile(resourceRoot() + name, false));
    image->release();
  }

  struct AtlasFrame {
    std::string name;
    engine::Rect rect;
  };
  /// Writes `texture` (64 x 64) and an atlas `plist` naming `frames` of it, format 2.
  void writeAtlas(const std::string& plist, const std::string& texture,
                  const std::vector<AtlasFrame>& frames) {
    writePng(texture, 64, 64);
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>frames</key><dict>";
    for (const AtlasFrame& frame : frames) {
      const std::string rect = "{{" + number(frame.rect.origin.x) + "," +
                               number(frame.rect.origin.y) + "},{" + number(frame.rect.size.width) +
                               "," + number(frame.rect.size.height) + "}}";
      const std::string size =
          "{" + number(frame.rect.size.width) + "," + number(frame.rect.size.height) + "}";
      text += "<key>" + frame.name + "</key><dict><key>frame</key><string>" + rect +
              "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
              "<key>sourceSize</key><string>" +
              size + "</string></dict>";
    }
    text +=
        "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
        "<key>textureFileName</key><string>" +
        texture + "</string></dict></dict></plist>";
    writeResource(plist, text);
  }

  ZVKReader* m_pReader = nullptr;  // one reference held by the fixture

 private:
  static std::string number(float value) { return std::to_string(static_cast<int>(value)); }
};

}  // namespace zvk::testing
