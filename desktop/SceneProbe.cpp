/*
 * Finds nodes in the running scene by selector, describes what is on the screen, and taps or types
 * into what was found. A selector text goes through parseNodeQuery() into a query, and findNode()
 * walks the scene depth first for the first shown node that matches it. A tap then goes from that
 * node to its enclosing control with tapTargetOf(), and tapNode() sends touches to its centre.
 * Nothing is cached here: each call looks at the scene anew, so a node found in one frame should
 * be looked up again in the next.
 */
#include "desktop/SceneProbe.h"

#include <cxxabi.h>  // abi::__cxa_demangle for class names

#include <cstdlib>
#include <functional>
#include <memory>
#include <typeinfo>

#include "core/MainScene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/extension/EditBox.h"
#include "engine/label/Label.h"
#include "engine/label/LabelAtlas.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"

namespace {

// Tags of what hangs over a screen: the message box, the confirm dialog, the disconnect box.
constexpr int kOverlayTags[] = {116, 117, 10001};
constexpr int kTouchId = 0;

// A visible node under a hidden parent is not drawn, so the whole chain up to the root counts. The
// node must also be running, that is, on the active stage.
bool isShown(const engine::Node* node) {
  for (const engine::Node* n = node; n != nullptr; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  return node->isRunning();
}

// Depth first, children in order; stops at the first node for which `visit` returns true.
engine::Node* walk(engine::Node* node, const std::function<bool(engine::Node*)>& visit) {
  if (visit(node)) return node;
  for (engine::Node* child : node->getChildren()) {
    if (engine::Node* found = walk(child, visit)) return found;
  }
  return nullptr;
}

const std::string* labelText(const engine::Node* node) {
  if (const auto* label = dynamic_cast<const engine::Label*>(node)) return &label->getString();
  if (const auto* atlas = dynamic_cast<const engine::LabelAtlas*>(node)) return &atlas->getString();
  if (const auto* text = dynamic_cast<const engine::ui::Text*>(node)) return &text->getString();
  return nullptr;
}

// A frame query compares frame objects, not names, so two names over the same texture stay
// distinct as long as each has its own frame. Text must be equal as a whole; a part of a label
// does not match.
bool matches(const SNodeQuery& query, const engine::SpriteFrame* frame, engine::Node* node) {
  switch (query.kind) {
    case SNodeQuery::EKind::kFrame: {
      const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
      return sprite != nullptr && frame != nullptr && sprite->getSpriteFrame() == frame;
    }
    case SNodeQuery::EKind::kName:
      return node->getName() == query.value;
    case SNodeQuery::EKind::kClass:
      return className(node) == query.value;
    case SNodeQuery::EKind::kTag:
      return node->getTag() == query.tag;
    case SNodeQuery::EKind::kText: {
      const std::string* text = labelText(node);
      return text != nullptr && *text == query.value;
    }
  }
  return false;
}

}  // namespace

bool parseNodeQuery(const std::string& selector, SNodeQuery& query, std::string& error) {
  // Only the first colon separates, so a value may hold more of them: "class:engine::Label" gives
  // the kind "class" and the value "engine::Label".
  const std::size_t colon = selector.find(':');
  if (colon == std::string::npos) {
    error = "selector \"" + selector + "\" has no kind (frame:, name:, class:, tag:, text:)";
    return false;
  }
  const std::string kind = selector.substr(0, colon);
  query.value = selector.substr(colon + 1);
  if (kind == "frame") {
    query.kind = SNodeQuery::EKind::kFrame;
  } else if (kind == "name") {
    query.kind = SNodeQuery::EKind::kName;
  } else if (kind == "class") {
    query.kind = SNodeQuery::EKind::kClass;
  } else if (kind == "text") {
    query.kind = SNodeQuery::EKind::kText;
  } else if (kind == "tag") {
    query.kind = SNodeQuery::EKind::kTag;
    char* end = nullptr;
    const long tag = std::strtol(query.value.c_str(), &end, 10);
    // The whole value has to be a number: "10001" passes, "12a" stops at the "a" and is refused.
    // An empty value needs its own test, since strtol() then leaves the end pointer on the
    // terminator as if all had been read.
    if (query.value.empty() || *end != '\0') {
      error = "selector \"" + selector + "\": the tag is not a number";
      return false;
    }
    query.tag = static_cast<int>(tag);
  } else {
    error = "selector \"" + selector + "\": unknown kind \"" + kind + "\"";
    return false;
  }
  return true;
}

// Gives the class of the object itself, not the pointer's type, with its namespace. Null is caught
// first because typeid on a null object throws.
std::string className(const engine::Node* node) {
  if (node == nullptr) return "";
  const char* mangled = typeid(*node).name();
  int status = 0;
  // The demangler allocates the name with malloc(), hence free() as the deleter. If it fails, the
  // raw name is returned.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

MainScene* findLobbyScene() {
  return findSceneChild<MainScene>();
}

std::string sceneClass(const engine::Scene* scene) {
  if (scene == nullptr) return "";
  // A plain engine::Scene says nothing about what it shows, so its first child gives the name,
  // unless that is a plain engine::Layer as well. A scene of a class of its own keeps its name.
  if (typeid(*scene) != typeid(engine::Scene) || scene->getChildren().empty())
    return className(scene);
  const engine::Node* first = scene->getChildren().front();
  return typeid(*first) == typeid(engine::Layer) ? className(scene) : className(first);
}

std::string currentScreenClass() {
  MainScene* lobby = findLobbyScene();
  return lobby != nullptr ? className(lobby->getCurrentLayer()) : std::string();
}

std::string describeScreen() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (scene == nullptr) return "no scene";
  MainScene* lobby = findLobbyScene();
  if (lobby == nullptr) return sceneClass(scene);
  std::string text =
      lobby->getCurrentLayer() != nullptr ? className(lobby->getCurrentLayer()) : "no screen";
  if (lobby->isSliding()) text += " (sliding)";
  // The visitor returns false throughout, so the walk does not stop at the first box and several
  // open ones are all listed, each as its class, "#" and its tag.
  walk(lobby, [&text](engine::Node* node) {
    for (int tag : kOverlayTags) {
      if (node->getTag() == tag && isShown(node))
        text += " + " + className(node) + "#" + std::to_string(tag);
    }
    return false;
  });
  return text;
}

bool isScreenSliding() {
  const MainScene* lobby = findLobbyScene();
  return lobby != nullptr && lobby->isSliding();
}

engine::Node* findNode(const SNodeQuery& query) {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (scene == nullptr) return nullptr;
  const engine::SpriteFrame* frame =
      query.kind == SNodeQuery::EKind::kFrame
          ? engine::SpriteFrameCache::getInstance()->findSpriteFrame(query.value)
          : nullptr;
  // A frame name the cache does not know cannot be on a sprite, so the walk is saved. The lookup
  // above is done once per search and not once per node.
  if (query.kind == SNodeQuery::EKind::kFrame && frame == nullptr) return nullptr;
  return walk(scene,
              [&](engine::Node* node) { return matches(query, frame, node) && isShown(node); });
}

// Starts with the node itself, so a control is its own target. With no control above it, the node
// found is tapped directly.
engine::Node* tapTargetOf(engine::Node* node) {
  for (engine::Node* n = node; n != nullptr; n = n->getParent()) {
    if (dynamic_cast<engine::MenuItem*>(n) != nullptr ||
        dynamic_cast<engine::ui::Widget*>(n) != nullptr)
      return n;
  }
  return node;
}

bool isEnabled(const engine::Node* node) {
  if (const auto* item = dynamic_cast<const engine::MenuItem*>(node)) return item->isEnabled();
  if (const auto* widget = dynamic_cast<const engine::ui::Widget*>(node))
    return widget->isEnabled();
  return true;
}

engine::Vec2 tapPointOf(const engine::Node* node) {
  const engine::Size& size = node->getContentSize();
  return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
}

// Both touches share one id and one point, which makes them a tap without movement. They go
// through the dispatcher and not to the node, so the node is reached only as a real touch there
// would reach it.
void tapNode(engine::Node* node) {
  const engine::Vec2 centre = tapPointOf(node);
  engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  dispatcher->dispatchTouch(engine::TouchPhase::BEGAN, kTouchId, centre);
  dispatcher->dispatchTouch(engine::TouchPhase::ENDED, kTouchId, centre);
}

bool typeInto(engine::Node* node, const std::string& text) {
  if (auto* field = dynamic_cast<engine::ui::TextField*>(node)) {
    field->attachWithIME();
    // insertText() adds to what is there, so the old content has to go first. The edit box below
    // needs no such step, as its call takes the whole new text.
    field->setString("");
    field->insertText(text);
    field->detachWithIME();
    return true;
  }
  if (auto* box = dynamic_cast<engine::extension::EditBox*>(node)) {
    box->openKeyboard();
    box->typeText(text);  // the keyboard's whole new text
    box->closeKeyboard();
    return true;
  }
  // Tells the runner that the selector found something that is no text field; waiting would not
  // change that, so it fails the step.
  return false;
}
