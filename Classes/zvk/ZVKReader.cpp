// The layout reader: files, element dispatch, the common node attributes, attaching children and
// the lookup tables.
#include "zvk/ZVKReader.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/nodes/ParallaxNode.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "zvk/ComponentFactory.h"
#include "zvk/LayoutValues.h"
#include "zvk/ZVKAnimationManager.h"
#include "zvk/detail/AnimationElements.h"
#include "zvk/detail/CleanUpNode.h"
#include "zvk/detail/ElementBuilders.h"
#include "zvk/detail/EventElements.h"
#include "zvk/detail/PhysicsElements.h"

namespace zvk {
namespace {

// Reads a layout into a tree of engine objects. Both read and readFromMemory pass a ReadScope,
// which guards against cycles and runaway includes through one load state shared by all readers,
// and then build parses the XML and parse walks it, looking up each element's builder by name.
// What a builder returns becomes the parent for the child elements. Builders call back into the
// reader to apply attributes, attach children and fill the tag, name, component and handler
// tables. Those tables serve the lookups, attachComponents and runEventHandlers once the tree
// stands.
struct ElementEntry {
  elements::Builder build;
  bool parsesOwnChildren = false;  // the builder reads its child elements itself
};

using ElementTable = std::unordered_map<std::string_view, ElementEntry>;

// Element names of the format and their builders. Names are distinct, so the order of the rows
// only mirrors the format's own list.
const ElementTable& elementTable() {
  using namespace elements;
  // Built once, on first use. The keys are views of string literals, which live as long as the
  // program, so a lookup needs no string copy; a key made from a temporary string would dangle.
  static const ElementTable table = {
      {"Node", {buildNode}},
      {"Sprite", {buildSprite}},
      {"Scale9Sprite", {buildScale9Sprite}},
      {"Layer", {buildLayer}},
      {"Scene", {buildScene}},
      {"Component", {buildComponent}},
      {"LayerColor", {buildLayerColor}},
      {"LayerGradient", {buildLayerGradient}},
      {"Label", {buildLabel}},
      {"LabelAtlas", {buildLabelAtlas}},
      {"Menu", {buildMenu}},
      {"MenuItemToggle", {buildMenuItemToggle, true}},
      {"MenuItemImage", {buildMenuItemImage}},
      {"MenuItemSprite", {buildStub}},
      {"MenuItemFont", {buildMenuItemFont}},
      {"MenuItemAtlasFont", {buildMenuItemAtlasFont}},
      {"MenuItemLabel", {buildMenuItemLabel}},
      {"Particles", {buildParticles}},
      {"Layout", {buildLayout}},
      {"Button", {buildButton}},
      {"ScrollView", {buildScrollView}},
      {"ListView", {buildListView}},
      {"PageView", {buildPageView}},
      {"TextField", {buildTextField}},
      {"TextBMFont", {buildTextBMFont}},
      {"TextAtlas", {buildTextAtlas}},
      {"LoadingBar", {buildLoadingBar}},
      {"Slider", {buildSlider}},
      {"ImageView", {buildImageView}},
      {"CheckBox", {buildCheckBox}},
      {"UI", {buildStub}},
      {"Armature", {buildStub}},
      // Physics: bodies, shapes and joints.
      {"PhysicsBody", {buildPhysicsBody}},
      {"CircleShape", {buildCircleShape}},
      {"BoxShape", {buildBoxShape}},
      {"PolygonShape", {buildPolygonShape}},
      {"EdgeSegmentShape", {buildEdgeSegmentShape}},
      {"EdgeBoxShape", {buildEdgeBoxShape}},
      {"EdgePolygonShape", {buildEdgePolygonShape}},
      {"EdgeChainShape", {buildEdgeChainShape}},
      // Keyframe animations.
      {"Animation", {buildAnimation, true}},
      {"JointDistance", {buildJointDistance}},
      {"JointFixed", {buildJointFixed}},
      {"JointGear", {buildJointGear}},
      {"JointGroove", {buildJointGroove}},
      {"JointLimit", {buildJointLimit}},
      {"JointMotor", {buildJointMotor}},
      {"JointPin", {buildJointPin}},
      {"JointRatchet", {buildJointRatchet}},
      {"JointRotaryLimit", {buildJointRotaryLimit}},
      {"JointRotarySpring", {buildJointRotarySpring}},
      {"JointSpring", {buildJointSpring}},
      {"KeyFrame", {buildKeyFrame}},
      {"ZVKReader", {buildNestedReader}},
      {"ParallaxNode", {buildParallaxNode}},
      {"IncludeNode", {buildIncludeNode}},
      {"Include", {buildInclude}},
      {"Channel", {buildChannel}},
      // Event handlers and their actions.
      {"EventHandler", {buildEventHandler}},
      {"KeyboardEvent", {buildKeyboardEvent}},
      {"Action", {buildAction}},
      {"ActionScene", {buildActionScene}},
      {"RichText", {buildRichText}},
      {"RichTextElement", {buildRichTextElement}},
      {"ClippingNode", {buildClippingNode}},
      {"ClippingStencil", {buildClippingStencil}},
      {"DrawNode", {buildDrawNode}},
      {"DrawLine", {buildDrawLine}},
      {"DrawPoint", {buildDrawPoint}},
      {"DrawRect", {buildDrawRect}},
      {"DrawCircle", {buildDrawCircle}},
      {"DrawDot", {buildDrawDot}},
      {"DrawSegment", {buildDrawSegment}},
      {"ProgressTimer", {buildProgressTimer}},
  };
  return table;
}

// The load under way: the sources being read inside one another, outermost first, across all
// readers (a nested reader's file counts too), and how many files it has included so far.
// Engine thread only; the stack is empty between loads.
struct LoadState {
  std::vector<std::string> stack;  // normalised paths
  // Counts admitted reads below the outermost one and isn't lowered when a file is finished, so it
  // bounds the total work of a load and not its depth.
  int includes = 0;
  // Keeps a layout with a great many refused includes from filling the log.
  bool capLogged = false;
};

// One state for all readers, because a cycle can run through nested readers that know nothing of
// each other's files.
LoadState& currentLoad() {
  static LoadState load;
  return load;
}

// One spelling per file, so that "x.zvk", "./x.zvk" and "a/../x.zvk" are one source.
std::string normalisedSource(const std::string& source) {
  // A purely textual clean-up that doesn't touch the disk, so symbolic links are not resolved.
  // Names given to readFromMemory pass through it as well.
  return std::filesystem::path(source).lexically_normal().string();
}

// Admits the read of `source` onto the load's stack for its lifetime, or refuses it with a log
// line: a file already being read (a cycle, however it is spelled), one nested too deep, or an
// include past the load's cap (logged once per load).
class ReadScope {
 public:
  explicit ReadScope(const std::string& source) {
    LoadState& load = currentLoad();
    // The destructor pops the stack but leaves the counters, so they are reset here when an
    // outermost read begins.
    if (load.stack.empty()) load = LoadState{};  // a new load
    std::string normalised = normalisedSource(source);
    // The stack holds just the sources still being read. A file included twice side by side is
    // therefore admitted both times, while A including B including A is refused at the inner A.
    if (std::find(load.stack.begin(), load.stack.end(), normalised) != load.stack.end()) {
      engine::log("ZVKReader: %s includes itself; the inner copy is skipped", source.c_str());
      return;
    }
    // Tested before the push, so the stack can't grow past kMaxNestedReads, the outermost file
    // included.
    if (load.stack.size() >= static_cast<std::size_t>(ZVKReader::kMaxNestedReads)) {
      engine::log("ZVKReader: %s lies more than %d layout files deep; it is skipped", source.c_str(),
                  ZVKReader::kMaxNestedReads);
      return;
    }
    // The outermost read is exempt, as it isn't an include. With the cap at N, the includes
    // counted 0 to N-1 beforehand pass and the next is refused.
    if (!load.stack.empty() && load.includes >= ZVKReader::kMaxIncludesPerLoad) {
      if (!load.capLogged) {
        engine::log("ZVKReader: %s: one load includes at most %d layout files; it and the "
                    "later ones are skipped",
                    source.c_str(), ZVKReader::kMaxIncludesPerLoad);
        load.capLogged = true;
      }
      return;
    }
    if (!load.stack.empty()) ++load.includes;
    // From here on the read counts as under way. The push and the flag belong together: a refused
    // scope has pushed nothing and must pop nothing.
    load.stack.push_back(std::move(normalised));
    m_bAdmitted = true;
  }
  ~ReadScope() {
    // Scopes nest like the calls that own them, so the last entry is the one this scope pushed.
    if (m_bAdmitted) currentLoad().stack.pop_back();
  }
  ReadScope(const ReadScope&) = delete;
  ReadScope& operator=(const ReadScope&) = delete;

