// The player-info popup: a player's nickname, coins, rank title, win rate and run-away rate on
// the "tab_bk.png" panel at the centre of the screen. Modal while it is up; a touch outside the
// panel closes it 0.1 s later. The table adds it at z order 940. Engine thread only.
#pragma once

#include <string>

#include "core/BaseTouchLayer.h"
#include "core/DataRecords.h"

class PlayerLayer : public BaseTouchLayer {
 public:
  static constexpr float kFontSize = 32.f;

  /// The empty popup; autoreleased.
  static PlayerLayer* create();
  /// Adds the panel and makes the popup modal (once).
  void onEnter() override;
  /// Adds the five labels of `player`.
  void doShow(const SPlayerinfo& player);

  /// The five captions of `player`, top to bottom.
  [[nodiscard]] static std::string nicknameText(const SPlayerinfo& player);
  [[nodiscard]] static std::string coinsText(const SPlayerinfo& player);
  [[nodiscard]] static std::string levelText(const SPlayerinfo& player);
  [[nodiscard]] static std::string winRateText(const SPlayerinfo& player);
  [[nodiscard]] static std::string runRateText(const SPlayerinfo& player);

 protected:
  PlayerLayer() = default;
  ~PlayerLayer() override = default;

 private:
  bool m_bBuilt = false;
};
