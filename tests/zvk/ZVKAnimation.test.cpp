// Keyframe animations on the fixture's clock: channel timing, each channel type, easing codes,
// playback events (start, end, stop, chaining) and restarts.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "zvk/ZVKAnimation.h"
#include "zvk/ZVKAnimationActions.h"
#include "zvk/ZVKAnimationManager.h"
#include "zvk/detail/AnimationElements.h"
#include "ZvkTestSupport.h"

namespace zvk {
namespace {

using engine::testing::kFrameSeconds;

// One frame of movement is the tolerance of every position check taken mid-segment.
constexpr float kNear = 2.f;

// Plays keyframe animations under the fixture's clock and compares node values, recorded events
// and log lines with worked timings. A test builds an Animation from text, may record its events,
// starts it directly or through the manager, then moves time with step or advance. A frame's index
// times the unit time, 0.1 s unless the text says otherwise, gives the moment its value is
// reached. The event lists are compared whole and in order, so record has to be called before the
// play under test.
class AnimationTest : public zvk::testing::ZvkTest {
 protected:
  // The node hangs below a parent in the running scene, so tests can put further nodes beside it
  // and take it out again without touching the scene.
  void SetUp() override {
    ZvkTest::SetUp();
    m_pScene = engine::Scene::create();
    runScene(m_pScene);
    m_pParent = makeParent(400.f, 300.f);
    m_pScene->addChild(m_pParent);
    m_pNode = engine::Node::create();
    m_pParent->addChild(m_pNode);
  }

