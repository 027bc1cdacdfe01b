// UTF-8 to code points for text measurement, and back. Any thread.
#pragma once

#include <string>

namespace engine {

/// Decodes UTF-8; each byte that does not start a valid sequence (overlong forms, surrogates and
/// values above U+10FFFF included) becomes U+FFFD, so any input gives a usable string.
[[nodiscard]] std::u32string utf8ToUtf32(const std::string& text);
/// UTF-8 of code points (values beyond U+10FFFF and surrogates become U+FFFD).
[[nodiscard]] std::string utf32ToUtf8(const std::u32string& text);

}  // namespace engine
