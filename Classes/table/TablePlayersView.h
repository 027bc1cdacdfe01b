// The players at one table layer as the table shows them: the own figure, name and ready sign;
// each opponent's avatar item (which owns that player's record), name, coins and ready sign;
// the player-info popup; the idle avatar animations once the landlord is known; and the chat the
// table server relays (a phrase's voice and speech bubble beside its sender, an emoticon on the
// table centre). Each opponent seat is built, replaced and removed on its own. Engine thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "table/TableParts.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

class TablePlayersView : public TablePlayers {
 public:
  // --- tags (children of the layer unless noted) -----------------------------------------------
  static constexpr int kTagReadyShangjia = 422;  // in the player node
  static constexpr int kTagReadyXiajia = 423;
  static constexpr int kTagAvatarPicture = 1;  // in an avatar item
  /// The speech bubbles, one per seat, so that each seat's bubble goes on its own.
  static constexpr int kTagBubbleSelf = 455;
  static constexpr int kTagBubbleShangjia = 456;
  static constexpr int kTagBubbleXiajia = 457;
  static constexpr int kTagPlayerPopup = 940;

  static constexpr int kSelfZ = 799;
  static constexpr int kLabelZ = 3;
  static constexpr int kAvatarZ = 3;
  static constexpr int kIdleMoodZ = 5;
  static constexpr int kBubbleZ = 1000;
  static constexpr int kEmoticonZ = 1000;
  static constexpr int kPopupZ = 940;

  static constexpr float kIdleTickSeconds = 1.f;
  static constexpr int kIdleEverySeconds = 4;
  static constexpr float kBubbleSeconds = 3.f;
  static constexpr float kEmoticonSeconds = 5.f;
  static constexpr float kEmoticonFadeSeconds = 1.f;
  static constexpr int kEmoticonCount = 20;

  explicit TablePlayersView(BaseGameLayer& layer);

  void createSelf() override;
  void initTime() override;
  void updateSelfBeforeStart() override;
  void updateSelfBeforeRob() override;
  void createOtherPlayer(int seat, std::unique_ptr<SPlayerinfo> info) override;
  void deleteOtherPlayer(int seat) override;
  void updateOtherPlayerBeforeRob(int seat) override;
  void onGameMessage(const protocol::RGameMessage& message) override;
  void avatarCallback(engine::Ref* sender) override;

  /// One tick of the idle animations (see initTime).
  void onUpdateSystemTimer(float);
  /// Removes the own speech bubble.
  void onRemoveMessage();

  /// The voice of phrase `index` (1-based) from a sender of `gender`: "%d.mp3" with index + 999,
  /// or index + 1999 for a female sender (gender 1).
  [[nodiscard]] static std::string phraseSound(int index, int gender);

 private:
  struct SeatTags {
    int avatar, ready, name, coinIcon, coinLabel, bubble;
  };
  [[nodiscard]] static const SeatTags& tagsOf(EPosition position);
  // The opponent position of server seat `seat`, or nothing (logged by `handler`) for the own
  // seat.
  [[nodiscard]] std::optional<EPosition> opponentPosition(const char* handler, int seat) const;
  void removeSeat(EPosition position);
  // The server seat of a chat sender, by the full user id; nothing when no seat holds it.
  [[nodiscard]] std::optional<int> senderSeat(int64_t userid) const;
  void showPhrase(int seat, int index, int gender);
  void showEmoticon(int number);
  void addIdleMood(int roll);

  BaseGameLayer& m_layer;
};
