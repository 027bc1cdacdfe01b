// The lobby screens' shared pieces.
#include "lobby/LobbyWidgets.h"

#include <cinttypes>
#include <cstdio>

#include "core/DialogSupport.h"
#include "core/GameConfig.h"
#include "core/MainScene.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/scene/Node.h"

namespace lobby {

void playEffect(const char* file) {
  engine::SimpleAudioEngine::getInstance()->playEffect(file, false, 1.f, 0.f, 1.f);
}

engine::Label* createLabel(const std::string& text, float fontSize, const engine::Color3B& colour,
                           const engine::Size& dimensions, engine::TextHAlignment hAlignment,
                           engine::TextVAlignment vAlignment) {
  engine::Label* label = engine::Label::createWithTTF(text, GameConfig::g_sFontChinese, fontSize,
                                                      dimensions, hAlignment, vAlignment);
  label->setColor(colour);
  return label;
}

engine::MenuItemSprite* createImageItem(const std::string& normalFrame,
                                        const std::string& selectedFrame,
                                        const engine::MenuItem::Callback& callback) {
  return dialog::createButton(normalFrame, selectedFrame, callback);
}

std::string formatCoins(int64_t coins) {
  char text[24];  // "-9223372036854775808" and its terminator
  // The longest value takes 20 characters and a terminator, so 24 bytes cannot be overrun. PRId64
  // matches int64_t on every platform, where a fixed "%ld" would not.
  std::snprintf(text, sizeof text, "%" PRId64, coins);
  return text;
}

MainScene* lobbySceneAbove(const engine::Node* node, int levels) {
  const engine::Node* at = node;
  // Stops early when the chain runs out. Only the node reached is tested, so a lobby scene at
  // another height is not found: for a node inside a screen that hangs on the scene, `levels` must
  // be 2. Zero tests `node` itself.
  for (int i = 0; i < levels && at != nullptr; ++i) at = at->getParent();
  return at == nullptr ? nullptr : dynamic_cast<MainScene*>(const_cast<engine::Node*>(at));
}

float scaleTo(float wanted, float size) {
  // Returns the factor and leaves applying it to the caller: 300 wanted from a picture 150 wide
  // gives 2.
  return size > 0.f ? wanted / size : 1.f;
}

}  // namespace lobby