  // Builds the "Animation" element of `xml`, with its channels and key frames, on `target`
  // (the fixture's node by default).
  ZVKAnimation* build(const std::string& xml, engine::Ref* target = nullptr) {
    // The document lives only until build returns, so nothing in the built animation may point
    // into it.
    tinyxml2::XMLDocument document;
    EXPECT_EQ(document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
    // The cast gives null when no animation was built; tests that go on to use the result rely on
    // it being one.
    return dynamic_cast<ZVKAnimation*>(elements::buildAnimation(
        *m_pReader, target != nullptr ? target : m_pNode, *document.RootElement()));
  }

  // Records every event of `animation` as "<name>:<event>".
  void record(ZVKAnimation* animation) {
    // The lambda keeps this, so the fixture must outlive the animation's events. The name in front
    // lets several animations share one list, which then also shows their order relative to each
    // other.
    animation->addListener([this](ZVKAnimation* a, const std::string& event) {
      m_vEvents.push_back(a->getName() + ":" + event);
    });
  }

  engine::Scene* m_pScene = nullptr;
  engine::Node* m_pParent = nullptr;
  engine::Node* m_pNode = nullptr;
  // Filled by record in order of arrival. It is not emptied between plays, so a test with two
  // phases clears it itself.
  std::vector<std::string> m_vEvents;
};

// --- channel timing -----------------------------------------------------------------------

TEST_F(AnimationTest, PositionJumpsToFirstFrameThenMovesOverOneSecond) {
  ZVKAnimation* animation = build(
      "<Animation name='a'><Channel type='Position'>"
      "<KeyFrame index='0' positionX='10' positionY='20'/>"
      "<KeyFrame index='10' positionX='110' positionY='20'/></Channel></Animation>");
  ASSERT_NE(animation, nullptr);
  ASSERT_TRUE(animation->playAction());
  // The frame at index 0 has no time before it, so the first step already places the node.
  step();
  // The same step has begun the next segment: 100 per second over 1/60 s is about 1.7, which kNear
  // covers.
  EXPECT_NEAR(m_pNode->getPositionX(), 10.f, kNear);
  // Index 10 at 0.1 s per step lies 1 s later: half way at 0.5 s.
  advance(0.5f);
  EXPECT_NEAR(m_pNode->getPositionX(), 60.f, kNear);
  advance(0.6f);
  // At 1.1 s the segment is over and the node stands exactly on its target, so no tolerance is
  // needed.
  EXPECT_FLOAT_EQ(m_pNode->getPositionX(), 110.f);
  EXPECT_FLOAT_EQ(m_pNode->getPositionY(), 20.f);
}

TEST_F(AnimationTest, FramesOutOfIndexOrderAreSortedBeforeSegmentsAreMeasured) {
  // Written last-first: sorted, the frame at 0 places the node and the one at 10 moves it
  // over 1 s; unsorted, the second segment would run backwards.
  ZVKAnimation* animation = build(
      "<Animation name='a'><Channel type='MoveTo'>"
      "<KeyFrame index='10' positionX='110' positionY='0'/>"
      "<KeyFrame index='0' positionX='10' positionY='0'/></Channel></Animation>");
  ASSERT_TRUE(animation->playAction());
  step();
  EXPECT_NEAR(m_pNode->getPositionX(), 10.f, kNear);
  advance(0.5f);
  // 10 + 100 x 0.5 = 60, the same path as with frames written in order.
  EXPECT_NEAR(m_pNode->getPositionX(), 60.f, kNear);
  advance(0.6f);
  EXPECT_FLOAT_EQ(m_pNode->getPositionX(), 110.f);
}

TEST_F(AnimationTest, FramesWithoutIndexFollowOneStepApart) {
  ZVKAnimation* animation = build(
      "<Animation><Channel type='Opacity'><KeyFrame opacity='0'/><KeyFrame opacity='10'/>"
      "<KeyFrame index='7' opacity='20'/><KeyFrame opacity='30'/></Channel></Animation>");
  // The animation is not played here; the indices are given while the channel is being filled.
  const auto& frames = animation->getChannels().at(0)->getFrames();
  ASSERT_EQ(frames.size(), 4u);
  // The missing index is the number of frames already held: 0, 1, then 7 given, then 3.
  EXPECT_EQ(frames.at(0)->getFrameIndex(), 0);
  EXPECT_EQ(frames.at(1)->getFrameIndex(), 1);
  EXPECT_EQ(frames.at(2)->getFrameIndex(), 7);
  // The count of held frames is used, not the last index plus one, so 3 follows 7. The list itself
  // keeps the order of writing.
  EXPECT_EQ(frames.at(3)->getFrameIndex(), 3);
}

TEST_F(AnimationTest, LoopCountsRepeatTheChannel) {
  struct Case {
    const char* loop;
    bool repeated;
    unsigned int times;
  };
  // -1 is a bounded 10000; 0 and 1 play once.
  const Case cases[] = {{"-1", true, 10000}, {"0", false, 0}, {"1", false, 0}, {"3", true, 3}};
  for (const Case& c : cases) {
    ZVKAnimation* animation =
        build(std::string("<Animation><Channel type='Rotation' loop='") + c.loop +
              "'><KeyFrame index='2' rotation='5'/></Channel>"
              "</Animation>");
    engine::FiniteTimeAction* action = animation->getChannels().at(0)->getActions();
    // A null cast means the channel's action is not wrapped in a repeat and so runs once.
    auto* repeat = dynamic_cast<engine::Repeat*>(action);
    EXPECT_EQ(repeat != nullptr, c.repeated) << c.loop;
    if (repeat != nullptr) {
      EXPECT_EQ(repeat->getTimes(), c.times) << c.loop;
    }
  }
}

TEST_F(AnimationTest, RepeatedChannelRunsAgain) {
  // Two loops of a 0.5 s move by (+10, 0): 20 to the right after 1 s.
  ZVKAnimation* animation = build(
      "<Animation><Channel type='MoveBy' loop='2'><KeyFrame index='5' positionX='10' "
      "positionY='0'/></Channel></Animation>");
  animation->playAction();
  // Each loop adds to where the last one ended, so the moves sum up: 10 after 0.5 s, 20 after 1 s.
  // The extra 0.1 s leaves room for the last step.
  advance(1.1f);
  EXPECT_FLOAT_EQ(m_pNode->getPositionX(), 20.f);
}

TEST_F(AnimationTest, ChannelDelayWaitsBeforeTheFrames) {
  ZVKAnimation* animation = build(
      "<Animation><Channel type='Visible' delay='0.5'><KeyFrame index='0' visible='false'/>"
      "</Channel></Animation>");
  animation->playAction();
  // The frame at index 0 adds no time of its own, so the change is due at 0.5 s: not yet at 0.4 s,
  // done by 0.6 s.
  advance(0.4f);
  EXPECT_TRUE(m_pNode->isVisible());
  advance(0.2f);
  EXPECT_FALSE(m_pNode->isVisible());
}

// --- channel types ------------------------------------------------------------------------

TEST_F(AnimationTest, RotationRotatesToTheFirstThenByTheDifferences) {
  ZVKAnimation* animation = build(
      "<Animation><Channel type='Rotation'><KeyFrame index='0' rotation='0'/>"
      "<KeyFrame index='5' rotation='90'/><KeyFrame index='10' rotation='45'/></Channel>"
      "</Animation>");
  // Starting from 30 shows that the first frame sets its angle outright; a relative turn would
  // leave the 30 in all later values.
  m_pNode->setRotation(30.f);
  animation->playAction();
  // The first step sets 0 at once and starts the next segment with the step's time (90 / 30).
  step();
  EXPECT_NEAR(m_pNode->getRotation(), 3.f, 0.1f);
  // By +90 over 0.5 s (45 at 0.25 s), then by -45 over 0.5 s.
  advance(0.25f);
  // 180 degrees per second for 0.25 s is 45, and the step already taken adds 3, so the tolerance
  // of 4 is enough.
  EXPECT_NEAR(m_pNode->getRotation(), 45.f, 4.f);
  advance(0.3f);
  // 0.55 s lies 0.05 s into the second segment: 90 - 45 x 0.1 = 85.5.
  EXPECT_NEAR(m_pNode->getRotation(), 90.f - 45.f * 0.05f / 0.5f, 4.f);
  advance(0.6f);
  // The sum of the differences, 0 + 90 - 45, meets the last frame's angle exactly.
  EXPECT_FLOAT_EQ(m_pNode->getRotation(), 45.f);
}

TEST_F(AnimationTest, OpacityOutOfRangeIsClampedNotWrapped) {
  // Wrapping would give 300 - 256 = 44 and -1 -> 255.
  const struct {
    const char* value;
    int expected;
  } cases[] = {{"300", 255}, {"-1", 0}, {"128", 128}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ZVKAnimation* animation =
        build(std::string("<Animation><Channel type='Opacity'><KeyFrame index='0' opacity='") +
              c.value + "'/></Channel></Animation>");
    animation->playAction();
    // The frame at index 0 applies in the first step, so one step is enough for each value.
    step();
    EXPECT_EQ(m_pNode->getOpacity(), c.expected);
  }
}

TEST_F(AnimationTest, ScaleColorFlipAndZOrderReachTheirValues) {
  // A sprite is needed as target, since a plain node would have its Flip channel skipped.
  auto* sprite = engine::Sprite::create();
  m_pParent->addChild(sprite);
  ZVKAnimation* animation = build(
      "<Animation><Channel type='ScaleTo'><KeyFrame index='2' scaleX='2' scaleY='3'/></Channel>"
      "<Channel type='Color'><KeyFrame index='2' color='#102030'/></Channel>"
      "<Channel type='Flip'><KeyFrame index='2' flipX='true' flipY='false'/></Channel>"
      "<Channel type='ZOrder'><KeyFrame index='3' zorder='7'/></Channel></Animation>",
      sprite);
  animation->playAction();
  // The channels run side by side, each from the start: those with index 2 are over at 0.2 s,
  // while the z order is due at 0.3 s.
  advance(0.25f);
  EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.f);
  EXPECT_FLOAT_EQ(sprite->getScaleY(), 3.f);
  EXPECT_EQ(sprite->getColor().r, 0x10);
  EXPECT_EQ(sprite->getColor().g, 0x20);
  EXPECT_EQ(sprite->getColor().b, 0x30);
  EXPECT_TRUE(sprite->isFlippedX());
  EXPECT_FALSE(sprite->isFlippedY());
  // The z order changes only when its 0.3 s segment is over.
  EXPECT_EQ(sprite->getLocalZOrder(), 0);
  advance(0.1f);
  EXPECT_EQ(sprite->getLocalZOrder(), 7);
}

TEST_F(AnimationTest, EffectAndMusicPlayWhenTheirTimeComes) {
  ZVKAnimation* animation = build(
      "<Animation><Channel type='Effect'><KeyFrame index='2' effect='click.wav'/>"
      "<KeyFrame index='3'/></Channel>"
      "<Channel type='Music'><KeyFrame index='4' music='bg.mp3' duration='1'/></Channel>"
      "</Animation>");
  auto* audio = engine::SimpleAudioEngine::getInstance();
  animation->playAction();
  // The line is logged before time has moved: 0.4 is the wait of 4 x 0.1 s and 1 the written
  // duration.
  EXPECT_TRUE(logContains("create music bg.mp3 0.400000 1"));
  // The effect is due at 2 x 0.1 = 0.2 s, so the history is still empty at 0.15 s and filled at
  // 0.25 s.
  advance(0.15f);
  EXPECT_TRUE(audio->getEffectHistory().empty());
  advance(0.1f);
  ASSERT_EQ(audio->getEffectHistory().size(), 1u);
  EXPECT_EQ(audio->getEffectHistory()[0].file, "click.wav");
  EXPECT_FALSE(audio->getEffectHistory()[0].loop);
  EXPECT_TRUE(audio->getMusicHistory().empty());
  // Now at 0.45 s, just past the music's 0.4 s.
  advance(0.2f);
  ASSERT_EQ(audio->getMusicHistory().size(), 1u);
  EXPECT_EQ(audio->getMusicHistory()[0], "bg.mp3");
  EXPECT_FALSE(audio->isBackgroundMusicLooping());
  EXPECT_TRUE(logContains("play bg.mp3 "));
}

TEST_F(AnimationTest, MusicDurationKeepsTheAnimationGoing) {
  ZVKAnimation* animation = build(
      "<Animation name='m'><Channel type='Music'><KeyFrame index='0' music='bg.mp3' "
      "duration='1'/></Channel></Animation>");
  record(animation);
  animation->playAction();
  // The music starts at once, but its duration of 1 s counts as channel time, so at 0.9 s the end
  // has not been reported.
  advance(0.9f);
  EXPECT_EQ(m_vEvents, (std::vector<std::string>{"m:Start"}));
  advance(0.2f);
  EXPECT_EQ(m_vEvents, (std::vector<std::string>{"m:Start", "m:End"}));
}

TEST_F(AnimationTest, CallbackFrameCallsTheRegisteredFunctionAndAction) {
  ZVKAnimation* animation = build(
      "<Animation><Channel type='Callback'><KeyFrame index='1' callback='hit' "
      "callbackArg='x'/><KeyFrame index='2' callback='unknown'/></Channel></Animation>");
  ZVKAnimationManager* manager = m_pReader->getAnimationManager();
  std::vector<std::string> calls;
  // The function receives the animation's node and the callback name; calls is captured by
  // reference and filled while time advances.
  manager->setCallback("hit", [&calls, this](engine::Ref* object, const std::string& name) {
    calls.push_back(name + (object == m_pNode ? "@node" : "@other"));
  });
  // A function and an action may share one name: the frame runs both, the action on the
  // animation's node, which Hide makes invisible.
  manager->setCallFunc("hit", engine::Hide::create());
  animation->playAction();
  advance(0.05f);
  EXPECT_TRUE(calls.empty());
  // By 0.35 s both frames have passed. The name "unknown" has nothing registered and adds no call.
  advance(0.3f);
  EXPECT_EQ(calls, (std::vector<std::string>{"hit@node"}));
  EXPECT_FALSE(m_pNode->isVisible());
}

TEST_F(AnimationTest, CallbackThatReplaysItsAnimationRestartsItOnce) {
  ZVKAnimation* animation = build(
      "<Animation name='a'><Channel type='Callback'><KeyFrame index='1' callback='again'/>"
      "</Channel></Animation>");
  int calls = 0;
  m_pReader->getAnimationManager()->setCallback(
      "again", [&calls, animation](engine::Ref*, const std::string&) {
        // The first two calls ask for a replay and the third does not, so the chain stops at
        // three.
        if (++calls < 3) animation->playAction();
      });
  animation->playAction();
  // One call per 0.1 s run: the replay does not run the callback again within the same step.
  advance(0.15f);
  // The first callback came at 0.1 s and its replay is due about 0.1 s later, which is after 0.15
  // s.
  EXPECT_EQ(calls, 1);
  // 0.65 s in all is far more than three runs of 0.1 s need, so a fourth call would show.
  advance(0.5f);
  EXPECT_EQ(calls, 3);
}

TEST_F(AnimationTest, ProgressRunsFromThePreviousPercent) {
  // The timer has no sprite; the percentage alone is under test.
  auto* timer = engine::ProgressTimer::create(nullptr);
  m_pParent->addChild(timer);
  ZVKAnimation* animation = build(
      "<Animation><Channel type='Progress'><KeyFrame index='0' percent='20'/>"
      "<KeyFrame index='10' percent='80'/></Channel></Animation>",
      timer);
  animation->playAction();
  step();
  EXPECT_NEAR(timer->getPercentage(), 21.f, 0.1f);  // 20, then one step of 60 per second
  advance(0.5f);
  // 20 + 60 x 0.5 = 50, plus 1 for the step already taken, within the 1.5 allowed.
  EXPECT_NEAR(timer->getPercentage(), 50.f, 1.5f);
  advance(0.6f);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 80.f);
}

TEST_F(AnimationTest, SpriteChannelShowsEachPictureForOneUnitAfterItsFirstIndex) {
  // The two pictures differ in width, 4 and 8, so the width of the shown frame names the picture.
  writePng("anim_a.png", 4, 4);
  writePng("anim_b.png", 8, 8);
  auto* sprite = engine::Sprite::create();
  m_pParent->addChild(sprite);
  ZVKAnimation* animation = build(
      "<Animation><Channel type='Sprite'><KeyFrame index='3' texture='anim_a.png'/>"
      "<KeyFrame index='4' texture='anim_missing.png'/><KeyFrame index='5' "
      "texture='anim_b.png'/></Channel></Animation>",
      sprite);
  animation->playAction();
  // Waits 3 units (0.3 s), then a for 0.1 s, then b (the missing picture is skipped).
  advance(0.25f);
  EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
  advance(0.1f);
  ASSERT_NE(sprite->getSpriteFrame(), nullptr);
  EXPECT_FLOAT_EQ(sprite->getSpriteFrame()->getRect().size.width, 4.f);
  // At 0.45 s the second picture is up. The missing one took no unit of time, so the next follows
  // a directly, at 0.4 s.
  advance(0.1f);
  EXPECT_FLOAT_EQ(sprite->getSpriteFrame()->getRect().size.width, 8.f);
}

TEST_F(AnimationTest, ChannelsNeedingAnotherNodeKindAreSkipped) {
  writePng("anim_a.png", 4, 4);
  // On a plain node: the sprite, flip and progress channels are skipped when the animation is
  // built, the move still runs.
  ZVKAnimation* animation = build(
      "<Animation><Channel type='Sprite'><KeyFrame index='0' texture='anim_a.png'/></Channel>"
      "<Channel type='Flip'><KeyFrame index='1' flipX='true' flipY='true'/></Channel>"
      "<Channel type='Progress'><KeyFrame index='1' percent='50'/></Channel>"
      "<Channel type='MoveTo'><KeyFrame index='1' positionX='5' positionY='6'/></Channel>"
      "</Animation>");
  // Play succeeds although three channels gave no action: a channel that can't run does not stop
  // the others.
  ASSERT_TRUE(animation->playAction());
  EXPECT_EQ(logCount("invalid action for Sprite"), 1u);
  EXPECT_EQ(logCount("invalid action for Flip"), 1u);
  EXPECT_EQ(logCount("invalid action for Progress"), 1u);
  // The move ends at 0.1 s, so 0.2 s shows the remaining channel finishing its work.
  advance(0.2f);
  EXPECT_FLOAT_EQ(m_pNode->getPositionX(), 5.f);
  EXPECT_FALSE(logContains("Flip needs a sprite"));  // no flip step ran on the node
}

// A frame kind with no action of its own, as a channel of a foreign type would hold it.
class BareFrame : public ZVKKeyFrame {
 public:
  static BareFrame* create() { return createKeyFrame<BareFrame>(); }
};

TEST_F(AnimationTest, FramesWithoutAnActionAreSkippedWithALogLine) {
  // The channel is made in code, without a reader or an animation, so the test can hold frames
  // that the layout text would not produce.
  ZVKChannel* channel = ZVKChannel::create();
  channel->setType("Visible");
  // Frames made in code start at index 0; an index below 0 asks for the next one.
  ZVKKeyFrame* frames[] = {BareFrame::create(), SpriteNodeFrame::create("anim_a.png"),
                           VisibleFrame::create(false)};
  for (ZVKKeyFrame* frame : frames) {
    frame->setFrameIndex(-1);
    channel->addFrame(frame);
  }
  // Each -1 became the number of frames held at that moment: 0, 1, 2.
  EXPECT_EQ(channel->getFrames().at(2)->getFrameIndex(), 2);
  // Asking for the actions is what writes the log lines checked below.
  ASSERT_NE(channel->getActions(), nullptr);
  EXPECT_EQ(logCount("Need a definition of <getAction> for ZVKKeyFrame"), 1u);
  // The bare frame and the sprite frame both yield no action and each logs this line; the missing
  // definition above is reported for the bare one alone.
  EXPECT_EQ(logCount("Invalid key from Visible "), 2u);
  // The one good frame and the end marker.
  EXPECT_TRUE(logContains("cSequenceArray action size 2"));
}

TEST_F(AnimationTest, SpriteFrameWithoutTextureLogsTheChannelType) {
  ZVKAnimation* animation =
      build("<Animation><Channel type='Sprite'><KeyFrame index='0'/></Channel></Animation>");
  // The frame is dropped while the animation is built, before any play; the channel itself stays,
  // empty.
  EXPECT_EQ(logCount("Can't find resource Sprite"), 1u);
  EXPECT_EQ(animation->getChannels().at(0)->getFrames().size(), 0u);
}

TEST_F(AnimationTest, BezierNeedsThreeFrames) {
  ZVKAnimation* animation = build(
      "<Animation><Channel type='BezierTo'><KeyFrame index='0' positionX='0' positionY='0'/>"
      "<KeyFrame index='5' positionX='10' positionY='10'/></Channel></Animation>");
  // With two frames the curve has no action and its channel is skipped, but the animation still
  // starts.
  ASSERT_TRUE(animation->playAction());
  EXPECT_EQ(logCount("invalid action for BezierTo"), 1u);
}

TEST_F(AnimationTest, BezierToEndsAtTheAbsolutePointAndBezierByRelativeToTheStart) {
  struct Case {
    const char* type;
    float endX;  // where the node ends, starting from (100, 50)
  };
  // The last frame (the fourth; the third is unused) gives the end point (40, 0).
  const Case cases[] = {{"BezierTo", 40.f}, {"BezierBy", 140.f}};
  for (const Case& c : cases) {
    engine::Node* node = engine::Node::create();
    m_pParent->addChild(node);
    // A start away from the origin separates the two types: an absolute end and a relative one
    // would coincide from (0, 0).
    node->setPosition({100.f, 50.f});
    ZVKAnimation* animation =
        build(std::string("<Animation><Channel type='") + c.type +
                  "'><KeyFrame index='2' positionX='0' positionY='30'/>"
                  "<KeyFrame index='4' positionX='20' positionY='30'/>"
                  "<KeyFrame index='5' positionX='99' positionY='99'/>"
                  "<KeyFrame index='7' positionX='40' positionY='0'/></Channel></Animation>",
              node);
    animation->playAction();
    // Waits 0.2 s, then the curve over (7 - 2) x 0.1 s.
    advance(0.15f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f) << c.type;
    advance(0.6f);
    EXPECT_FLOAT_EQ(node->getPositionX(), c.endX) << c.type;
    // BezierTo ends at the written y of 0, which is 50 - 50; BezierBy adds 0 to the start and
    // stays at 50.
    EXPECT_FLOAT_EQ(node->getPositionY(), 50.f - (c.endX == 40.f ? 50.f : 0.f)) << c.type;
  }
}

TEST_F(AnimationTest, SplineByIsRelativeToTheStart) {
  m_pNode->setPosition({100.f, 100.f});
  ZVKAnimation* animation = build(
      "<Animation><Channel type='SplineBy'><KeyFrame index='0' positionX='0' positionY='0'/>"
      "<KeyFrame index='5' positionX='10' positionY='0'/>"
      "<KeyFrame index='10' positionX='20' positionY='5'/></Channel></Animation>");
  animation->playAction();
  advance(1.1f);
  // The last frame is an offset: 100 + 20 and 100 + 5, reached after 10 x 0.1 = 1 s.
  EXPECT_FLOAT_EQ(m_pNode->getPositionX(), 120.f);
  EXPECT_FLOAT_EQ(m_pNode->getPositionY(), 105.f);
}

TEST_F(AnimationTest, KeyFrameInsideAnAnimationFillsOneChannelPerValueGroup) {
  ZVKAnimation* animation = build(
      "<Animation loop='2' unitTime='0.2'><KeyFrame index='3' positionX='1' positionY='2' "
      "scaleX='3' scaleY='4'/><KeyFrame positionX='9'/></Animation>");
  const auto& channels = animation->getChannels();
  // The first key frame carries a position and a scale and so opens two channels. The second, with
  // positionX alone, adds no frame to either, as the sizes below show.
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_EQ(channels.at(0)->getType(), "MoveTo");
  EXPECT_EQ(channels.at(1)->getType(), "Scale");
  for (const ZVKChannel* channel : channels) {
    ASSERT_EQ(channel->getFrames().size(), 1u);
    EXPECT_EQ(channel->getFrames().at(0)->getFrameIndex(), 3);
    // Loop and unit time are written on the animation and handed to the channels it makes.
    EXPECT_EQ(channel->getLoop(), 2);
    EXPECT_FLOAT_EQ(channel->getUnitTime(), 0.2f);
  }
}

// --- easing ---------------------------------------------------------------------------------

TEST(AnimationEasing, NamesGiveTheirCodes) {
  struct Case {
    const char* name;
    int code;
  };
  const Case cases[] = {
      {"LINERAR", 0},         {"INSTANT", 1},       {"SINE_EASEIN", 2},
      {"SINE_EASEINOUT", 4},  {"QUAD_EASEOUT", 6},  {"CUBIC_EASEINOUT", 10},
      {"QUINT_EASEIN", 14},   {"EXPO_EASEOUT", 18}, {"CIRC_EASEINOUT", 22},
      {"ELASTIC_EASEIN", 23}, {"BACK_EASEOUT", 27}, {"BOUNCE_EASEINOUT", 31},
      {"LINEAR", 0},          {"sine_easein", 0},   {"", 0},
  };
  // Names are matched exactly. Unknown, empty and lower-case ones give 0, the same code as
  // "LINERAR", so a name that isn't recognised plays without an ease.
  for (const Case& c : cases) EXPECT_EQ(easingCodeFromName(c.name), c.code) << c.name;
  EXPECT_EQ(easingCodeFromName(nullptr), 0);
}

TEST_F(AnimationTest, EasingCodesPickTheirEase) {
  // One move is wrapped again and again because the checks look at the type of the ease and never
  // run it.
  auto* move = engine::MoveBy::create(1.f, {1.f, 0.f});
  // Code 0 hands back the same object, not a copy or a wrapper.
  EXPECT_EQ(applyEasing(0, move), move);
  EXPECT_EQ(applyEasing(12, move), move);  // codes 11 to 13 have no ease
  EXPECT_NE(dynamic_cast<ZVKEaseInstant*>(applyEasing(1, move)), nullptr);
  EXPECT_NE(dynamic_cast<engine::EaseSineIn*>(applyEasing(2, move)), nullptr);
  EXPECT_NE(dynamic_cast<engine::EaseQuinticActionOut*>(applyEasing(15, move)), nullptr);
  EXPECT_NE(dynamic_cast<engine::EaseElasticInOut*>(applyEasing(25, move)), nullptr);
  EXPECT_NE(dynamic_cast<engine::EaseBounceOut*>(applyEasing(30, move)), nullptr);
  // No action in, no action out: null passes through, so callers can apply an easing before
  // checking.
  EXPECT_EQ(applyEasing(5, nullptr), nullptr);
}

TEST_F(AnimationTest, EasingShapesTheSegment) {
  struct Case {
    const char* easing;
    float lowX, highX;  // where a 0 -> 100 move over 1 s stands at 0.5 s
  };
  // Linear: 50. Instant: held at 0 until the end. Quadratic in: 100 x 0.5^2 = 25.
  const Case cases[] = {
      {"LINERAR", 48.f, 52.f}, {"INSTANT", 0.f, 0.f}, {"QUAD_EASEIN", 23.f, 27.f}};
  for (const Case& c : cases) {
    engine::Node* node = engine::Node::create();
    m_pParent->addChild(node);
    ZVKAnimation* animation =
        build(std::string("<Animation><Channel type='MoveTo'><KeyFrame index='0' positionX='0' "
                          "positionY='0'/><KeyFrame index='10' positionX='100' positionY='0' "
                          "easing='") +
                  c.easing + "'/></Channel></Animation>",
              node);
    animation->playAction();
    advance(0.5f);
    // The ranges sit around the value at half time; INSTANT has no slack, since the node must not
    // have moved at all.
    EXPECT_GE(node->getPositionX(), c.lowX) << c.easing;
    EXPECT_LE(node->getPositionX(), c.highX) << c.easing;
    advance(0.6f);
    // The ease changes the path and not the end: all three stand on 100 once the second is over,
    // INSTANT by jumping there.
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f) << c.easing;
  }
}

