// The page of one inbox message.
#include "lobby/MessageViewLayer.h"

#include "core/DataManager.h"
#include "core/GameConfig.h"
#include "core/VisibleRect.h"
#include "engine/label/Label.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "lobby/LobbyFrame.h"
#include "zvk/ZVKDirector.h"

namespace {

// Shows one message as a full page above the inbox. The caller creates the page, gives it a
// message and then adds it as a child; onEnter builds the whole view from the stored copy, or a
// fallback text if there is none. Entering again rebuilds the view, while the touch blocking is
// set up once. The back button ends the page by removing it from its parent.
constexpr uint8_t kStripeOpacity = 20;

}  // namespace

MessageViewLayer* MessageViewLayer::create(int) {
  auto* page = new MessageViewLayer();
  // A page whose init fails is deleted directly, as it is not yet in the autorelease pool. A
  // successful one is autoreleased, so the caller must add it to a parent to keep it.
  if (!page->init()) {
    delete page;
    return nullptr;
  }
  page->setLocalZOrder(kZOrder);
  page->setTag(kTag);
  page->autorelease();
  return page;
}

void MessageViewLayer::onEnter() {
  engine::Layer::onEnter();
  removeAllChildrenWithCleanup(true);
  // The inbox's rows lie beneath the whole page: they are not to be tapped through it.
  if (!m_bModal) zvk::ZVKDirector::endableDialogMode(this, engine::Rect::ZERO, false);
  m_bModal = true;
  engine::Sprite* background = lobbyframe::addBackground(this, 1);
  engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("youxixinxi.png");
  title->setPosition(VisibleRect::top() - engine::Vec2(0.f, 68.f));
  addChild(title, 2);
  engine::Sprite* strip = lobbyframe::addTabStrip(this, background, 3);
  const engine::Size stripSize = strip->getContentSize();
  // Positions inside the strip count down from its top edge. For a strip 600 high the stripe
  // covers y 600 to 440 and the icon 575 to 455, so the icon sits within the stripe.
  const float top = stripSize.height;

  engine::Sprite* stripe = engine::Sprite::createWithSpriteFrameName("hilitecolor.png");
  stripe->setAnchorPoint(engine::Vec2(0.f, 1.f));
  lobbyframe::scaleTo(stripe, stripSize.width, 160.f);
  stripe->setPosition(engine::Vec2(0.f, top));
  stripe->setOpacity(kStripeOpacity);
  strip->addChild(stripe, 0, 121);
  engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("chuji.png");
  icon->setAnchorPoint(engine::Vec2(0.f, 1.f));
  lobbyframe::scaleTo(icon, 120.f, 120.f);
  icon->setPosition(engine::Vec2(20.f, top - 25.f));
  strip->addChild(icon);
  // Title and send time are left out without a message. Their x of 200 clears the icon, which
  // spans x 20 to 140.
  if (m_oMessage) {
    engine::Label* heading = lobbyframe::createLabel(m_oMessage->title, 35.f);
    heading->setAnchorPoint(engine::Vec2(0.f, 1.f));
    heading->setPosition(engine::Vec2(200.f, top - 20.f));
    strip->addChild(heading, 11);
    engine::Label* sent = lobbyframe::createLabel(m_oMessage->sendtime, 35.f);
    sent->setAnchorPoint(engine::Vec2(0.f, 1.f));
    sent->setPosition(engine::Vec2(200.f, top - 100.f));
    strip->addChild(sent, 11);
  }

  const engine::Size visible = VisibleRect::getVisibleSize();
  const float inner = DataManager::getTableInner();
  // The rectangle marks the part of the picture that stretches; the corners around it keep their
  // size when the panel is enlarged.
  engine::Scale9Sprite* panel = engine::Scale9Sprite::createWithSpriteFrameName(
      "editbox_bk.png", engine::Rect(40.f, 35.f, 8.f, 4.f));
  // The inner margin is taken off on both sides: a visible width of 1280 and a margin of 40 leave
  // 1200.
  panel->setPreferredSize(engine::Size(visible.width - 2.f * inner, visible.height - 140.f));
  panel->setPosition(background->getPosition() - engine::Vec2(0.f, 35.f));
  addChild(panel, 2);

  engine::Menu* menu = lobbyframe::addMenu(this, 3);
  menu->addChild(lobbyframe::createBackButton([this](engine::Ref*) {
    lobbyframe::playCancel();
    removeFromParentAndCleanup(true);  // may free this page: nothing follows
  }));

  if (m_oMessage) {
    // The fixed width wraps the text and the height of 0 lets the label grow with it. With the top
    // left anchor below, a longer message extends downwards and its first line stays in place.
    engine::Label* content =
        engine::Label::createWithTTF(m_oMessage->content, GameConfig::g_sFontChinese, 32.f,
                                     engine::Size(visible.width - 2.f * inner, 0.f),
                                     engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    content->setColor(lobbyframe::kTextColour);
    content->setAnchorPoint(engine::Vec2(0.f, 1.f));
    content->setPosition(engine::Vec2(40.f, top - 160.f));
    addChild(content, 11);
  } else {
    engine::Label* empty = lobbyframe::createLabel(kEmptyText, 28.f);
    empty->setPosition(VisibleRect::center());
    addChild(empty, 11);
  }
}
