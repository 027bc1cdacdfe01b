// The layout reader: reading files, dispatch, the common node attributes, the tag and name
// tables, attaching children, composition, components and the reader's lifetime.
#include "zvk/ZVKReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZvkTestSupport.h"
#include "engine/nodes/ParallaxNode.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/RichText.h"
#include "zvk/ComponentFactory.h"
#include "zvk/detail/CleanUpNode.h"

namespace {

using zvk::CleanUpNode;
using zvk::ZVKReader;
using zvk::testing::RecordingHandler;
using zvk::testing::ZvkTest;

// The children of `node` that are not clean-up nodes.
std::vector<engine::Node*> contentChildren(const engine::Node* node) {
  std::vector<engine::Node*> children;
  for (engine::Node* child : node->getChildren()) {
    if (dynamic_cast<CleanUpNode*>(child) == nullptr) children.push_back(child);
  }
  return children;
}

int cleanUpNodeCount(const engine::Node* node) {
  int count = 0;
  for (engine::Node* child : node->getChildren()) {
    if (dynamic_cast<CleanUpNode*>(child) != nullptr) ++count;
  }
  return count;
}

// --- reading ------------------------------------------------------------------------------------

class ReaderFiles : public ZvkTest {};

TEST_F(ReaderFiles, RefusedFilesBuildNothingAndLogOnce) {
  writeResource("empty.zvk", "");
  writeResource("broken.zvk", "<Node name=\"x\"");
  writeResource("comment.zvk", "<!-- nothing here -->");
  writeResource("nothing.zvk", "<Component name=\"X\"/>");  // no parent: the root yields nothing
  struct Case {
    const char* file;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"missing.zvk", "missing.zvk"},
      {"empty.zvk", "is empty"},
      {"broken.zvk", "does not parse"},
      {"comment.zvk", "has no element"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    clearLog();
    engine::Node* parent = makeParent(100, 100);
    EXPECT_EQ(m_pReader->read(parent, c.file), nullptr);
    EXPECT_EQ(logCount(c.logged), 1u);
    EXPECT_EQ(parent->getChildrenCount(), 0u);  // not even a clean-up node
  }
  EXPECT_EQ(m_pReader->read(nullptr, "nothing.zvk"), nullptr);
  EXPECT_EQ(m_pReader->getReferenceCount(), 1u);  // no clean-up node holds it
  // The reader still reads a good file afterwards.
  writeResource("good.zvk", "<Node name=\"good\"/>");
  engine::Ref* root = m_pReader->read(nullptr, "good.zvk");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(m_pReader->getRef("good"), root);
}

TEST_F(ReaderFiles, AnUnknownRootIsATransparentWrapper) {
  engine::Node* parent = makeParent(100, 100);
  engine::Ref* root = load(R"(<Screen foo="1"><Sprite name="s"/></Screen>)", parent);
  EXPECT_EQ(root, parent);
  const std::vector<engine::Node*> children = contentChildren(parent);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0], m_pReader->getRef("s"));
  EXPECT_EQ(cleanUpNodeCount(parent), 1);  // the returned root, the parent, holds the reader
}

TEST_F(ReaderFiles, UnknownElementsInsideWrapTheirChildrenIntoTheEnclosingNode) {
  auto* root = dynamic_cast<engine::Node*>(
      load(R"(<Node><Group positionX="50"><Node name="a"/><Node name="b"/></Group></Node>)"));
  ASSERT_NE(root, nullptr);
  const std::vector<engine::Node*> children = contentChildren(root);
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0], m_pReader->getRef("a"));
  EXPECT_EQ(children[1], m_pReader->getRef("b"));
  EXPECT_EQ(children[0]->getPositionX(), 0.f);  // the wrapper's attributes are ignored
}

