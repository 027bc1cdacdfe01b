// Elements that compose layouts: "Component" (a node asks for a controller class), "ZVKReader" (a
// layout file with a reader of its own), "IncludeNode" and "Include" (a layout file read into
// this reader).
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "zvk/detail/ElementBuilders.h"

namespace zvk::elements {

engine::Ref* buildComponent(ZVKReader& reader, engine::Ref* parent,
                            const tinyxml2::XMLElement& element) {
  auto* node = dynamic_cast<engine::Node*>(parent);
  const char* className = attributeText(element, "name");
  if (node != nullptr && className != nullptr) reader.addComponentNode(className, node);
  return nullptr;  // a component entry has no object of its own; its children are skipped
}

engine::Ref* buildNestedReader(ZVKReader& reader, engine::Ref* parent,
                               const tinyxml2::XMLElement& element) {
  const char* source = attributeText(element, "src");
  if (source == nullptr) return nullptr;
  ZVKReader* nested = ZVKReader::create();
  reader.addChildReader(nested);
  // No parent: the nested file's relative values refer to the window.
  engine::Ref* root = nested->read(nullptr, source);
  if (root == nullptr) return nullptr;
  const int tag = intAttribute(element, "tag", 0);
  if (tag > 0) reader.enterTag(tag, root);
  if (auto* node = dynamic_cast<engine::Node*>(root)) {
    reader.applyNodeAttributes(parent, node, element);
    reader.addChildNode(parent, node, element);
  }
  return root;
}

engine::Ref* buildIncludeNode(ZVKReader& reader, engine::Ref* parent,
                              const tinyxml2::XMLElement& element) {
  engine::Node* node = engine::Node::create();
  applyAttributes(reader, parent, node, element,
                  [](const tinyxml2::XMLAttribute& a) { return named(a, "src"); });
  const char* source = attributeText(element, "src");
  auto* parentNode = dynamic_cast<engine::Node*>(parent);
  if (source != nullptr && parentNode != nullptr) {
    node->setContentSize(parentNode->getContentSize());
    reader.read(node, source);
  }
  reader.addChildNode(parent, node, element);
  return node;
}

engine::Ref* buildInclude(ZVKReader& reader, engine::Ref* parent,
                          const tinyxml2::XMLElement& element) {
  const char* source = attributeText(element, "src");
  if (source == nullptr) return nullptr;
  return reader.read(parent, source);
}

}  // namespace zvk::elements