  [[nodiscard]] bool admitted() const { return m_bAdmitted; }

 private:
  bool m_bAdmitted = false;
};

// The lookup shared by getRef and getRefByTag.
template <typename Table, typename Key>
engine::Ref* lookUp(const Table& table, const Key& key) {
  // A single search serves both the test and the result; an absent key gives null.
  auto it = table.find(key);
  return it == table.end() ? nullptr : it->second.get();
}

}  // namespace

// --- life -----------------------------------------------------------------------------------------

ZVKReader::ZVKReader() : m_pAnimationManager(ZVKAnimationManager::create()) {
  // This retain is paired with the release in the destructor, so the manager lives at least as
  // long as the reader.
  m_pAnimationManager->retain();
}

ZVKReader* ZVKReader::create() {
  auto* reader = new ZVKReader();
  // The caller gets no reference of its own and must retain the reader, or let something else hold
  // it, to keep it past the autorelease.
  reader->autorelease();
  return reader;
}

ZVKReader::~ZVKReader() {
  // The tables and lists are emptied while the reader still holds its animation manager, so
  // whatever is released along with them goes before that last release.
  m_mapTags.clear();
  m_mapNames.clear();
  m_vComponentNodes.clear();
  m_vChildReaders.clear();
  m_vEventHandlers.clear();
  m_pAnimationManager->release();
}

// --- reading --------------------------------------------------------------------------------------

engine::Ref* ZVKReader::read(engine::Ref* parent, const std::string& path) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  // The resolved path, not the caller's spelling, serves as the source name, so the cycle check
  // compares full paths.
  const std::string source = files->fullPathForFilename(path);
  if (source.empty()) return nullptr;  // missing or refused, logged by FileUtils
  // Admitted before the file is opened, so a refused include costs no read of the disk.
  ReadScope scope(source);
  if (!scope.admitted()) return nullptr;
  std::string text;
  if (!files->getContents(source, text)) return nullptr;  // logged by FileUtils
  if (text.empty()) {
    engine::log("ZVKReader: layout %s is empty", path.c_str());
    return nullptr;
  }
  // The scope is still alive during this call, so includes met while building are checked against
  // this file.
  return build(parent, text.data(), text.size(), source);
}