// --- playback -------------------------------------------------------------------------------

TEST_F(AnimationTest, StartThenEndWhenTheChannelsFinish) {
  ZVKAnimation* animation = build(
      "<Animation name='a' delay='0.2'><Channel type='MoveTo'><KeyFrame index='5' "
      "positionX='10' positionY='0'/></Channel></Animation>");
  record(animation);
  // True before the first play as well as after the end, so it does not tell whether a run has
  // taken place.
  EXPECT_TRUE(animation->isActionDoneOnce());
  ASSERT_TRUE(animation->playAction());
  // Start is reported from inside playAction, before the 0.2 s delay has begun to pass.
  EXPECT_EQ(m_vEvents, (std::vector<std::string>{"a:Start"}));
  EXPECT_TRUE(animation->isPlaying());
  // 0.2 s delay + 0.5 s channel.
  advance(0.6f);
  // The end is due at 0.2 + 0.5 = 0.7 s, so at 0.6 s there is still one event.
  EXPECT_EQ(m_vEvents.size(), 1u);
  // 0.4 s of the 0.5 s move are done: 10 x 0.8 = 8.
  EXPECT_FLOAT_EQ(m_pNode->getPositionX(), 10.f * (0.6f - 0.2f) / 0.5f);
  advance(0.15f);
  EXPECT_EQ(m_vEvents, (std::vector<std::string>{"a:Start", "a:End"}));
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_TRUE(animation->isActionDoneOnce());
}

