// UTF-8 counting, cutting and masking for text-entry widgets.
#include "engine/ui/detail/TextUtil.h"

#include "engine/label/Label.h"

namespace engine::ui::detail {
namespace {

// Walks UTF-8 text one character at a time, stepping by characterBytes, so counting, cutting and
// masking agree on what a character is. A malformed or cut-off sequence steps by one byte, so each
// walk reaches the end of its text whatever the bytes are. applyFont stands apart: it picks one of
// a label's two font setups by the ending of the font name.
bool isContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// Bytes of the character starting at `i`: the sequence its lead byte announces when every
// continuation byte is there, else 1.
std::size_t characterBytes(const std::string& text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 1;
  // 0xC0 and 0xC1 could only start overlong forms of ASCII, and leads above 0xF4 would pass
  // U+10FFFF, so they keep length 1.
  if (lead >= 0xC2u && lead <= 0xDFu) {
    length = 2;
  } else if (lead >= 0xE0u && lead <= 0xEFu) {
    length = 3;
  } else if (lead >= 0xF0u && lead <= 0xF4u) {
    length = 4;
  }
  // Must precede the loop, which reads text[i + k]: for the two bytes E4 BD at i = 0, 0 + 3 > 2,
  // so each counts alone.
  if (i + length > text.size()) return 1;
  for (std::size_t k = 1; k < length; ++k) {
    if (!isContinuation(static_cast<unsigned char>(text[i + k]))) return 1;
  }
  return length;
}

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::size_t utf8Length(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += characterBytes(text, i)) ++count;
  return count;
}

std::string utf8Prefix(const std::string& text, std::size_t maxChars) {
  std::size_t i = 0;
  for (std::size_t count = 0; i < text.size() && count < maxChars; ++count) {
    i += characterBytes(text, i);
  }
  return text.substr(0, i);
}

std::string utf8First(const std::string& text) { return utf8Prefix(text, 1); }

std::string maskText(const std::string& text, const std::string& pattern) {
  std::string masked;
  const std::size_t count = utf8Length(text);
  masked.reserve(count * pattern.size());
  for (std::size_t i = 0; i < count; ++i) masked += pattern;
  return masked;
}

void applyFont(Label* label, const std::string& fontName, float fontSize) {
  if (endsWith(fontName, ".ttf")) {
    TTFConfig config;
    config.fontFilePath = fontName;
    config.fontSize = fontSize;
    label->setTTFConfig(config);
  } else {
    label->setSystemFontName(fontName);
    label->setSystemFontSize(fontSize);
  }
}

}  // namespace engine::ui::detail