// Animations, shapes and joints build no node of their own, and a node written inside them is
// never built into the enclosing tree; the stubs build nothing at all.
TEST_F(ReaderFiles, NonNodeElementsAndStubsKeepNodesWrittenInsideThemOutOfTheTree) {
  const std::vector<std::string> names = {
      "Animation",   "Channel",        "KeyFrame", "CircleShape", "EdgeChainShape", "JointPin",
      "JointSpring", "MenuItemSprite", "UI",       "Armature",    "Component"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto* root = dynamic_cast<engine::Node*>(
        load("<Node><" + name + R"( name="x"><Node name="inside"/></)" + name + "></Node>"));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(contentChildren(root).empty());
    EXPECT_EQ(m_pReader->getRef("inside"), nullptr);
  }
}

// --- common attributes --------------------------------------------------------------------------

class ReaderAttributes : public ZvkTest {};

TEST_F(ReaderAttributes, CommonAttributesConfigureTheNode) {
  engine::Node* node = loadChild(
      R"(<Node tag="7" name="n" visible="false" zorder="3" scaleX="2" scaleY="0.5" rotation="45"
               positionX="10" positionY="20" anchorPointX="0.25" anchorPointY="0.75"
               color="#FF0000" opacity="100.9" width="40" height="30" unknown="9"/>)");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getTag(), 7);
  EXPECT_EQ(node->getName(), "n");
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(node->getLocalZOrder(), 3);
  EXPECT_FLOAT_EQ(node->getScaleX(), 2.f);
  EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
  EXPECT_FLOAT_EQ(node->getRotation(), 45.f);
  EXPECT_EQ(node->getPosition(), engine::Vec2(10, 20));
  EXPECT_EQ(node->getAnchorPoint(), engine::Vec2(0.25f, 0.75f));
  EXPECT_EQ(node->getColor(), engine::Color3B::RED);
  EXPECT_EQ(node->getOpacity(), 100);  // truncated
  EXPECT_EQ(node->getContentSize(), engine::Size(40, 30));
}

TEST_F(ReaderAttributes, AttributesApplyInFileOrder) {
  // The long colour form sets opacity 128; a later "opacity" wins over it, an earlier loses.
  engine::Node* later = loadChild(R"(<Node color="#80FF0000" opacity="300"/>)");
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->getOpacity(), 255);  // 300 clamped
  engine::Node* earlier = loadChild(R"(<Node opacity="-5" color="#80FF0000"/>)");
  ASSERT_NE(earlier, nullptr);
  EXPECT_EQ(earlier->getOpacity(), 128);
  // "anchorPointX" keeps the anchor's y, and a later "anchorPointY" keeps the new x.
  engine::Node* anchored = loadChild(R"(<Sprite anchorPointX="0" anchorPointY="1"/>)");
  ASSERT_NE(anchored, nullptr);
  EXPECT_EQ(anchored->getAnchorPoint(), engine::Vec2(0, 1));
}

TEST_F(ReaderAttributes, SizesChangeOnlyForPositiveValuesAndOneAxisAtATime) {
  struct Case {
    const char* xml;
    engine::Size expected;
  };
  // Parent 201 x 101.
  const std::vector<Case> cases = {
      {R"(<Node width="0.5" sizeType="Percent"/>)", {100, 0}},  // 100.5 truncated, height kept 0
      {R"(<Node height="0.5" sizeType="Percent"/>)", {0, 50}},
      {R"(<Node width="99.9" height="12.2"/>)", {99, 12}},
      {R"(<Node width="0"/>)", {0, 0}},
      {R"(<Node width="-20" height="-1"/>)", {0, 0}},
      {R"(<Node width="0.5" sizeType="VisiblePercent"/>)", {512, 0}},  // half of 1024
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    engine::Node* node = loadChild(c.xml, 201, 101);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getContentSize(), c.expected);
  }
}

TEST_F(ReaderAttributes, PositionsReferToTheParentAsItIsWhenRead) {
  // The node's own "width" does not move the reference: it is the parent's size.
  engine::Node* node = loadChild(
      R"(<Node width="10" positionX="0.5" positionY="20" positionUnit="Percent" positionType="CenterTop"/>)",
      300, 200);
  ASSERT_NE(node, nullptr);
  // x = 0.5 x 300 + 150 = 300; y = 200 - 20 x 200 = -3800.
  EXPECT_EQ(node->getPosition(), engine::Vec2(300, -3800));
}

