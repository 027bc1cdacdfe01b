// The text .fnt reader and its cache.
#include "engine/label/BMFontConfiguration.h"

#include <cerrno>
#include <climits>
#include <cstdlib>  // strtol for the numbers of a .fnt line

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

using Fields = std::map<std::string, std::string>;

// Reads .fnt text line by line into glyph, kerning and line metrics, and keeps each successful
// result in a map keyed by resolved path. Loading resolves the name, looks in this map, and only
// on a miss reads and parses the file. Parsing splits each line into a tag and string fields, then
// converts the numbers the tag needs; the first bad one ends the whole parse. The finished
// configuration is shared as const, and its metrics object answers text measuring from the same
// tables.
std::map<std::string, std::shared_ptr<const BMFontConfiguration>>& cache() {
  static std::map<std::string, std::shared_ptr<const BMFontConfiguration>> configs;
  return configs;
}

// Splits one line into its tag and key=value fields; a value may be quoted ("a b").
std::string splitLine(const std::string& line, Fields& fields) {
  std::size_t i = 0;
  const std::size_t n = line.size();
  // Carriage return counts as blank, so lines ending in CR LF leave no stray character in the last
  // value.
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (i < n && isBlank(line[i])) ++i;
  std::size_t tagStart = i;
  while (i < n && !isBlank(line[i])) ++i;
  std::string tag = line.substr(tagStart, i - tagStart);
  while (i < n) {
    while (i < n && isBlank(line[i])) ++i;
    std::size_t keyStart = i;
    while (i < n && line[i] != '=' && !isBlank(line[i])) ++i;
    // A key ends at a blank as well as at '=', so a field written "id = 65" yields "id" with an
    // empty value, which readInt then refuses.
    std::string key = line.substr(keyStart, i - keyStart);
    std::string value;
    if (i < n && line[i] == '=') {
      ++i;
      if (i < n && line[i] == '"') {
        std::size_t close = line.find('"', i + 1);
        // A quote that is not closed takes the rest of the line. The index then becomes n + 1,
        // which still ends the loop.
        if (close == std::string::npos) close = n;
        value = line.substr(i + 1, close - i - 1);
        i = close + 1;
      } else {
        std::size_t valueStart = i;
        while (i < n && !isBlank(line[i])) ++i;
        value = line.substr(valueStart, i - valueStart);
      }
    }
    // A repeated key keeps its last value, and a value without a key is dropped.
    if (!key.empty()) fields[key] = value;
  }
  return tag;
}

