// The layout reader: turns a layout file (XML, extension zvk) into live engine objects under a
// parent node and keeps the tables by which the game's code finds them again. Engine thread only.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "zvk/LayoutValues.h"
#include "zvk/RefHandle.h"
#include "zvk/ZVKEventHandler.h"

namespace engine {
class Node;
}

namespace tinyxml2 {
class XMLAttribute;
class XMLElement;
}  // namespace tinyxml2

namespace zvk {

class ComponentFactory;
class ZVKAnimationManager;

/// One loaded layout. Everything that "Include" and "IncludeNode" bring in joins the same
/// reader; a "ZVKReader" element makes a reader of its own, kept in getChildReaders().
///
/// Lifetime: a reader lives while someone retains it: its creator (usually through the
/// autorelease pool), one clean-up node per file it read whose root is a node (see
/// CleanUpNode), and for nested readers the parent reader. Removing a root with cleanup releases
/// that root's hold; a root that is simply destroyed releases it too.
///
/// Lookup tables: tags and names map to the objects entered under them (the latest entry for a
/// key wins). Nodes are held weakly and other objects retained (see RefHandle), so a lookup never
/// returns a destroyed object; a node removed with cleanup reads as absent.
///
/// Errors are logged and return null; nothing is thrown.
class ZVKReader : public engine::Ref {
 public:
  /// Bound on files read inside one another (includes and nested readers), so a chain of
  /// layouts cannot exhaust the stack. TinyXML-2 bounds the nesting inside one file.
  static constexpr int kMaxNestedReads = 16;
  /// Bound on the files one load may include (through "Include", "IncludeNode" and "ZVKReader",
  /// at any depth, across the nested readers), so that files including one another many times
  /// over cannot make a load read without end. The outermost file does not count.
  static constexpr int kMaxIncludesPerLoad = 256;

  /// A reader with empty tables and its own animation manager; reference count 1, owned by the
  /// caller (hand it to the autorelease pool or release it).
  ZVKReader();
  /// As the constructor, autoreleased.
  static ZVKReader* create();

  // --- reading --------------------------------------------------------------------------------
  /// Reads the layout file `path` (found through FileUtils' search paths) and builds it under
  /// `parent` (a node, or null). Returns the root object, or null when the file is missing or
  /// empty, does not parse, has no element, is already being read (a file including itself,
  /// under whatever spelling of its path), lies deeper than kMaxNestedReads, would be the load's
  /// include past kMaxIncludesPerLoad, or its root element yields nothing. When the root is a
  /// node, a CleanUpNode holding this reader is added to it.
  engine::Ref* read(engine::Ref* parent, const std::string& path);
  /// As read, from text in memory; `sourceName` names the text in log lines and for the
  /// self-inclusion check (as a path: "x.zvk" and "./x.zvk" are one source).
  engine::Ref* readFromMemory(engine::Ref* parent, const char* text, std::size_t length,
                              const std::string& sourceName);
  /// Builds the object of one element under `parent` and then, in document order, the objects
  /// of its child elements inside it. Returns the element's object; an element name the reader
  /// does not know yields `parent` (its children are built under `parent`); an element that
  /// yields nothing skips its children and returns null.
  engine::Ref* parse(engine::Ref* parent, const tinyxml2::XMLElement& element);

  // --- lookup ---------------------------------------------------------------------------------
  /// The object entered under `name`; null for an empty name, a name never entered, or an
  /// object that is gone.
  [[nodiscard]] engine::Ref* getRef(const std::string& name) const;
  /// The object entered under `tag`; null when none or gone.
  [[nodiscard]] engine::Ref* getRefByTag(int tag) const;
  /// Enters `object` under `tag` / `name`, replacing an earlier entry. A null object or an empty
  /// name is ignored.
  void enterTag(int tag, engine::Ref* object);
  void enterName(const std::string& name, engine::Ref* object);