TEST_F(AnimationTest, ShortDurationEndsThenStopsTheChannels) {
  ZVKAnimation* animation = build(
      "<Animation name='a' duration='0.5'><Channel type='MoveTo'><KeyFrame index='10' "
      "positionX='100' positionY='0'/></Channel></Animation>");
  record(animation);
  animation->playAction();
  advance(0.45f);
  EXPECT_EQ(m_vEvents.size(), 1u);
  advance(0.1f);
  // The duration of 0.5 s cuts a channel of 1 s. End comes before Stop, so an End listener runs
  // while the channels are not yet reported as stopped.
  EXPECT_EQ(m_vEvents, (std::vector<std::string>{"a:Start", "a:End", "a:Stop"}));
  const float stoppedAt = m_pNode->getPositionX();
  // Half of the 1 s move was done when the duration ran out.
  EXPECT_NEAR(stoppedAt, 50.f, kNear);
  advance(1.f);
  EXPECT_FLOAT_EQ(m_pNode->getPositionX(), stoppedAt);
  // The channel's own end would have fallen in this second; it must not report a further End.
  EXPECT_EQ(m_vEvents.size(), 3u);
}

TEST_F(AnimationTest, LongDurationReportsEndAndChainsOncePerPlay) {
  // Duration 1 s and channels of 0.5 s: both ends fall due, End and the chain happen once.
  ZVKAnimation* a = build(
      "<Animation name='a' next='b' duration='1'><Channel type='Visible'><KeyFrame "
      "index='5' visible='true'/></Channel></Animation>");
  ZVKAnimation* b = build(
      "<Animation name='b'><Channel type='Visible'><KeyFrame index='1' visible='false'/>"
      "</Channel></Animation>");
  record(a);
  record(b);
  a->playAction();
  // Long enough for a's 1 s and b's 0.1 s with room to spare, so a doubled End or a second start
  // of b would be in the list.
  advance(2.f);
  EXPECT_EQ(m_vEvents, (std::vector<std::string>{"a:Start", "a:End", "b:Start", "b:End"}));
}

