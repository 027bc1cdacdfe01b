// The table server's codes for the pattern of a play (`cardtype` of RCardActionResult), a
// numbering of its own distinct from EPaiType, and the mapping both ways. Pure; any thread.
#pragma once

#include "rules/CardTypes.h"

/// Server card-type codes. The table shows 1 and 4 alike (a plane); this system's server sends
/// 1 for a plane with wings and 4 for a bare plane of triples.
enum EServerCardType {
  kServerPass = 0,
  kServerPlaneWithWings = 1,
  kServerFourWithTwoPairs = 2,
  kServerFourWithTwo = 3,
  kServerPlane = 4,
  kServerStraight = 5,
  kServerBomb = 6,
  kServerRocket = 7,
  kServerThreeWithPair = 8,
  kServerThreeWithOne = 9,
  kServerThree = 10,
  kServerPairChain = 11,
  kServerPair = 12,
  kServerSingle = 13,
};

class ServerCardType {
 public:
  ServerCardType() = delete;

  static constexpr int kMinPlayCode = kServerPlaneWithWings;  // codes of plays run 1..13
  static constexpr int kMaxPlayCode = kServerSingle;

  /// True for the codes of a play, 1..13 (0 is a pass; anything else is unknown).
  [[nodiscard]] static constexpr bool isPlayCode(int code) {
    return code >= kMinPlayCode && code <= kMaxPlayCode;
  }
  /// True for a bomb (6) or a rocket (7): the shown multiplier doubles.
  [[nodiscard]] static constexpr bool isBombOrRocket(int code) {
    return code == kServerBomb || code == kServerRocket;
  }

  /// The code of a classified play. Every bomb (natural, soft, four wildcards) is 6; an invalid
  /// play (kPaiNone or an unknown type) gives -1, never a pass.
  [[nodiscard]] static int fromPaiType(int paiType);
  /// The same for a classified play.
  [[nodiscard]] static int fromPaiType(const SPaiType& play) { return fromPaiType(play.type); }

  /// The EPaiType a code stands for: 6 reads as kPaiBomb, 1 as kPaiPlaneWithWings, 4 as
  /// kPaiThreeFlower; a pass or an unknown code gives kPaiNone.
  [[nodiscard]] static EPaiType toPaiType(int code);
};
