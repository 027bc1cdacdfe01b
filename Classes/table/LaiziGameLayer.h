// The table layer of the wildcard game (screen 114): the classic layer's steps with the
// wildcard rules. It shows which rank is wild, gives the own wildcards their look and sorts
// them to the front of the hand, checks and hints plays with the wildcard rules, draws the
// wildcards of a play as the cards they stand for, and lets the player choose between the
// readings of an own play when the table server asks. Engine thread only.
#pragma once

#include <vector>

#include "RoomMessage.pb.h"
#include "table/NormalGameLayer.h"

namespace engine {
class Sprite;
}

class LaiziGameLayer : public NormalGameLayer {
 public:
  static constexpr int kScreenId = 114;
  /// Hand layout of sortAllCards: wildcards first, left-aligned (the bottom cards, the reveal).
  static constexpr int kSortWildcardsLeftAligned = 2;
  static constexpr int kTagTypeSelect = 458;
  static constexpr int kTypeSelectZ = 1000;
  /// The reading choice's limit; its clock shows it.
  static constexpr int kTypeSelectSeconds = 20;
  static constexpr float kTypeSelectCloseSeconds = 0.5f;

  /// Builds the layer of room `roomId` (autoreleased); null when it cannot be built.
  static LaiziGameLayer* create(int roomId);

  void sortAllCards(int mode) override;
  void onRobEndResult(const protocol::RRobEndResult& result) override;
  void tishiCallback(engine::Ref* sender) override;
  void onReconnectResult(const protocol::RReconnectResult& result) override;
  void restart() override;
  void onSelectCardType(const protocol::RCardTypeSelect& select) override;

  /// A reading tapped (the sender's tag is its index); answered once.
  void selectTypeCallback(engine::Ref* sender);
  /// The limit passed without a tap: the first reading goes.
  void selectTypeTimeout(float);
  /// Removes the choice panel when present.
  void closeTypeSelect(float);

  /// The wildcard the table server named for this hand, kNoWildcard before one is known.
  [[nodiscard]] int getLaizi() const { return m_iLaizi; }
  /// The point of the wild rank, kPointInvalid while no wildcard is known.
  [[nodiscard]] int getWildPoint() const;
  /// The readings offered last (the ones kept after the checks), until one is sent.
  [[nodiscard]] const protocol::RCardTypeSelect& getCardTypeSelect() const {
    return m_cardTypeSelect;
  }

 protected:
  LaiziGameLayer() = default;

  [[nodiscard]] int getWildcard() const override { return m_iLaizi; }
  [[nodiscard]] bool isWildcardGame() const override { return true; }
  [[nodiscard]] bool hasOverCards(const std::vector<int>& pulled) override;
  [[nodiscard]] bool isValidPlay(const std::vector<int>& pulled) const override;
  void showOwnPlay(const protocol::RCardActionResult& result) override;
  void onBottomCardsRestored(const protocol::RReconnectResult& result) override;

 private:
  // A reading as pairs: the id counted and the own card it comes from.
  struct ReadingCard {
    int counted = 0;
    int own = 0;
  };
  // Takes the wildcard a server message names (1..13; anything else is logged and changes
  // nothing): the indicator 452, the look of every own card, and the hand laid out again.
  void revealLaizi(int laizi);
  void applyLaiziLook();
  // The readings worth offering: an even, non-zero number of entries, valid counted ids, every
  // own card in the hand; at most two.
  [[nodiscard]] std::vector<std::vector<ReadingCard>> readReadings(
      const protocol::RCardTypeSelect& select) const;
  void sendReading(int index);
  void dropTypeSelect();

  int m_iLaizi = kNoWildcard;
  protocol::RCardTypeSelect m_cardTypeSelect;
  std::vector<std::vector<ReadingCard>> m_vReadings;  // m_cardTypeSelect read as pairs
  bool m_bTypeAnswered = false;                       // the shown choice was answered
  std::vector<ReadingCard> m_vSentReading;  // the reading sent, until the own result names it
};