TEST_F(AnimationTest, EndingStartsEveryAnimationNamedByNext) {
  engine::Node* other = engine::Node::create();
  m_pParent->addChild(other);
  ZVKAnimation* a = build(
      "<Animation name='a' next='b'><Channel type='Opacity'><KeyFrame index='2' opacity='0'/>"
      "</Channel></Animation>");
  ZVKAnimation* b1 = build(
      "<Animation name='b'><Channel type='Opacity'><KeyFrame index='2' opacity='9'/>"
      "</Channel></Animation>");
  // The same name on another node: names need not be unique, and a chain reaches all that carry
  // the name.
  ZVKAnimation* b2 = build(
      "<Animation name='b'><Channel type='Opacity'><KeyFrame index='2' opacity='7'/>"
      "</Channel></Animation>",
      other);
  record(a);
  record(b1);
  record(b2);
  a->playAction();
  advance(0.25f);
  // Both starts follow the one end directly, within the step that ended a.
  EXPECT_EQ(m_vEvents, (std::vector<std::string>{"a:Start", "a:End", "b:Start", "b:Start"}));
  advance(0.25f);
  // Different target values prove that each animation worked on its own node.
  EXPECT_EQ(m_pNode->getOpacity(), 9);
  EXPECT_EQ(other->getOpacity(), 7);

  // With chaining turned off the end starts nothing.
  m_vEvents.clear();
  // The switch sits on the manager, so it applies to a although a's next attribute is unchanged.
  m_pReader->getAnimationManager()->setChainNext(false);
  a->playAction();
  advance(0.3f);
  EXPECT_EQ(m_vEvents, (std::vector<std::string>{"a:Start", "a:End"}));
}