engine::Ref* ZVKReader::readFromMemory(engine::Ref* parent, const char* text, std::size_t length,
                                       const std::string& sourceName) {
  // An empty text is refused before the scope is opened, so it neither joins the stack nor counts
  // as an include.
  if (text == nullptr || length == 0) {
    engine::log("ZVKReader: layout %s is empty", sourceName.c_str());
    return nullptr;
  }
  ReadScope scope(sourceName);
  if (!scope.admitted()) return nullptr;
  return build(parent, text, length, sourceName);
}

engine::Ref* ZVKReader::build(engine::Ref* parent, const char* text, std::size_t length,
                              const std::string& sourceName) {
  // The document lives only for this read: nothing built keeps a pointer into it.
  auto document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
  // The length is passed along, so the text need not end in a null character.
  if (document->Parse(text, length) != tinyxml2::XML_SUCCESS) {
    engine::log("ZVKReader: layout %s does not parse: %s", sourceName.c_str(), document->ErrorStr());
    return nullptr;
  }
  // Skips a declaration or comments ahead of the root. Further top-level elements after the first
  // are not read.
  const tinyxml2::XMLElement* first = document->FirstChildElement();
  if (first == nullptr) {
    engine::log("ZVKReader: layout %s has no element", sourceName.c_str());
    return nullptr;
  }

  // Counts the builds of this reader that lie inside one another; attachCleanUpNode looks at the
  // count after it has been lowered again.
  ++m_iReadDepth;
  engine::Ref* root = parse(parent, *first);
  --m_iReadDepth;
  // The cached units are keyed by an element's address. Left in place, the key would dangle, and
  // an element of a later document at the same address would be given the old units. After an
  // inner build the outer element merely works its units out again.
  m_pUnitsElement = nullptr;  // the document goes with this call
  if (auto* node = dynamic_cast<engine::Node*>(root)) attachCleanUpNode(node);
  return root;
}

