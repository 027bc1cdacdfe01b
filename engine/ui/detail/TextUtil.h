// Internal to engine/ui and engine/extension: what text-entry widgets share — counting and
// cutting UTF-8 text by characters, masking it for password fields, the bound on text taken from
// the platform keyboard, and picking a label's font by name. Any thread (pure functions) except
// applyFont (engine thread).
#pragma once

#include <cstddef>
#include <string>

#include "engine/label/Utf8.h"

namespace engine {
class Label;
}

namespace engine::ui::detail {

/// Text from the keyboard beyond this many bytes is refused: no field needs more, and it keeps
/// a pasted flood from reaching the client.
inline constexpr std::size_t kMaxInputBytes = 64 * 1024;

/// Characters (code points) in `text`; a byte that does not start a well-formed sequence counts
/// as one character.
[[nodiscard]] std::size_t utf8Length(const std::string& text);
/// The first `maxChars` characters of `text`, never cutting a sequence.
[[nodiscard]] std::string utf8Prefix(const std::string& text, std::size_t maxChars);
/// The first character of `text` ("" for an empty text).
[[nodiscard]] std::string utf8First(const std::string& text);
using engine::utf32ToUtf8;
/// `pattern` once per character of `text`.
[[nodiscard]] std::string maskText(const std::string& text, const std::string& pattern);

/// Makes `label` a TrueType label when `fontName` ends in ".ttf", else a system-font label.
void applyFont(Label* label, const std::string& fontName, float fontSize);

}  // namespace engine::ui::detail
