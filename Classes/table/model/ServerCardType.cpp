// Server card-type codes to and from EPaiType.
#include "table/model/ServerCardType.h"

#include <array>

namespace {

// kPaiTypeOfCode[code] for the codes 0..13 (row by row the table server's numbering).
constexpr std::array<EPaiType, ServerCardType::kMaxPlayCode + 1> kPaiTypeOfCode = {
    kPaiNone,            // 0 pass
    kPaiPlaneWithWings,  // 1 plane (with wings)
    kPaiFourAndPair,     // 2 four with two pairs
    kPaiFourAndOne,      // 3 four with two
    kPaiThreeFlower,     // 4 plane (bare triples)
    kPaiFlower,          // 5 straight
    kPaiBomb,            // 6 bomb
    kPaiRocket,          // 7 rocket
    kPaiThreeAndPair,    // 8 three with a pair
    kPaiThreeAndOne,     // 9 three with one
    kPaiThreeRepeated,   // 10 three of a kind
    kPaiFlowerPair,      // 11 consecutive pairs
    kPaiOnePair,         // 12 pair
    kPaiSingle,          // 13 single
};

}  // namespace

int ServerCardType::fromPaiType(int paiType) {
  // The wildcard game's bombs are bombs to the server too.
  if (paiType == kPaiSoftBomb || paiType == kPaiLaiziBomb) return kServerBomb;
  if (paiType == kPaiNone) return -1;
  for (int code = kMinPlayCode; code <= kMaxPlayCode; ++code) {
    if (kPaiTypeOfCode[code] == paiType) return code;
  }
  return -1;
}

EPaiType ServerCardType::toPaiType(int code) {
  return isPlayCode(code) ? kPaiTypeOfCode[code] : kPaiNone;
}