void ZVKReader::attachCleanUpNode(engine::Node* root) {
  // The depth has already been lowered, so the flag is true for the outermost build of this reader
  // (1 to 0) and false for an inner one (2 to 1).
  CleanUpNode* cleanUp = CleanUpNode::create(this, m_iReadDepth == 0);
  root->addChild(cleanUp);
  // Having a parent is the proof that the add took effect; a container that refuses the child
  // leaves it without one.
  if (cleanUp->getParent() != nullptr) return;
  // Menus and parallax nodes refuse plain children; the clean-up node draws nothing and takes
  // no touches, so it joins them past their filters rather than leave the reader unheld.
  if (auto* parallax = dynamic_cast<engine::ParallaxNode*>(root)) {
    // The parallax node's own four-argument form is used, with a zero ratio and offset, as the
    // clean-up node has nothing to scroll.
    parallax->addChild(cleanUp, cleanUp->getLocalZOrder(), engine::Vec2::ZERO, engine::Vec2::ZERO);
  } else {
    // The qualified name bypasses the virtual call and thus the override that refused the node.
    root->engine::Node::addChild(cleanUp, cleanUp->getLocalZOrder(), cleanUp->getTag());
  }
}

// Walks the tree depth first, parents before children, so a builder can rely on its parent object
// being there. It returns the object children should hang on, which for an unknown element is the
// parent it was given.
engine::Ref* ZVKReader::parse(engine::Ref* parent, const tinyxml2::XMLElement& element) {
  const ElementTable& table = elementTable();
  auto it = table.find(element.Name());
  engine::Ref* result = parent;  // unknown names are transparent wrappers
  if (it != table.end()) {
    result = it->second.build(*this, parent, element);
    // Such a builder has already dealt with the child elements; going on to the loop would build
    // them a second time.
    if (it->second.parsesOwnChildren) return result;
  }
  // A builder that yields nothing takes its whole subtree with it, as there is no object to attach
  // the children to.
  if (result == nullptr) return nullptr;
  for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    // The child's result is not looked at, so one that yields null doesn't stop its siblings.
    parse(result, *child);
  }
  return result;
}

// --- lookup ---------------------------------------------------------------------------------------

engine::Ref* ZVKReader::getRef(const std::string& name) const {
  // enterName refuses empty names, so an empty one can't be in the table.
  if (name.empty()) return nullptr;
  return lookUp(m_mapNames, name);
}

engine::Ref* ZVKReader::getRefByTag(int tag) const { return lookUp(m_mapTags, tag); }

void ZVKReader::enterTag(int tag, engine::Ref* object) {
  if (object == nullptr) return;
  // A repeated tag replaces the earlier entry: with two nodes tagged 7, getRefByTag(7) finds the
  // one entered last. Names behave the same way.
  m_mapTags.insert_or_assign(tag, RefHandle(object));
}

void ZVKReader::enterName(const std::string& name, engine::Ref* object) {
  if (object == nullptr || name.empty()) return;
  m_mapNames.insert_or_assign(name, RefHandle(object));
}

