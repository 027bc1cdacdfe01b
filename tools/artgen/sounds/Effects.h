// The short synthesized effects: clicks, the deal, the alarm, the bomb, the plane, the emoticon pop
// and the tone that stands in for a voice line when espeak-ng is missing.
#pragma once

#include <string_view>

#include "tools/artgen/sounds/Synth.h"

namespace artgen {

[[nodiscard]] Samples renderClick();     // a button's confirm: two rising blips
[[nodiscard]] Samples renderBack();      // cancel or back: two falling blips
[[nodiscard]] Samples renderCardTick();  // a card lifted or set down
[[nodiscard]] Samples renderDeal();      // cards riffled out, one flick per card
[[nodiscard]] Samples renderAlert();     // the last-cards alarm
[[nodiscard]] Samples renderBomb();      // an explosion with a low thump
[[nodiscard]] Samples renderPlane();     // a plane passing over
[[nodiscard]] Samples renderPop();       // an emoticon popping up
/// The stand-in for a spoken line: one short tone per syllable (character) of `text`, lower for
/// a male voice, with a pitch that follows the characters so lines stay apart.
[[nodiscard]] Samples renderSpeechTones(std::u32string_view text, bool female);
/// The stand-in for a sound the generator has no recipe for.
[[nodiscard]] Samples renderPlaceholder();

}  // namespace artgen
