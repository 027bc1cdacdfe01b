// Default metrics and greedy line breaking.
#include "engine/label/FontMetrics.h"

namespace engine {
namespace {

// Widths are sums of floats; a line that fits exactly must not break on rounding.
constexpr float kFitTolerance = 1e-3f;

std::shared_ptr<const FontMetrics>& installedMetrics() {
  static std::shared_ptr<const FontMetrics> metrics;
  return metrics;
}

float spanWidth(const std::u32string& text, std::size_t begin, std::size_t end,
                const FontMetrics& metrics, const std::string& font, float fontSize) {
  float width = 0.f;
  for (std::size_t i = begin; i < end; ++i) {
    width += metrics.advance(text[i], font, fontSize);
    if (i > begin) width += metrics.kerning(text[i - 1], text[i], font, fontSize);
  }
  return width;
}

}  // namespace

float FontMetrics::kerning(char32_t, char32_t, const std::string&, float) const {
  return 0.f;
}

float DefaultFontMetrics::advance(char32_t codePoint, const std::string&, float fontSize) const {
  return isWideCodePoint(codePoint) ? fontSize : fontSize / 2.f;
}

float DefaultFontMetrics::lineHeight(const std::string&, float fontSize) const {
  return fontSize * kDefaultLineHeightFactor;
}

void setFontMetrics(std::shared_ptr<const FontMetrics> metrics) {
  installedMetrics() = std::move(metrics);
}

const FontMetrics& getFontMetrics() {
  static const DefaultFontMetrics defaults;
  const auto& installed = installedMetrics();
  return installed ? *installed : defaults;
}

void resetFontMetrics() {
  installedMetrics().reset();
}

std::vector<TextLine> layoutText(const std::u32string& text, const FontMetrics& metrics,
                                 const std::string& font, float fontSize,
                                 const TextLayoutOptions& options) {
  std::vector<TextLine> lines;
  const std::size_t n = text.size();
  if (n == 0) return lines;
  const bool wrap = options.wrapWidth > 0.f;
  auto canBreakBetween = [&](char32_t a, char32_t b) {
    return options.breakAnywhere || (isWideCodePoint(a) && isWideCodePoint(b));
  };
  auto skipSpaces = [&](std::size_t i) {
    while (i < n && text[i] == U' ') ++i;
    return i;
  };
  auto pushLine = [&](std::size_t begin, std::size_t end) {
    lines.push_back({begin, end, spanWidth(text, begin, end, metrics, font, fontSize)});
  };
  // Ends a line at a space: the spaces before it are dropped too; returns where the next starts.
  auto breakAtSpace = [&](std::size_t begin, std::size_t space) {
    std::size_t end = space;
    while (end > begin && text[end - 1] == U' ') --end;
    pushLine(begin, end);
    return skipSpaces(space);
  };

  std::size_t begin = 0;      // first code point of the current line
  std::size_t i = 0;          // next code point to place
  float width = 0.f;          // width of [begin, i)
  std::size_t lastBreak = 0;  // 0: none; else the index where the line may end
  bool lastBreakIsSpace = false;
  while (i < n) {
    const char32_t c = text[i];
    // "\r\n" is one line break (texts written for other platforms end their lines so).
    const bool crlf = c == U'\r' && i + 1 < n && text[i + 1] == U'\n';
    if (c == U'\n' || crlf) {
      pushLine(begin, i);
      begin = i = i + (crlf ? 2 : 1);
      width = 0.f;
      lastBreak = 0;
      continue;
    }
    float advance = metrics.advance(c, font, fontSize);
    if (i > begin) advance += metrics.kerning(text[i - 1], c, font, fontSize);
    if (wrap && i > begin && width + advance > options.wrapWidth + kFitTolerance) {
      std::size_t next = 0;
      if (c == U' ') {
        next = breakAtSpace(begin, i);
      } else if (canBreakBetween(text[i - 1], c)) {
        pushLine(begin, i);
        next = i;
      } else if (lastBreak > begin) {
        if (lastBreakIsSpace) {
          next = breakAtSpace(begin, lastBreak);
        } else {
          pushLine(begin, lastBreak);
          next = lastBreak;
        }
      }
      if (next != 0) {
        begin = i = next;
        width = 0.f;
        lastBreak = 0;
        continue;
      }
      // No break opportunity on this line: it runs past the width.
    }
    if (i > begin) {
      if (c == U' ') {
        lastBreak = i, lastBreakIsSpace = true;
      } else if (canBreakBetween(text[i - 1], c)) {
        lastBreak = i, lastBreakIsSpace = false;
      }
    }
    width += advance;
    ++i;
  }
  // The text's last line, unless the text ended right after a break at spaces.
  if (begin < n || text[n - 1] == U'\n') pushLine(begin, n);
  return lines;
}

}  // namespace engine