// Reads an integer field; an absent field gives `fallback`, a malformed one fails.
bool readInt(const Fields& fields, const char* key, int fallback, int& out) {
  auto it = fields.find(key);
  if (it == fields.end()) {
    out = fallback;
    return true;
  }
  // strtol sets errno on overflow but does not clear it on success, so an older error would be
  // mistaken for one here.
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(it->second.c_str(), &end, 10);
  // The whole value must be a number: "12px" stops at 'p' and fails, and so does an empty value.
  // The int limits matter where long is wider than int.
  if (it->second.empty() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

}  // namespace

std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::parse(const std::string& text,
                                                                      std::string& error) {
  // Built with new because the constructor is private, out of reach of make_shared.
  std::shared_ptr<BMFontConfiguration> config(new BMFontConfiguration());
  std::size_t start = 0;
  int lineNumber = 0;
  // Returns a null pointer so that callers can set the error and leave parse in one statement.
  auto bad = [&](const std::string& what) {
    error = "line " + std::to_string(lineNumber) + ": " + what;
    return nullptr;
  };
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    Fields fields;
    std::string tag = splitLine(line, fields);
    if (tag == "info") {
      // A missing face inserts an empty string rather than failing.
      config->face_ = fields["face"];
      if (!readInt(fields, "size", 0, config->fontSize_)) return bad("info size does not read");
    } else if (tag == "common") {
      if (!readInt(fields, "lineHeight", 0, config->lineHeight_) ||
          !readInt(fields, "base", 0, config->base_)) {
        return bad("common lineHeight or base does not read");
      }
    } else if (tag == "page") {
      int id = 0;
      if (!readInt(fields, "id", 0, id)) return bad("page id does not read");
      // A page line without an id reads as page 0 and so names the atlas; files of other pages are
      // passed over.
      if (id == 0) config->atlasName_ = fields["file"];
    } else if (tag == "char") {
      int id = 0, x = 0, y = 0, w = 0, h = 0;
      Glyph glyph;
      // The fallback of -1 makes a char without an id fail the range test below, while the other
      // fields may be absent and read as 0.
      if (!readInt(fields, "id", -1, id) || !readInt(fields, "x", 0, x) ||
          !readInt(fields, "y", 0, y) || !readInt(fields, "width", 0, w) ||
          !readInt(fields, "height", 0, h) || !readInt(fields, "xoffset", 0, glyph.xOffset) ||
          !readInt(fields, "yoffset", 0, glyph.yOffset) ||
          !readInt(fields, "xadvance", 0, glyph.xAdvance) ||
          !readInt(fields, "page", 0, glyph.page)) {
        return bad("a char field does not read");
      }
      if (id < 0 || id > 0x10FFFF) return bad("char id " + std::to_string(id) + " is out of range");
      if (w < 0 || h < 0) return bad("char size is negative");
      // Tested before the insertion, so the map never grows beyond the limit. Below it, a repeated
      // id replaces the earlier glyph.
      if (config->glyphs_.size() >= kMaxGlyphs) return bad("too many chars");
      glyph.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                        static_cast<float>(h));
      config->glyphs_[static_cast<char32_t>(id)] = glyph;
    } else if (tag == "kerning") {
      int first = 0, second = 0, amount = 0;
      if (!readInt(fields, "first", -1, first) || !readInt(fields, "second", -1, second) ||
          !readInt(fields, "amount", 0, amount) || first < 0 || first > 0x10FFFF || second < 0 ||
          second > 0x10FFFF) {
        return bad("a kerning field does not read");
      }
      if (config->kerning_.size() >= kMaxKerningPairs) return bad("too many kerning pairs");
      // The pair is ordered: an amount for A then V says nothing about V then A.
      config->kerning_[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] = amount;
    }
    // "chars", "kernings" (counts) and unknown tags carry nothing the metrics need.
  }
  // Also catches text with no common line at all, empty text included, since the height starts at
  // 0.
  if (config->lineHeight_ <= 0) {
    error = "no positive common lineHeight";
    return nullptr;
  }
  return config;
}

std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::load(const std::string& fntFile) {
  FileUtils* files = FileUtils::getInstance();
  std::string full = files->fullPathForFilename(fntFile);
  if (full.empty()) return nullptr;
  // Keyed by the resolved path, so different names that resolve to one file share one
  // configuration.
  auto cached = cache().find(full);
  if (cached != cache().end()) return cached->second;
  std::string text;
  if (!files->getContents(full, text)) return nullptr;
  std::string error;
  std::shared_ptr<const BMFontConfiguration> config = parse(text, error);
  if (!config) {
    log("BMFontConfiguration: '%s' is damaged: %s", full.c_str(), error.c_str());
    return nullptr;
  }
  cache()[full] = config;
  return config;
}

// Configurations still held through a shared pointer live on; the next load of their file parses
// it afresh and gives a separate object.
void BMFontConfiguration::purgeCache() {
  cache().clear();
}

// The pointer leads into this configuration's own map, so the caller must keep the configuration
// alive while using it.
const BMFontConfiguration::Glyph* BMFontConfiguration::findGlyph(char32_t codePoint) const {
  auto it = glyphs_.find(codePoint);
  return it == glyphs_.end() ? nullptr : &it->second;
}

int BMFontConfiguration::getKerning(char32_t first, char32_t second) const {
  auto it = kerning_.find({first, second});
  return it == kerning_.end() ? 0 : it->second;
}

// A code point the font lacks takes no width, so measuring continues past it.
float BMFontConfiguration::Metrics::advance(char32_t codePoint, const std::string&, float) const {
  const Glyph* glyph = config_.findGlyph(codePoint);
  return glyph ? static_cast<float>(glyph->xAdvance) : 0.f;
}

float BMFontConfiguration::Metrics::kerning(char32_t previous, char32_t codePoint,
                                            const std::string&, float) const {
  return static_cast<float>(config_.getKerning(previous, codePoint));
}

float BMFontConfiguration::Metrics::lineHeight(const std::string&, float) const {
  return static_cast<float>(config_.lineHeight_);
}

}  // namespace engine