TEST_F(AnimationTest, AnAnimationChainedToItselfKeepsPlaying) {
  ZVKAnimation* a = build(
      "<Animation name='a' next='a'><Channel type='MoveBy'><KeyFrame index='2' "
      "positionX='10' positionY='0'/></Channel></Animation>");
  record(a);
  a->playAction();
  // Each 0.2 s run moves 10 further: four runs have ended by 0.9 s.
  advance(0.9f);
  // Four full runs give at least 40; the fifth is under way and can add up to 10, hence the upper
  // bound of 50.
  EXPECT_GE(m_pNode->getPositionX(), 40.f);
  EXPECT_LE(m_pNode->getPositionX(), 50.f);
  // A replay that found no node to run on would have logged this line.
  EXPECT_EQ(logCount("invalid action node"), 0u);
  EXPECT_TRUE(a->isPlaying());
}

TEST_F(AnimationTest, StopCancelsAReplayAskedForFromInsideTheRun) {
  ZVKAnimation* a = build(
      "<Animation name='a'><Channel type='MoveBy'><KeyFrame index='2' positionX='10' "
      "positionY='0'/></Channel></Animation>");
  record(a);
  // Added after record, so End is already in the list when the stop inside this listener reports
  // Stop.
  a->addListener([](ZVKAnimation* animation, const std::string& event) {
    if (event != "End") return;
    animation->playAction();  // waits for the end of the run's step
    animation->stopAction();  // and is called off
  });
  a->playAction();
  advance(0.5f);
  // There is no second Start: a replay asked for during the run reports its start when it really
  // begins, and this one was called off before that.
  EXPECT_EQ(m_vEvents, (std::vector<std::string>{"a:Start", "a:End", "a:Stop"}));
  // A replay that had run would have moved the node on towards 20.
  EXPECT_FLOAT_EQ(m_pNode->getPositionX(), 10.f);
  EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationTest, PlayingAgainRestartsFromTheBeginning) {
  ZVKAnimation* animation = build(
      "<Animation name='a'><Channel type='MoveTo'><KeyFrame index='0' positionX='0' "
      "positionY='0'/><KeyFrame index='10' positionX='100' positionY='0'/></Channel>"
      "</Animation>");
  record(animation);
  animation->playAction();
  advance(0.5f);
  // Playing while a run is under way replaces it. The listeners get a second Start but neither a
  // Stop nor an End for the first run.
  animation->playAction();
  step();
  // The frame at index 0 brings the node back from about 50 to 0 in the first step.
  EXPECT_NEAR(m_pNode->getPositionX(), 0.f, kNear);
  advance(0.5f);
  EXPECT_NEAR(m_pNode->getPositionX(), 50.f, kNear);
  advance(0.6f);
  EXPECT_FLOAT_EQ(m_pNode->getPositionX(), 100.f);
  // The first run was replaced, not ended: one end, for the second run.
  EXPECT_EQ(m_vEvents, (std::vector<std::string>{"a:Start", "a:Start", "a:End"}));
}

TEST_F(AnimationTest, StopHaltsTheRunAndReportsStop) {
  ZVKAnimation* animation = build(
      "<Animation name='a' tag='4'><Channel type='MoveTo'><KeyFrame index='10' "
      "positionX='100' positionY='0'/></Channel></Animation>");
  record(animation);
  ZVKAnimationManager* manager = m_pReader->getAnimationManager();
  // One tag leads to the animation through the manager and through the reader; the name is found
  // in the reader as well.
  EXPECT_EQ(manager->getAnimationByTag(4), animation);
  EXPECT_EQ(m_pReader->getRefByTag(4), animation);
  EXPECT_EQ(m_pReader->getRef("a"), animation);
  manager->stop(4);  // not playing: nothing
  EXPECT_TRUE(m_vEvents.empty());
  animation->playAction();
  advance(0.3f);
  manager->stop(4);
  // Taken right after the stop, so that any later movement would show against it.
  const float stoppedAt = m_pNode->getPositionX();
  advance(1.f);
  EXPECT_FLOAT_EQ(m_pNode->getPositionX(), stoppedAt);
  EXPECT_FALSE(animation->isPlaying());
  // A stopped run reports Stop and no End, even after the second in which it would have finished.
  EXPECT_EQ(m_vEvents, (std::vector<std::string>{"a:Start", "a:Stop"}));
}