// --- lookup tables ------------------------------------------------------------------------------

class ReaderTables : public ZvkTest {};

TEST_F(ReaderTables, NamesAndTagsFindTheLatestEntry) {
  load(
      R"(<Node><Node name="twin" tag="3"/><Sprite name="twin" tag="3"/><Node name="solo"/></Node>)");
  auto* twin = dynamic_cast<engine::Sprite*>(m_pReader->getRef("twin"));
  EXPECT_NE(twin, nullptr);  // the later one, a sprite
  EXPECT_EQ(m_pReader->getRefByTag(3), twin);
  EXPECT_NE(m_pReader->getRef("solo"), nullptr);
  EXPECT_EQ(m_pReader->getRef(""), nullptr);
  EXPECT_EQ(m_pReader->getRef("never"), nullptr);
  EXPECT_EQ(m_pReader->getRefByTag(99), nullptr);
}

TEST_F(ReaderTables, NodesAreHeldWeaklySoAGoneNodeIsNeverHandedOut) {
  engine::Scene* scene = engine::Scene::create();
  runScene(scene);
  load(
      R"(<Node name="root"><Node name="kept"/><Node name="removed" tag="2"/><Node name="detached"/></Node>)",
      scene);
  step();  // only the tree holds the nodes from here on
  auto* kept = dynamic_cast<engine::Node*>(m_pReader->getRef("kept"));
  auto* removed = dynamic_cast<engine::Node*>(m_pReader->getRef("removed"));
  auto* detached = dynamic_cast<engine::Node*>(m_pReader->getRef("detached"));
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(removed, nullptr);
  ASSERT_NE(detached, nullptr);
  const unsigned keptCount = kept->getReferenceCount();

  removed->removeFromParent();  // with cleanup; the parent held the last reference
  EXPECT_EQ(m_pReader->getRef("removed"), nullptr);
  EXPECT_EQ(m_pReader->getRefByTag(2), nullptr);

  detached->retain();
  detached->removeFromParentAndCleanup(false);  // still alive and not cleaned up
  EXPECT_EQ(m_pReader->getRef("detached"), detached);
  detached->release();
  step();  // the pool's reference goes too: destroyed now
  EXPECT_EQ(m_pReader->getRef("detached"), nullptr);

  EXPECT_EQ(m_pReader->getRef("kept"), kept);
  EXPECT_EQ(kept->getReferenceCount(), keptCount);  // the table added no reference
}

TEST_F(ReaderTables, ARootDroppedWithoutCleanupLeavesNoDanglingEntry) {
  load(R"(<Node name="root"><Node name="child"/></Node>)");  // no parent: only the pool holds it
  ASSERT_NE(m_pReader->getRef("child"), nullptr);
  step();  // the pool drains and the tree is destroyed
  EXPECT_EQ(m_pReader->getRef("root"), nullptr);
  EXPECT_EQ(m_pReader->getRef("child"), nullptr);
}

TEST_F(ReaderTables, RunsOfARichTextAreRetainedWithTheReader) {
  engine::Node* parent = makeParent(100, 100);
  parent->retain();
  load(R"(<RichText name="rich"><RichTextElement text="hi" name="run" tag="4"/></RichText>)",
       parent);
  engine::Ref* run = m_pReader->getRef("run");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(m_pReader->getRefByTag(4), run);
  parent->removeAllChildren();
  parent->release();
  step();  // the rich text is gone; the run is not
  EXPECT_EQ(m_pReader->getRef("rich"), nullptr);
  ASSERT_EQ(m_pReader->getRef("run"), run);
  auto* text = dynamic_cast<engine::ui::RichElementText*>(run);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getText(), "hi");  // still a live object (the sanitizer build checks)
}

