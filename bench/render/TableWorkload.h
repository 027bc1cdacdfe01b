// A table-like scene mid-hand, built from engine nodes, that the render benchmark draws and a
// renderer test checks: felt, 20 own cards in the hand row, three rows of played cards, three
// avatars with names and coins, the top and bottom bars with three buttons, a clock running down
// and a turning effect, at the 1311 x 768 design size.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/label/Label.h"
#include "engine/nodes/ProgressActions.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace engine::workloads {

inline constexpr float kTableWidth = 1311.f;
inline constexpr float kTableHeight = 768.f;
inline constexpr int kHandCards = 20;
inline constexpr int kPlayedPerRow = 8;
inline constexpr int kPlayedRows = 3;
inline constexpr int kAvatars = 3;
inline constexpr int kTableLabels = 2 * kAvatars + 3 + 1;  // names and coins, captions, multiplier
inline constexpr float kCardWidth = 126.f;
inline constexpr float kCardHeight = 170.f;
inline constexpr float kHandY = 131.f;

/// A picture of width x height: `fill` inside a rounded rectangle of `radius`, clear outside
/// (so its edges blend as cards and buttons do).
inline Texture2D* tableTexture(const std::string& key, int width, int height, Color4B fill,
                               int radius) {
  std::vector<uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int dx = std::max({radius - x, x - (width - 1 - radius), 0});
      const int dy = std::max({radius - y, y - (height - 1 - radius), 0});
      const bool inside = radius == 0 || dx * dx + dy * dy <= radius * radius;
      const bool rim = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
      const Color4B c = rim ? Color4B{120, 120, 120, 255} : fill;
      rgba.insert(rgba.end(), {c.r, c.g, c.b, static_cast<uint8_t>(inside ? c.a : 0)});
    }
  }
  Image image;
  image.initWithRawData(rgba.data(), rgba.size(), width, height);
  return TextureCache::getInstance()->addImage(&image, key);
}

/// Handles into the built scene for the checks of the test.
struct TableScene {
  Scene* scene = nullptr;
  std::vector<Sprite*> hand;
  Sprite* effect = nullptr;
  ProgressTimer* clock = nullptr;
  std::vector<Label*> labels;
};

/// A face-up card of the given size: the blank face with its rank and suit in the top-left corner.
inline Sprite* tableCard(Texture2D* face, Texture2D* suit, Texture2D* rank, float scale) {
  Sprite* card = Sprite::createWithTexture(face);
  Sprite* suitMark = Sprite::createWithTexture(suit);
  suitMark->setPosition(25.f * scale, 98.f / kCardHeight * card->getContentSize().height);
  suitMark->setScale(scale);
  card->addChild(suitMark, 2, 201);
  Sprite* rankMark = Sprite::createWithTexture(rank);
  rankMark->setPosition(25.f * scale, 133.f / kCardHeight * card->getContentSize().height);
  rankMark->setScale(scale);
  card->addChild(rankMark, 3, 202);
  return card;
}