TEST_F(AnimationTest, EveryWrittenTagEntersTheReaderOnlyPositiveOnesTheManager) {
  const struct {
    const char* tag;
    int value;
    bool inManager;
  } cases[] = {{"7", 7, true}, {"0", 0, false}, {"-3", -3, false}};
  for (const auto& c : cases) {
    ZVKAnimation* animation =
        build(std::string("<Animation tag='") + c.tag +
              "'><Channel type='Visible'><KeyFrame index='1' visible='false'/>"
              "</Channel></Animation>");
    ASSERT_NE(animation, nullptr) << c.tag;
    EXPECT_EQ(animation->getActionTag(), c.value) << c.tag;
    EXPECT_EQ(m_pReader->getRefByTag(c.value), animation) << c.tag;
    // The manager keeps tags above 0 only, so looking up 0 or -3 there gives null although the
    // reader knows them.
    EXPECT_EQ(m_pReader->getAnimationManager()->getAnimationByTag(c.value),
              c.inManager ? animation : nullptr)
        << c.tag;
  }
  // Without a "tag" attribute nothing is entered, not even under the default tag.
  engine::Node* other = engine::Node::create();
  // Tag 0 is given to another object first, replacing the animation from the loop; an untagged
  // animation entering itself under its default would push this object out.
  m_pReader->enterTag(0, other);
  ASSERT_NE(build("<Animation name='untagged'/>"), nullptr);
  EXPECT_EQ(m_pReader->getRefByTag(0), other);
}

TEST_F(AnimationTest, ManagerStopsByNameAndAll) {
  ZVKAnimation* a = build(
      "<Animation name='a'><Channel type='Rotation'><KeyFrame index='9' "
      "rotation='9'/></Channel></Animation>");
  ZVKAnimation* b = build(
      "<Animation name='b'><Channel type='Scale'><KeyFrame index='9' "
      "scaleX='2' scaleY='2'/></Channel></Animation>");
  ZVKAnimationManager* manager = m_pReader->getAnimationManager();
  // The result counts the animations started. Both run on the same node at once, which works
  // because one turns it and the other scales it.
  EXPECT_EQ(manager->playByName("a"), 1);
  EXPECT_EQ(manager->playByName("b"), 1);
  EXPECT_EQ(manager->stopByName("a"), 1);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_TRUE(b->isPlaying());
  // One and not two: a was stopped above, and an animation that isn't playing is not counted.
  EXPECT_EQ(manager->stopAll(), 1);
  EXPECT_FALSE(b->isPlaying());
  // An unknown name is no error; it starts nothing and counts 0.
  EXPECT_EQ(manager->playByName("nobody"), 0);
}

TEST_F(AnimationTest, PlayAutoPlaysTheMarkedOnesInOrder) {
  ZVKAnimation* a = build(
      "<Animation name='one' auto='true'><Channel type='Visible'>"
      "<KeyFrame index='1' visible='false'/></Channel></Animation>");
  ZVKAnimation* b = build(
      "<Animation name='two'><Channel type='Visible'>"
      "<KeyFrame index='1' visible='false'/></Channel></Animation>");
  ZVKAnimation* c = build(
      "<Animation name='three' auto='1'><Channel type='Visible'>"
      "<KeyFrame index='1' visible='false'/></Channel></Animation>");
  record(a);
  record(b);
  record(c);
  // Both "true" and "1" mark an animation for this call. They start in the order they were built,
  // and the unmarked one stays still.
  m_pReader->getAnimationManager()->playAuto();
  EXPECT_EQ(m_vEvents, (std::vector<std::string>{"one:Start", "three:Start"}));
  EXPECT_TRUE(logContains("play auto one"));
  EXPECT_TRUE(logContains("play auto three"));
  EXPECT_FALSE(logContains("play auto two"));
}

TEST_F(AnimationTest, NoNodeNoStart) {
  // A channel can be passed as the target because it is a Ref, but it is no node and has nothing
  // to run actions on.
  ZVKChannel* notANode = ZVKChannel::create();
  ZVKAnimation* animation = build(
      "<Animation name='a'><Channel type='Visible'><KeyFrame index='1' visible='false'/>"
      "</Channel></Animation>",
      notANode);
  record(animation);
  // A refused play returns false and leaves one log line. No Start is reported, so listeners don't
  // wait for an end that can't come.
  EXPECT_FALSE(animation->playAction());
  EXPECT_EQ(logCount("invalid action node"), 1u);
  EXPECT_TRUE(m_vEvents.empty());

  // A node removed with cleanup is gone for the animation too.
  ZVKAnimation* onNode = build(
      "<Animation name='b'><Channel type='Visible'><KeyFrame index='1' visible='false'/>"
      "</Channel></Animation>");
  record(onNode);
  m_pNode->removeFromParent();
  EXPECT_FALSE(onNode->playAction());
  // The log is counted over the whole test, so the second refusal brings the count to 2.
  EXPECT_EQ(logCount("invalid action node"), 2u);
  EXPECT_TRUE(m_vEvents.empty());
}

TEST_F(AnimationTest, AnimationWithoutChannelsStillStartsAndEnds) {
  ZVKAnimation* animation = build("<Animation name='a'/>");
  record(animation);
  animation->playAction();
  // With no channels, delay or duration there is nothing to wait for, so both events fit into 0.1
  // s.
  advance(0.1f);
  EXPECT_EQ(m_vEvents, (std::vector<std::string>{"a:Start", "a:End"}));
}

TEST_F(AnimationTest, ReleasingTheLayoutMidRunIsSafe) {
  // The reader (and its manager and animations) go while the run is on the node: the node's
  // actions stop and nothing reports to the released animation.
  ZVKAnimation* animation = build(
      "<Animation name='a' duration='0.2'><Channel type='MoveTo'><KeyFrame index='10' "
      "positionX='100' positionY='0'/></Channel></Animation>");
  bool reported = false;
  animation->addListener([&reported](ZVKAnimation*, const std::string& event) {
    // Start is left out because it is reported at once, before the reader is released; anything
    // later would come from the released animation.
    if (event != "Start") reported = true;
  });
  animation->playAction();
  advance(0.1f);
  // From here on the animation pointer must not be used, as the animation goes with its reader.
  m_pReader->release();
  // The fixture still holds m_pReader, so it gets a new reader in place of the released one.
  m_pReader = new ZVKReader();
  // The duration of 0.2 s runs out within this time, so an end that was still pending would be
  // reported now.
  advance(0.5f);
  EXPECT_FALSE(reported);
  EXPECT_LT(m_pNode->getPositionX(), 100.f);
}