// --- attaching ----------------------------------------------------------------------------------

class ReaderAttach : public ZvkTest {};

TEST_F(ReaderAttach, ParallaxChildrenTakeRatioOffsetAndAnIncreasingZOrder) {
  auto* parallax = dynamic_cast<engine::ParallaxNode*>(loadChild(
      R"(<ParallaxNode><Node name="a" positionX="5" positionY="6" xRatio="0.5" yRatio="2"/><Node name="b"/></ParallaxNode>)"));
  ASSERT_NE(parallax, nullptr);
  auto* a = dynamic_cast<engine::Node*>(m_pReader->getRef("a"));
  auto* b = dynamic_cast<engine::Node*>(m_pReader->getRef("b"));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  engine::Vec2 ratio, offset;
  ASSERT_TRUE(parallax->getChildRatio(a, ratio, offset));
  EXPECT_EQ(ratio, engine::Vec2(0.5f, 2.f));
  EXPECT_EQ(offset, engine::Vec2(5, 6));
  ASSERT_TRUE(parallax->getChildRatio(b, ratio, offset));
  EXPECT_EQ(ratio, engine::Vec2(0, 0));  // no ratio attributes: 0
  EXPECT_EQ(a->getLocalZOrder(), 1);     // no children before it: 0 + 1
  EXPECT_EQ(b->getLocalZOrder(), 2);
}

TEST_F(ReaderAttach, ASpriteUnderAProgressTimerBecomesItsSprite) {
  writePng("bar.png", 40, 10);
  auto* timer = dynamic_cast<engine::ProgressTimer*>(loadChild(
      R"(<ProgressTimer><Sprite src="bar.png" name="s"/><Node name="n"/></ProgressTimer>)"));
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->getSprite(), m_pReader->getRef("s"));
  const std::vector<engine::Node*> children = contentChildren(timer);
  ASSERT_EQ(children.size(), 1u);  // the plain node; the sprite is not a child
  EXPECT_EQ(children[0], m_pReader->getRef("n"));
}

TEST_F(ReaderAttach, RootsThatRefusePlainChildrenStillHoldTheirReader) {
  for (const char* xml : {"<Menu/>", "<ParallaxNode/>"}) {
    SCOPED_TRACE(xml);
    auto* root = dynamic_cast<engine::Node*>(load(xml));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(cleanUpNodeCount(root), 1);
  }
}

// --- composition and handlers -------------------------------------------------------------------

class ReaderComposition : public ZvkTest {};

TEST_F(ReaderComposition, IncludedFilesJoinTheReaderAndHoldItOncePerFile) {
  auto* root = dynamic_cast<engine::Node*>(m_pReader->read(nullptr, "twice.zvk"));
  ASSERT_NE(root, nullptr);
  const std::vector<engine::Node*> children = contentChildren(root);
  ASSERT_EQ(children.size(), 2u);                         // one part root per include
  EXPECT_EQ(m_pReader->getRef("partRoot"), children[1]);  // the later include wins
  EXPECT_EQ(m_pReader->getRefByTag(41), m_pReader->getRef("partSprite"));
  EXPECT_EQ(m_pReader->getReferenceCount(), 4u);  // the fixture + one clean-up node per file
}

TEST_F(ReaderComposition, EnterAndExitHandlersRunOncePerEnteringHoweverManyFilesAreIncluded) {
  auto* root = dynamic_cast<engine::Node*>(m_pReader->read(nullptr, "twice.zvk"));
  ASSERT_NE(root, nullptr);
  root->retain();
  auto* enter = RecordingHandler::create("onEnter");
  auto* exit = RecordingHandler::create("onExit");
  auto* other = RecordingHandler::create("onTouch");
  m_pReader->addEventHandler(enter);
  m_pReader->addEventHandler(exit);
  m_pReader->addEventHandler(other);

  engine::Scene* scene = engine::Scene::create();
  runScene(scene);
  scene->addChild(root);
  EXPECT_EQ(enter->runs(), 1);
  EXPECT_EQ(exit->runs(), 0);
  root->removeFromParentAndCleanup(false);
  EXPECT_EQ(exit->runs(), 1);
  scene->addChild(root);
  EXPECT_EQ(enter->runs(), 2);
  EXPECT_EQ(other->runs(), 0);
  root->release();
}