// Remembers the units of the last element asked about, so positionX and positionY on one element
// work them out once. The reference points at a member and is overwritten by a call for another
// element.
const PositionUnits& ZVKReader::positionUnitsFor(const tinyxml2::XMLElement& element) {
  if (m_pUnitsElement != &element) {
    m_positionUnits = getPositionUnits(element);
    m_pUnitsElement = &element;
  }
  return m_positionUnits;
}

// --- attributes -----------------------------------------------------------------------------------

namespace {

// The common node attributes. Layouts carry many attributes per element, so the name is told
// apart by its first character and length before one full comparison.
enum class CommonAttribute {
  None, PositionX, PositionY, Tag, Name, Visible, ZOrder, ScaleX, ScaleY, Rotation, Opacity,
  AnchorPointX, AnchorPointY, Color, Width, Height,
};

// The first character selects at most two candidates and a full comparison settles it: "positionY"
// is compared twice, while "fontName" is rejected without any comparison. A new attribute needs an
// enum value, a row under its first letter and a case in parseNodeAttribute.
CommonAttribute commonAttributeNamed(const char* name) {
  struct Row {
    const char* name;
    CommonAttribute attribute;
  };
  auto pick = [name](std::initializer_list<Row> rows) {
    for (const Row& row : rows) {
      if (std::strcmp(row.name, name) == 0) return row.attribute;
    }
    return CommonAttribute::None;
  };
  switch (name[0]) {
    case 'p':
      return pick({{"positionX", CommonAttribute::PositionX}, {"positionY", CommonAttribute::PositionY}});
    case 't':
      return pick({{"tag", CommonAttribute::Tag}});
    case 'n':
      return pick({{"name", CommonAttribute::Name}});
    case 'v':
      return pick({{"visible", CommonAttribute::Visible}});
    case 'z':
      return pick({{"zorder", CommonAttribute::ZOrder}});
    case 's':
      return pick({{"scaleX", CommonAttribute::ScaleX}, {"scaleY", CommonAttribute::ScaleY}});
    case 'r':
      return pick({{"rotation", CommonAttribute::Rotation}});
    case 'o':
      return pick({{"opacity", CommonAttribute::Opacity}});
    case 'a':
      return pick({{"anchorPointX", CommonAttribute::AnchorPointX},
                   {"anchorPointY", CommonAttribute::AnchorPointY}});
    case 'c':
      return pick({{"color", CommonAttribute::Color}});
    case 'w':
      return pick({{"width", CommonAttribute::Width}});
    case 'h':
      return pick({{"height", CommonAttribute::Height}});
    default:
      return CommonAttribute::None;
  }
}

}  // namespace