/// Builds the scene (for a view of the 1311 x 768 design); the caller runs it and steps a frame to
/// bring it on stage.
inline TableScene buildTableScene() {
  TableScene table;
  table.scene = Scene::create();
  Scene* scene = table.scene;

  std::vector<uint8_t> felt(static_cast<std::size_t>(kTableWidth) *
                            static_cast<std::size_t>(kTableHeight) * 4);
  for (std::size_t i = 0; i < felt.size(); i += 4) {
    const std::size_t pixel = i / 4;
    const uint8_t shade = static_cast<uint8_t>(110 + (pixel % 1311) / 40);
    felt[i] = 30;
    felt[i + 1] = shade;
    felt[i + 2] = 60;
    felt[i + 3] = 255;
  }
  Image feltImage;
  feltImage.initWithRawData(felt.data(), felt.size(), static_cast<int>(kTableWidth),
                            static_cast<int>(kTableHeight));
  Sprite* background =
      Sprite::createWithTexture(TextureCache::getInstance()->addImage(&feltImage, "felt"));
  background->setPosition(kTableWidth / 2.f, kTableHeight / 2.f);
  scene->addChild(background, 0);

  Texture2D* face = tableTexture("card", 126, 170, Color4B{250, 250, 245, 255}, 10);
  Texture2D* smallFace = tableTexture("card_s", 62, 81, Color4B{250, 250, 245, 255}, 6);
  Texture2D* suits[2] = {tableTexture("suit_red", 34, 34, Color4B{200, 30, 30, 255}, 17),
                         tableTexture("suit_black", 34, 34, Color4B{30, 30, 30, 255}, 17)};
  Texture2D* ranks[2] = {tableTexture("rank_red", 40, 44, Color4B{200, 30, 30, 255}, 6),
                         tableTexture("rank_black", 40, 44, Color4B{30, 30, 30, 255}, 6)};

  // The own hand: 20 cards in the left-aligned row, spacing (base - 126) / 19 with
  // base = trunc(1311 - 110) - 20 = 1181.
  Node* hand = Node::create();
  scene->addChild(hand, 5);
  const float spacing = (1181.f - 126.f) / 19.f;
  for (int i = 0; i < kHandCards; ++i) {
    Sprite* card = tableCard(face, suits[i % 2], ranks[i % 2], 1.f);
    card->setPosition(183.f + spacing * static_cast<float>(i), i % 7 == 3 ? kHandY + 20.f : kHandY);
    hand->addChild(card, 800 + i, 800 + i);
    table.hand.push_back(card);
  }

  // Played rows: left, right and own, small cards 28 points apart.
  const Vec2 rows[kPlayedRows] = {{kTableWidth / 2.f - 300.f, 430.f},
                                  {kTableWidth / 2.f + 180.f, 430.f},
                                  {kTableWidth / 2.f - 100.f, 280.f}};
  for (const Vec2& origin : rows) {
    Node* row = Node::create();
    row->setPosition(origin);
    scene->addChild(row, 4);
    for (int j = 0; j < kPlayedPerRow; ++j) {
      Sprite* card = tableCard(smallFace, suits[j % 2], ranks[j % 2], 0.75f);
      card->setPosition(31.f + 28.f * static_cast<float>(j), 40.5f);
      row->addChild(card, 700 + j);
    }
  }

  // Avatars with a name and a coin count each.
  Texture2D* avatar = tableTexture("avatar", 120, 120, Color4B{70, 110, 190, 255}, 12);
  const Vec2 seats[kAvatars] = {{80.f, 520.f}, {kTableWidth - 80.f, 520.f}, {80.f, 300.f}};
  const char* names[kAvatars] = {"上家玩家", "下家玩家", "自己"};
  for (int i = 0; i < kAvatars; ++i) {
    Sprite* head = Sprite::createWithTexture(avatar);
    head->setPosition(seats[i]);
    scene->addChild(head, 6);
    Label* name = Label::createWithTTF(names[i], "Microsoft Yahei", 22);
    name->setPosition(seats[i] + Vec2(0.f, -80.f));
    scene->addChild(name, 6);
    Label* coins = Label::createWithTTF(std::to_string(12000 + 1500 * i), "Microsoft Yahei", 20);
    coins->setColor(Color3B{255, 220, 80});
    coins->setPosition(seats[i] + Vec2(0.f, -106.f));
    scene->addChild(coins, 6);
    table.labels.push_back(name);
    table.labels.push_back(coins);
  }

  // The bars: nine-slice plates across the top and bottom, three buttons with captions, the
  // multiplier.
  Texture2D* plate = tableTexture("bar", 64, 64, Color4B{40, 30, 20, 200}, 12);
  for (float y : {kTableHeight - 36.f, 36.f}) {
    Scale9Sprite* bar = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(plate, Rect(0, 0, 64, 64)), Rect(16, 16, 32, 32));
    bar->setPreferredSize(Size(kTableWidth, 72.f));
    bar->setPosition(kTableWidth / 2.f, y);
    scene->addChild(bar, 7);
  }
  Texture2D* button = tableTexture("button", 200, 72, Color4B{240, 140, 30, 255}, 20);
  const char* captions[3] = {"不出", "提示", "出牌"};
  for (int i = 0; i < 3; ++i) {
    Sprite* b = Sprite::createWithTexture(button);
    b->setPosition(kTableWidth / 2.f + 240.f * static_cast<float>(i - 1), 250.f);
    scene->addChild(b, 8);
    Label* caption = Label::createWithTTF(captions[i], "Microsoft Yahei", 32);
    caption->setPosition(b->getPosition());
    scene->addChild(caption, 9);
    table.labels.push_back(caption);
  }
  Label* multiplier = Label::createWithTTF("倍数 15", "Microsoft Yahei", 24);
  multiplier->setPosition(kTableWidth - 120.f, kTableHeight - 36.f);
  scene->addChild(multiplier, 9);
  table.labels.push_back(multiplier);

  // A clock running down, and a turning, pulsing effect over the table.
  table.clock = ProgressTimer::create(
      Sprite::createWithTexture(tableTexture("clock", 90, 90, Color4B{250, 200, 60, 255}, 45)));
  table.clock->setPercentage(100.f);
  table.clock->setPosition(kTableWidth / 2.f, 560.f);
  table.clock->runAction(ProgressFromTo::create(15.f, 100.f, 0.f));
  scene->addChild(table.clock, 9);
  table.effect =
      Sprite::createWithTexture(tableTexture("effect", 200, 200, Color4B{255, 120, 40, 180}, 100));
  table.effect->setPosition(kTableWidth / 2.f, 420.f);
  table.effect->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
  table.effect->runAction(RepeatForever::create(
      Sequence::create(ScaleTo::create(0.5f, 1.2f), ScaleTo::create(0.5f, 1.f), nullptr)));
  scene->addChild(table.effect, 10);

  return table;
}

}  // namespace engine::workloads