TEST_F(ReaderComposition, AFileThatIncludesItselfIsReadOnce) {
  auto* root = dynamic_cast<engine::Node*>(m_pReader->read(nullptr, "self_include.zvk"));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(logCount("includes itself"), 1u);
  EXPECT_TRUE(contentChildren(root).empty());
  auto* loop = dynamic_cast<engine::Node*>(m_pReader->read(nullptr, "cycle_a.zvk"));
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(logCount("includes itself"), 2u);  // a -> b -> (a refused)
  EXPECT_NE(m_pReader->getRef("b"), nullptr);
}

TEST_F(ReaderComposition, AFileIncludingItselfUnderOtherSpellingsIsReadOnce) {
  // self_spellings.zvk includes itself as self_spellings.zvk, ./, .//, ././, ./././, .///,
  // through an IncludeNode as ././/, and as a/../ (a name the file lookup refuses).
  auto* root = dynamic_cast<engine::Node*>(m_pReader->read(nullptr, "self_spellings.zvk"));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(logCount("includes itself"), 7u);
  EXPECT_EQ(logCount("names may not contain '..'"), 1u);
  // Only the IncludeNode's own node, left empty.
  const std::vector<engine::Node*> children = contentChildren(root);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_TRUE(contentChildren(children[0]).empty());
  EXPECT_EQ(m_pReader->getReferenceCount(), 2u);  // the fixture + the one file read
}

// The nodes under `node`, `node` included, that are not clean-up nodes.
int contentNodeCount(const engine::Node* node) {
  int count = 1;
  for (engine::Node* child : contentChildren(node)) count += contentNodeCount(child);
  return count;
}

TEST_F(ReaderComposition, OneLoadIncludesAtMostItsCapOfFiles) {
  // fan_0 includes fan_1 twice, which includes fan_2 twice, ... down to fan_10: without a cap
  // 2 + 4 + ... + 1024 = 2046 includes, and no file includes itself.
  constexpr int kLevels = 10;
  for (int level = 0; level <= kLevels; ++level) {
    const std::string next = "fan_" + std::to_string(level + 1) + ".zvk";
    const std::string body =
        level < kLevels ? "<Include src=\"" + next + "\"/><Include src=\"" + next + "\"/>" : "";
    writeResource("fan_" + std::to_string(level) + ".zvk", "<Node>" + body + "</Node>");
  }
  auto* root = dynamic_cast<engine::Node*>(m_pReader->read(nullptr, "fan_0.zvk"));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(contentNodeCount(root), 1 + ZVKReader::kMaxIncludesPerLoad);
  EXPECT_EQ(logCount("one load includes at most 256 layout files"), 1u);
  EXPECT_EQ(logCount("includes itself"), 0u);

  // The cap is per load: the next one includes again, and logs the cap again when it hits it.
  clearLog();
  writeResource("fan_top.zvk", R"(<Node><Include src="fan_9.zvk"/></Node>)");
  auto* next = dynamic_cast<engine::Node*>(m_pReader->read(nullptr, "fan_top.zvk"));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(contentNodeCount(next), 1 + 1 + 2);  // fan_9 and its two fan_10
  EXPECT_EQ(logCount("one load includes at most"), 0u);
  ASSERT_NE(m_pReader->read(nullptr, "fan_0.zvk"), nullptr);
  EXPECT_EQ(logCount("one load includes at most"), 1u);
}