// Applies one attribute if it is a common one and ignores it otherwise, so builders can pass on
// whatever they don't handle themselves. Positions and sizes are resolved against the parent,
// which is why it is passed in alongside the node.
void ZVKReader::parseNodeAttribute(engine::Ref* parent, engine::Node* node,
                                   const tinyxml2::XMLElement& element,
                                   const tinyxml2::XMLAttribute& attribute) {
  using elements::boolValue;
  using elements::floatValue;
  using elements::intValue;
  if (node == nullptr) return;
  switch (commonAttributeNamed(attribute.Name())) {
    case CommonAttribute::PositionX:
      node->setPositionX(getPositionXValue(parent, positionUnitsFor(element), floatValue(attribute)));
      break;
    case CommonAttribute::PositionY:
      node->setPositionY(getPositionYValue(parent, positionUnitsFor(element), floatValue(attribute)));
      break;
    case CommonAttribute::Tag: {
      const int tag = intValue(attribute);
      node->setTag(tag);
      // The node carries the tag itself, and the reader's table gets it too so that getRefByTag
      // needs no walk through the tree.
      enterTag(tag, node);
      break;
    }
    case CommonAttribute::Name:
      node->setName(attribute.Value());
      enterName(attribute.Value(), node);
      break;
    case CommonAttribute::Visible:
      node->setVisible(boolValue(attribute));
      break;
    case CommonAttribute::ZOrder:
      node->setLocalZOrder(intValue(attribute));
      break;
    case CommonAttribute::ScaleX:
      node->setScaleX(floatValue(attribute));
      break;
    case CommonAttribute::ScaleY:
      node->setScaleY(floatValue(attribute));
      break;
    case CommonAttribute::Rotation:
      node->setRotation(floatValue(attribute));
      break;
    case CommonAttribute::Opacity:
      node->setOpacity(opacityFromValue(floatValue(attribute)));
      break;
    case CommonAttribute::AnchorPointX:
      // The two anchor coordinates are separate attributes but one engine property, so the other
      // is read back and kept: anchorPointX 0 on an anchor of (0.5, 0.5) gives (0, 0.5).
      node->setAnchorPoint({floatValue(attribute), node->getAnchorPoint().y});
      break;
    case CommonAttribute::AnchorPointY:
      node->setAnchorPoint({node->getAnchorPoint().x, floatValue(attribute)});
      break;
    case CommonAttribute::Color:
      parseColor3B(node, attribute.Value());
      break;
    case CommonAttribute::Width: {
      const float width = floatValue(attribute);
      // Zero and negative widths leave the node at the size it has, for instance one its builder
      // gave it. Height follows the same rule.
      if (width > 0.f) {
        const auto resolved = static_cast<float>(getSizeWidth(parent, element, width));
        node->setContentSize({resolved, node->getContentSize().height});
      }
      break;
    }
    case CommonAttribute::Height: {
      const float height = floatValue(attribute);
      if (height > 0.f) {
        const auto resolved = static_cast<float>(getSizeHeight(parent, element, height));
        node->setContentSize({node->getContentSize().width, resolved});
      }
      break;
    }
    case CommonAttribute::None:
      break;  // not a common attribute: ignored
  }
}

void ZVKReader::parseWidgetAttribute(engine::Ref* parent, engine::Node* node,
                                     const tinyxml2::XMLElement& element,
                                     const tinyxml2::XMLAttribute& attribute) {
  // Widgets take the common attributes unchanged; the separate method gives widget builders their
  // own entry point.
  parseNodeAttribute(parent, node, element, attribute);
}

void ZVKReader::applyNodeAttributes(engine::Ref* parent, engine::Node* node,
                                    const tinyxml2::XMLElement& element) {
  // Attributes take effect in the order the layout lists them.
  for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
    parseNodeAttribute(parent, node, element, *a);
  }
}

void ZVKReader::addChildNode(engine::Ref* parent, engine::Node* child,
                             const tinyxml2::XMLElement& element) {
  if (child == nullptr) return;
  auto* parentNode = dynamic_cast<engine::Node*>(parent);
  // A parent that isn't a node, or is null, can't hold the child; the child is then left
  // unattached without a log line.
  if (parentNode == nullptr) return;
  if (auto* parallax = dynamic_cast<engine::ParallaxNode*>(parentNode)) {
    // The ratios belong to the child's element but are meaningful to a parallax parent alone, so
    // they are read here and not among the common attributes. A missing one is 0.
    const engine::Vec2 ratio(elements::floatAttribute(element, "xRatio", 0.f),
                             elements::floatAttribute(element, "yRatio", 0.f));
    // Later children go in front: with 3 children present the next gets z 4. The count is capped
    // one below the largest 32-bit int, so that adding 1 can't overflow.
    const int z = static_cast<int>(std::min<std::size_t>(parallax->getChildrenCount(), 0x7ffffffe)) + 1;
    // The child's position is handed over as its offset, so its position attributes must be
    // applied before this call.
    parallax->addChild(child, z, ratio, child->getPosition());
    return;
  }
  if (auto* timer = dynamic_cast<engine::ProgressTimer*>(parentNode)) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
      // A sprite becomes the picture the timer reveals and not an ordinary child. Other kinds of
      // node fall through to the plain add.
      timer->setSprite(sprite);
      return;
    }
  }
  parentNode->addChild(child);
}

// --- components -----------------------------------------------------------------------------------

