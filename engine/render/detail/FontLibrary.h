// Internal to engine/render: TrueType fonts opened once per (file, pixel size) through SDL_ttf,
// and the mapping from the font names labels carry to font files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine::render::detail {

class FontLibrary {
 public:
  /// Smallest and largest pixel size a font is opened at.
  static constexpr int kMinPixelSize = 1;
  static constexpr int kMaxPixelSize = 512;

  /// `fallbackFile`: the font every name that is not a readable font file maps to (a CJK font,
  /// so Chinese text draws whatever family a label names).
  explicit FontLibrary(std::string fallbackFile);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// The font `fontName` names at `pixelSize` (clamped to the limits above), or null when neither
  /// its file nor the fallback opens (one log line per file).
  TTF_Font* get(const std::string& fontName, int pixelSize);
  /// The file a name resolves to: a ".ttf", ".ttc" or ".otf" name found through FileUtils, else
  /// the fallback file. Family names ("Microsoft Yahei", "Marker Felt") take the fallback.
  const std::string& resolve(const std::string& fontName);

  [[nodiscard]] uint64_t getOpens() const { return opens_; }

 private:
  bool ready_ = false;  // TTF_Init succeeded
  std::string fallback_;
  std::unordered_map<std::string, std::string> files_;      // font name -> file
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // (file, size) -> font, null: failed
  uint64_t opens_ = 0;
};

}  // namespace engine::render::detail
