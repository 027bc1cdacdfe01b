// The activities the lobby offers and their rewards.
#pragma once

#include "devserver/lobby/LobbyHandler.h"

#include <cstdint>
#include <vector>

namespace devserver {

/// One activity of the catalogue.
struct ActivityDefinition {
  /// How often its reward may be taken.
  enum class ERepeat { kNever, kOnce, kDaily };
  /// What a task counts.
  enum class EMeasure { kNone, kHandsPlayed, kHandsWon };

  int id = 0;
  int kind = 0;  ///< the client's kind: what a tap does
  const char* title = "";
  const char* description = "";
  const char* url = "";
  int reward = 0;  ///< coins
  ERepeat repeat = ERepeat::kNever;
  EMeasure measure = EMeasure::kNone;
  int target = 0;  ///< what a task must reach
};

/// The catalogue, in the order the list shows it.
[[nodiscard]] const std::vector<ActivityDefinition>& activityCatalog();

/// `MActiveListReq` from the account itself: every activity with the account's progress; a
/// task whose target is reached and whose reward is not taken has status 1 (taken: 2).
void handleActiveList(LobbySession& session, const protocol::MMessageWrapper& envelope,
                      LobbyServices& services);

/// `MActiveGetReq` from the account itself: takes the reward of activity `activeid` once (tasks,
/// when their target is reached) or once a day, adds it to the coins and to the game record,
/// and answers `MActiveGetRep` with the coins after (held within 32 bits). Refused, with a log
/// line only (the schema has no failure answer), for an unknown activity, one without reward,
/// a task short of its target, or a reward taken already.
void handleActiveGet(LobbySession& session, const protocol::MMessageWrapper& envelope,
                     LobbyServices& services);

}  // namespace devserver