TEST_F(AnimationTest, EndListenerThatReplaysIsNotStoppedByTheEndingRun) {
  ZVKAnimation* animation = build(
      "<Animation name='a' duration='0.2'><Channel type='MoveBy'><KeyFrame index='10' "
      "positionX='100' positionY='0'/></Channel></Animation>");
  int ends = 0;
  animation->addListener([&ends](ZVKAnimation* a, const std::string& event) {
    // Only the first End asks for a replay; without the count each End would start another run.
    if (event == "End" && ++ends == 1) a->playAction();
  });
  animation->playAction();
  // The first run ends at 0.2 s. Its channel lasts 1 s, so the ending run also has to stop what is
  // left of it, and that stop must not hit the replay.
  advance(0.25f);
  EXPECT_EQ(ends, 1);
  // The second run would end at about 0.4 s, so it has to be playing at 0.25 s.
  EXPECT_TRUE(animation->isPlaying());
}

// --- through the reader ---------------------------------------------------------------------

TEST_F(AnimationTest, LayoutFileAnimationsPlayOnLoadAndChain) {
  // anim_walk.zvk: "walk" (auto, tag 12) moves its node to the parent's centre + (10, 0) over
  // 1 s and turns it to 90 over 0.5 s, then chains to "fade" (to 128 over 4 x 0.05 s).
  engine::Ref* root = m_pReader->read(m_pParent, "anim_walk.zvk");
  ASSERT_NE(root, nullptr);
  auto* walk = dynamic_cast<ZVKAnimation*>(m_pReader->getRef("walk"));
  auto* fade = dynamic_cast<ZVKAnimation*>(m_pReader->getRef("fade"));
  auto* walker = dynamic_cast<engine::Node*>(m_pReader->getRef("walker"));
  ASSERT_NE(walk, nullptr);
  ASSERT_NE(fade, nullptr);
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ(m_pReader->getRefByTag(12), walk);
  EXPECT_EQ(walk->getActionNode(), walker);
  ASSERT_EQ(walk->getChannels().size(), 2u);
  EXPECT_EQ(walk->getChannels().at(1)->getType(), "Rotation");
  // Listeners are added after the read and before playAuto; otherwise the Start of walk would be
  // missed.
  record(walk);
  record(fade);

  m_pReader->getAnimationManager()->playAuto();
  EXPECT_EQ(m_vEvents, (std::vector<std::string>{"walk:Start"}));
  advance(0.6f);
  // The turn takes 0.5 s and is complete at 0.6 s, while the move in the other channel is still
  // going on.
  EXPECT_FLOAT_EQ(walker->getRotation(), 90.f);
  advance(0.5f);
  // Centre of the 200 x 100 root: (100, 50), plus (10, 0).
  EXPECT_FLOAT_EQ(walker->getPositionX(), 110.f);
  EXPECT_FLOAT_EQ(walker->getPositionY(), 50.f);
  // At 1.1 s the move has ended too. The end of walk waited for the longer channel and started
  // fade at once.
  EXPECT_EQ(m_vEvents, (std::vector<std::string>{"walk:Start", "walk:End", "fade:Start"}));
  // Fade lasts 4 x 0.05 = 0.2 s from the end of walk at about 1 s, so it is over by 1.35 s.
  advance(0.25f);
  EXPECT_EQ(walker->getOpacity(), 128);
  EXPECT_EQ(m_vEvents.back(), "fade:End");
}

TEST_F(AnimationTest, MisplacedAnimationElementsAreIgnored) {
  // A channel outside an animation and a key frame outside both build nothing; a node inside
  // an animation or a channel is not built.
  load(
      "<Node><Channel type='MoveTo'><KeyFrame index='1' positionX='1' positionY='1'/>"
      "</Channel><KeyFrame index='1' rotation='5'/>"
      "<Animation name='a'><Node name='stray'/><Channel type='Rotation'><Node name='lost'/>"
      "<KeyFrame index='1' rotation='5'/></Channel></Animation></Node>",
      m_pParent);
  EXPECT_EQ(logCount("Channel outside an Animation is ignored"), 1u);
  EXPECT_EQ(logCount("KeyFrame outside an Animation or Channel is ignored"), 1u);
  EXPECT_EQ(logCount("Node inside an Animation is ignored"), 1u);
  EXPECT_EQ(logCount("Node inside a Channel is ignored"), 1u);
  // Ignored nodes are not created and their names are not entered either, so a lookup gives null.
  EXPECT_EQ(m_pReader->getRef("stray"), nullptr);
  EXPECT_EQ(m_pReader->getRef("lost"), nullptr);
  // The elements around and inside it are dropped, yet the animation is still built, and its
  // channel keeps the frame written after the ignored node.
  ASSERT_EQ(m_pReader->getAnimationManager()->getAnimations().size(), 1u);
  EXPECT_EQ(m_pReader->getAnimationManager()
                ->getAnimations()
                .at(0)
                ->getChannels()
                .at(0)
                ->getFrames()
                .size(),
            1u);
}

TEST_F(AnimationTest, NegativeUnitTimeGivesNoNegativeSegments) {
  // Every segment is taken as 0 s: the node stands at the last frame after one step.
  ZVKAnimation* animation = build(
      "<Animation unitTime='-0.1'><Channel type='MoveTo'><KeyFrame index='0' positionX='5' "
      "positionY='0'/><KeyFrame index='10' positionX='50' positionY='0'/></Channel>"
      "</Animation>");
  animation->playAction();
  step();
  // Taken as written, the second segment would last 10 x -0.1 = -1 s; with 0 s the node goes
  // straight through to the last position.
  EXPECT_FLOAT_EQ(m_pNode->getPositionX(), 50.f);
}

TEST_F(AnimationTest, AuxiliaryActionsRefuseCopiesAndReverses) {
  auto* manager = ZVKAnimationManager::create();
  // These actions answer clone and reverse with null, so code that copies or reverses a sequence
  // holding them must expect it.
  EXPECT_EQ(ChannelEndAction::create()->clone(), nullptr);
  EXPECT_EQ(ChannelEndAction::create()->reverse(), nullptr);
  EXPECT_EQ(CallbackAction::create(manager->getLink(), "n", "")->clone(), nullptr);
  EXPECT_EQ(ZOrderAction::create(1.f, 3)->reverse(), nullptr);
  auto* zorder = ZOrderAction::create(-1.f, 3);
  // A negative duration is raised to 0, so the action is due at once instead of having a negative
  // length.
  EXPECT_FLOAT_EQ(zorder->getDuration(), 0.f);
  // An ease needs an inner action to hold back; without one no object is made.
  EXPECT_EQ(ZVKEaseInstant::create(nullptr), nullptr);
}

}  // namespace
}  // namespace zvk