TEST_F(ReaderComposition, NestedReadersIncludeNodesAndIncludes) {
  auto* root = dynamic_cast<engine::Node*>(m_pReader->read(nullptr, "composed.zvk"));
  ASSERT_NE(root, nullptr);

  // "ZVKReader": its own reader, resolved against the window (1024 x 768), entered here by the
  // element's tag and name only.
  // One per element with "src", even when its file is missing.
  ASSERT_EQ(m_pReader->getChildReaders().size(), 2u);
  auto* nestedRoot = dynamic_cast<engine::Node*>(m_pReader->getRefByTag(5));
  ASSERT_NE(nestedRoot, nullptr);
  EXPECT_EQ(m_pReader->getRef("nestedRoot"), nestedRoot);
  EXPECT_EQ(nestedRoot->getContentSize(), engine::Size(512, 192));  // 0.5 x 1024, 0.25 x 768
  EXPECT_EQ(nestedRoot->getPositionX(), 10.f);
  EXPECT_EQ(nestedRoot->getParent(), root);
  EXPECT_EQ(m_pReader->getRef("inner"), nullptr);
  EXPECT_EQ(m_pReader->getRefByTag(9), nullptr);
  ZVKReader* nested = m_pReader->getChildReaders().at(0);
  EXPECT_EQ(nested->getRef("inner"), nestedRoot);
  EXPECT_NE(nested->getRefByTag(9), nullptr);

  // "IncludeNode": a node of the parent's size holding the part.
  auto* holder = dynamic_cast<engine::Node*>(m_pReader->getRef("holder"));
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->getContentSize(), engine::Size(300, 200));  // the parent's, over 10 x 10
  EXPECT_EQ(holder->getPositionY(), 7.f);
  EXPECT_EQ(contentChildren(holder).size(), 1u);

  // "Include": the part under the element's parent; the element's children under the part's
  // root.
  auto* sprite = dynamic_cast<engine::Node*>(m_pReader->getRef("underIncludedRoot"));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getParent(), m_pReader->getRef("partRoot"));
  EXPECT_EQ(sprite->getParent()->getParent(), root);

  // The nested root, the include node and the included root; nothing for the failing ones.
  EXPECT_EQ(contentChildren(root).size(), 3u);
}

// --- lifetime -----------------------------------------------------------------------------------

class ReaderLifetime : public ZvkTest {};

// A reader that reports its destruction.
class ProbeReader : public ZVKReader {
 public:
  explicit ProbeReader(bool* destroyed) : m_pDestroyed(destroyed) {}

 protected:
  ~ProbeReader() override { *m_pDestroyed = true; }

 private:
  bool* m_pDestroyed;
};

TEST_F(ReaderLifetime, ARootThatIsNeverCleanedUpDoesNotLeakItsReader) {
  bool destroyed = false;
  auto* reader = new ProbeReader(&destroyed);
  ASSERT_NE(reader->read(nullptr, "twice.zvk"), nullptr);
  reader->release();  // the creator lets go; three clean-up nodes still hold it
  EXPECT_FALSE(destroyed);
  step();  // the root, never attached, is destroyed with the pool
  EXPECT_TRUE(destroyed);
}

TEST_F(ReaderLifetime, RemovingTheRootWithCleanupReleasesTheReaderExactlyOnce) {
  engine::Scene* scene = engine::Scene::create();
  runScene(scene);
  bool destroyed = false;
  auto* reader = new ProbeReader(&destroyed);
  auto* root = dynamic_cast<engine::Node*>(reader->read(nullptr, "twice.zvk"));
  ASSERT_NE(root, nullptr);
  reader->release();
  scene->addChild(root);
  root->retain();
  root->removeFromParent();  // cleanup: each clean-up node lets go of the reader
  EXPECT_TRUE(destroyed);
  root->release();  // destroying the clean-up nodes releases nothing a second time
  step();
}