  // --- attributes shared by the elements ------------------------------------------------------
  /// Applies one attribute of the common node set ("tag", "name", "visible", "zorder",
  /// "scaleX", "scaleY", "rotation", "positionX", "positionY", "opacity", "anchorPointX",
  /// "anchorPointY", "color", "width", "height") to `node`; other names are ignored. `parent`
  /// is the reference for relative positions and sizes (LayoutValues.h).
  void parseNodeAttribute(engine::Ref* parent, engine::Node* node,
                          const tinyxml2::XMLElement& element,
                          const tinyxml2::XMLAttribute& attribute);
  /// The layer set ("touchEnabled", "keyboardEnabled", "accelerometerEnabled"), else the common
  /// node set. A true value binds a listener of that kind to the node (the accelerometer is also
  /// switched on); the base layer's handlers do nothing with what they receive.
  void parseLayerAttribute(engine::Ref* parent, engine::Node* node,
                           const tinyxml2::XMLElement& element,
                           const tinyxml2::XMLAttribute& attribute);
  /// Widgets take the common node set.
  void parseWidgetAttribute(engine::Ref* parent, engine::Node* node,
                            const tinyxml2::XMLElement& element,
                            const tinyxml2::XMLAttribute& attribute);
  /// Every attribute of `element`, in file order, as a common node attribute.
  void applyNodeAttributes(engine::Ref* parent, engine::Node* node,
                           const tinyxml2::XMLElement& element);
  /// Attaches a freshly built node: nothing without a parent; into a parallax node at z order
  /// (children + 1) with the element's "xRatio"/"yRatio" and the child's position as offset; a
  /// sprite under a progress timer becomes its sprite; otherwise a plain child. A parent that is
  /// not a node takes nothing.
  void addChildNode(engine::Ref* parent, engine::Node* child, const tinyxml2::XMLElement& element);

  // --- components -----------------------------------------------------------------------------
  /// Lists `node` as asking for a component of class `className` (a weak entry: the list keeps
  /// no node alive). Null nodes and empty names are ignored.
  void addComponentNode(const std::string& className, engine::Node* node);
  /// The class names asked for, in the order they first appeared.
  [[nodiscard]] std::vector<std::string> getComponentClassNames() const;
  /// The live nodes listed under `className`, in document order.
  [[nodiscard]] std::vector<engine::Node*> getComponentNodes(const std::string& className) const;
  /// For each class name (logging "create component %s") and each live node listed under it,
  /// asks `factory` for a new object, names it after the class and adds it to the node, then
  /// drops the creation reference. A class the factory does not know logs
  /// "can't find component %s " and is skipped. Empties the lists afterwards. Returns how many
  /// components were attached.
  int attachComponents(ComponentFactory& factory);
  void clearComponentNodes();

  // --- nested readers, handlers, animations ---------------------------------------------------
  /// Retains `reader` until this reader goes. Null is ignored.
  void addChildReader(ZVKReader* reader);
  [[nodiscard]] const engine::Vector<ZVKReader*>& getChildReaders() const { return m_vChildReaders; }
  /// Retains `handler`, kept in parse order. Null is ignored.
  void addEventHandler(ZVKEventHandler* handler);
  [[nodiscard]] const engine::Vector<ZVKEventHandler*>& getEventHandlers() const {
    return m_vEventHandlers;
  }
  /// Runs, in list order, every handler whose event name is `eventName`. Handlers added while
  /// this runs wait for the next call. Warning: handlers may remove the layout (and release this
  /// reader's last holder); the reader stays alive until the call returns.
  void runEventHandlers(const std::string& eventName);
  /// Owned by the reader; valid while it lives. Never null.
  [[nodiscard]] ZVKAnimationManager* getAnimationManager() const { return m_pAnimationManager; }

 protected:
  /// Empties the tables and releases the nested readers, the handlers and the animation manager.
  ~ZVKReader() override;

 private:
  struct ComponentEntry {
    std::string className;
    std::vector<RefHandle> nodes;  // weak: see RefHandle
  };

  /// Parses the text of an admitted read and builds it (see read).
  engine::Ref* build(engine::Ref* parent, const char* text, std::size_t length,
                     const std::string& sourceName);
  /// Adds the clean-up node that keeps this reader with a root node.
  void attachCleanUpNode(engine::Node* root);
  const PositionUnits& positionUnitsFor(const tinyxml2::XMLElement& element);

  std::vector<ComponentEntry> m_vComponentNodes;  // by first appearance of the class name
  engine::Vector<ZVKReader*> m_vChildReaders;
  engine::Vector<ZVKEventHandler*> m_vEventHandlers;
  std::map<int, RefHandle> m_mapTags;
  // Hashed: nothing walks the names in order, and a load enters most elements by name.
  std::unordered_map<std::string, RefHandle> m_mapNames;
  /// The position units of the element whose attributes are being applied (an element has two
  /// position attributes and one lookup serves both). Cleared whenever a document is dropped, so
  /// it never points into a freed document.
  const tinyxml2::XMLElement* m_pUnitsElement = nullptr;
  PositionUnits m_positionUnits;
  ZVKAnimationManager* m_pAnimationManager = nullptr;  // retained
  /// Files this reader is reading inside one another; the clean-up node of the outermost one
  /// runs the layout's enter and exit handlers, so they run once per entering however many
  /// files were included.
  int m_iReadDepth = 0;
};

}  // namespace zvk