void ZVKReader::addComponentNode(const std::string& className, engine::Node* node) {
  if (node == nullptr || className.empty()) return;
  // A linear search over a list keeps the classes in the order they were first met, which is also
  // the order attachComponents works in.
  auto it = std::find_if(m_vComponentNodes.begin(), m_vComponentNodes.end(),
                         [&](const ComponentEntry& e) { return e.className == className; });
  if (it == m_vComponentNodes.end()) {
    m_vComponentNodes.push_back({className, {}});
    // The push may have moved the storage and invalidated the iterator, so it is taken anew from
    // the end.
    it = std::prev(m_vComponentNodes.end());
  }
  it->nodes.emplace_back(node);
}

std::vector<std::string> ZVKReader::getComponentClassNames() const {
  std::vector<std::string> names;
  names.reserve(m_vComponentNodes.size());
  for (const ComponentEntry& entry : m_vComponentNodes) names.push_back(entry.className);
  return names;
}

std::vector<engine::Node*> ZVKReader::getComponentNodes(const std::string& className) const {
  std::vector<engine::Node*> nodes;
  for (const ComponentEntry& entry : m_vComponentNodes) {
    if (entry.className != className) continue;
    for (const RefHandle& handle : entry.nodes) {
      // A handle that no longer gives a node is skipped, so the result holds no null pointers.
      if (engine::Node* node = handle.getNode()) nodes.push_back(node);
    }
  }
  return nodes;
}

int ZVKReader::attachComponents(ComponentFactory& factory) {
  // Taken out first: creating a component may run code that lists more nodes.
  std::vector<ComponentEntry> entries;
  // The swap leaves the member empty, so nodes listed during the loop wait for a later call and a
  // second call doesn't attach the same components again.
  entries.swap(m_vComponentNodes);
  retain();  // a component's hooks may drop the layout while the loop runs
  int attached = 0;
  for (const ComponentEntry& entry : entries) {
    engine::log("create component %s", entry.className.c_str());
    for (const RefHandle& handle : entry.nodes) {
      engine::Node* node = handle.getNode();
      if (node == nullptr) continue;
      engine::Component* component = factory.createComponent(entry.className, this);
      if (component == nullptr) {
        engine::log("can't find component %s ", entry.className.c_str());
        // If the factory can't make the class for one node, the rest of that class's nodes are
        // passed over, which also keeps the log to one line. The loop carries on with the next
        // class.
        break;
      }
      component->setName(entry.className);
      // Counts only components the node accepted, so the result can be smaller than the number
      // created.
      if (node->addComponent(component)) ++attached;
      component->release();  // the node holds it now (or refused it, and it goes)
    }
  }
  // This may be the last reference and destroy the reader, so nothing after it may touch a member;
  // the count returned is a local.
  release();
  return attached;
}

void ZVKReader::clearComponentNodes() { m_vComponentNodes.clear(); }

// --- nested readers and handlers ------------------------------------------------------------------

void ZVKReader::addChildReader(ZVKReader* reader) { m_vChildReaders.pushBack(reader); }

// Handlers are kept in the order they are added, and runEventHandlers runs them in that order.
void ZVKReader::addEventHandler(ZVKEventHandler* handler) { m_vEventHandlers.pushBack(handler); }

void ZVKReader::runEventHandlers(const std::string& eventName) {
  // Keeps the reader alive should a handler drop the layout that holds it; the matching release
  // must stay the last use of the object.
  retain();
  // A copy (retaining each handler): a handler may add handlers or end the layout.
  const engine::Vector<ZVKEventHandler*> handlers(m_vEventHandlers);
  for (ZVKEventHandler* handler : handlers) {
    // Names are compared exactly, and each handler that matches runs. One added during the loop
    // isn't in the copy and first runs at the next event.
    if (handler->getEventName() == eventName) handler->handleActions();
  }
  release();
}

// --- elements that yield nothing ------------------------------------------------------------------

namespace elements {

// Shared by the table rows for elements that are known but build nothing. The null makes parse
// skip their children, unlike an unknown name, whose children are attached to the surrounding
// parent.
engine::Ref* buildStub(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&) { return nullptr; }

}  // namespace elements

}  // namespace zvk