TEST_F(ReaderLifetime, HandlersMayRemoveTheLayoutWhileTheyRun) {
  struct Remover : public zvk::ZVKEventHandler {
    engine::Node* root = nullptr;
    void handleActions() override { root->removeFromParent(); }
  };
  engine::Scene* scene = engine::Scene::create();
  runScene(scene);
  auto* reader = new ZVKReader();
  auto* root = dynamic_cast<engine::Node*>(reader->read(nullptr, "twice.zvk"));
  ASSERT_NE(root, nullptr);
  auto* remover = new Remover();
  remover->setEventName("onEnter");
  remover->root = root;
  reader->addEventHandler(remover);
  remover->release();
  reader->release();
  scene->addChild(root);  // the handler removes the root while it enters; nothing dangles
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  step();
}

// --- components ---------------------------------------------------------------------------------

class RecordingFactory : public zvk::ComponentFactory {
 public:
  engine::Component* createComponent(const std::string& className, ZVKReader* reader) override {
    requests.push_back(className);
    readers.push_back(reader);
    if (className != "Ctl") return nullptr;
    engine::Component* component = engine::Component::create();
    component->retain();  // the caller owns one reference
    created.push_back(component);
    return component;
  }
  std::vector<std::string> requests;
  std::vector<ZVKReader*> readers;
  std::vector<engine::Component*> created;
};

class ReaderComponents : public ZvkTest {};

TEST_F(ReaderComponents, NodesAreListedWeaklyByClassName) {
  load(
      R"(<Node name="root"><Node name="a"><Component name="Ctl"><Node name="skipped"/></Component></Node>
           <Node name="b"><Component name="Ctl"/><Component name="Other"/></Node><Component/>
           <Node name="plain"/></Node>)");
  auto* a = dynamic_cast<engine::Node*>(m_pReader->getRef("a"));
  auto* b = dynamic_cast<engine::Node*>(m_pReader->getRef("b"));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(m_pReader->getComponentClassNames(), (std::vector<std::string>{"Ctl", "Other"}));
  EXPECT_EQ(m_pReader->getComponentNodes("Ctl"), (std::vector<engine::Node*>{a, b}));
  EXPECT_EQ(m_pReader->getComponentNodes("Other"), (std::vector<engine::Node*>{b}));
  EXPECT_EQ(m_pReader->getRef("skipped"), nullptr);  // a component's children are skipped
  auto* plain = dynamic_cast<engine::Node*>(m_pReader->getRef("plain"));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(a->getReferenceCount(), plain->getReferenceCount());  // listing added no reference
  step();  // the tree goes; the lists keep nothing alive
  EXPECT_TRUE(m_pReader->getComponentNodes("Ctl").empty());
}

TEST_F(ReaderComponents, EachListedNodeGetsItsOwnComponentAndTheListsEmpty) {
  engine::Node* parent = makeParent(100, 100);
  parent->retain();
  load(R"(<Node name="root"><Node name="a"><Component name="Ctl"/></Node>
           <Node name="b"><Component name="Ctl"/><Component name="Other"/></Node></Node>)",
       parent);
  RecordingFactory factory;
  EXPECT_EQ(m_pReader->attachComponents(factory), 2);
  EXPECT_EQ(factory.requests, (std::vector<std::string>{"Ctl", "Ctl", "Other"}));
  EXPECT_EQ(factory.readers, (std::vector<ZVKReader*>{m_pReader, m_pReader, m_pReader}));
  ASSERT_EQ(factory.created.size(), 2u);
  auto* a = dynamic_cast<engine::Node*>(m_pReader->getRef("a"));
  auto* b = dynamic_cast<engine::Node*>(m_pReader->getRef("b"));
  EXPECT_EQ(a->getComponent("Ctl"), factory.created[0]);
  EXPECT_EQ(b->getComponent("Ctl"), factory.created[1]);
  step();  // the pool lets go of what create() handed it
  EXPECT_EQ(factory.created[0]->getReferenceCount(), 1u);  // the node's only
  EXPECT_EQ(logCount("create component Ctl"), 1u);
  EXPECT_EQ(logCount("can't find component Other "), 1u);
  EXPECT_TRUE(m_pReader->getComponentClassNames().empty());
  EXPECT_EQ(m_pReader->attachComponents(factory), 0);  // nothing listed any more
  parent->release();
}

}  // namespace
