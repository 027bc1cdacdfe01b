// Looking at the running scene from outside, for the script runner: which screen is current,
// finding nodes by the frame their picture shows, by name, class, tag or text, tapping them and
// typing into text fields. Engine thread only.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine
class MainScene;

/// How a step names a node: "frame:btn_kuaijiedenglu.png" (the sprite frame its picture shows),
/// "name:NAME" (node name), "class:StartLayer" (class name), "tag:10001", "text:TEXT" (a label's
/// whole text).
struct SNodeQuery {
  enum class EKind { kFrame, kName, kClass, kTag, kText };
  EKind kind = EKind::kName;
  std::string value;
  int tag = 0;
};

/// Parses a selector; false with `error` for an unknown prefix or a bad tag.
bool parseNodeQuery(const std::string& selector, SNodeQuery& query, std::string& error);

/// The demangled class name of a node ("StartLayer"); for a lobby placeholder, the class of the
/// screen it stands for.
[[nodiscard]] std::string className(const engine::Node* node);
/// The first child of the running scene that is a `T` (the lobby scene, the table scene), or
/// null.
template <typename T>
[[nodiscard]] T* findSceneChild() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (scene == nullptr) return nullptr;
  for (engine::Node* child : scene->getChildren()) {
    if (auto* found = dynamic_cast<T*>(child)) return found;
  }
  return nullptr;
}
/// The class a scene other than the lobby goes by: its own, or for a plain scene whose first
/// child is a layer of a class of its own (the table scene is made so), that child's.
[[nodiscard]] std::string sceneClass(const engine::Scene* scene);
/// The lobby scene on the stage (a child of the running scene), or null.
[[nodiscard]] MainScene* findLobbyScene();
/// The lobby scene's current screen class, or "" when there is none (or no lobby scene).
[[nodiscard]] std::string currentScreenClass();
/// One line on what is shown: the current screen's class, " (sliding)" during a slide, then
/// " + Class#tag" for each message box, confirm dialog or disconnect box anywhere in the scene.
/// Another scene than the lobby is shown by its class name.
[[nodiscard]] std::string describeScreen();
/// Whether the lobby scene is sliding from one screen to the next (false without a lobby scene).
[[nodiscard]] bool isScreenSliding();

/// The first node under the running scene (depth first, children in order) that matches and is
/// shown (it and every ancestor visible, on the stage), or null. A frame match is the picture;
/// see tapTargetOf for what a tap reaches.
[[nodiscard]] engine::Node* findNode(const SNodeQuery& query);
/// What a tap on `node` reaches: the nearest menu item or widget at or above it, else the node.
[[nodiscard]] engine::Node* tapTargetOf(engine::Node* node);
/// False when `node` is a disabled menu item or widget.
[[nodiscard]] bool isEnabled(const engine::Node* node);
/// Where a tap on `node` lands: its centre in world space (GL points).
[[nodiscard]] engine::Vec2 tapPointOf(const engine::Node* node);
/// Touches down and up at tapPointOf(node) through the event dispatcher, as a finger would.
void tapNode(engine::Node* node);
/// Puts `text` into a text field or edit box as the keyboard would (opens it, types, closes
/// it). False when the node is neither.
bool typeInto(engine::Node* node, const std::string& text);
