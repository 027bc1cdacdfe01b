// The asset manifest (assets/manifest.tsv): every picture, atlas frame, font, emoticon and sound
// the screens name, with its size. The art generator draws from it and the manifest check
// compares it with the names the code and layouts use.
//
// Format: UTF-8, tab-separated, first line the header "name kind width height source text",
// then one row per asset; lines starting with '#' and blank lines are comments.
// - name: as code or layouts name it ("card_pic_1.png", "texture0.plist", "SpecOk.mp3");
// - kind: image, atlas, frame, font, gif, sound, music;
// - width, height: design points (whole numbers) or "-"; an atlas has "-"; a font's height is
//   its line height;
// - source: the atlas of a frame, else "-";
// - text: the caption a placeholder carries, a font's glyphs, or what a sound says; "-" none.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace artgen {

enum class Kind { Image, Atlas, Frame, Font, Gif, Sound, Music };

struct Asset {
  std::string name;
  Kind kind = Kind::Image;
  int width = 0;       // 0 for "-"
  int height = 0;      // 0 for "-"
  std::string source;  // "" for "-"
  std::string text;    // "" for "-"
  int line = 0;        // in the manifest file, from 1
};

struct Manifest {
  std::vector<Asset> assets;
  /// One line per fault: "manifest.tsv:12: ...". Rows with faults are left out of `assets`.
  std::vector<std::string> errors;

  /// The asset of that name, or null.
  [[nodiscard]] const Asset* find(const std::string& name) const;
  /// The frames whose source is `atlas`, in manifest order.
  [[nodiscard]] std::vector<const Asset*> framesOf(const std::string& atlas) const;
};

/// The header line the file must start with.
inline constexpr const char* kManifestHeader = "name\tkind\twidth\theight\tsource\ttext";
/// Sides larger than this many points are refused as a fault.
inline constexpr int kMaxSide = 4096;

/// Reads manifest text. Faults (a wrong header, a row without six columns, an unknown kind, a
/// size that is not a whole number from 1 to kMaxSide or "-", a size missing where the kind
/// needs one, a frame whose source is no atlas of the manifest, a name given twice) go to
/// `errors`, named by `fileName` and line.
[[nodiscard]] Manifest parseManifest(const std::string& text, const std::string& fileName);
/// Reads the file; an unreadable file is one error.
[[nodiscard]] Manifest loadManifest(const std::string& path);

[[nodiscard]] const char* kindName(Kind kind);
[[nodiscard]] std::optional<Kind> kindFromName(const std::string& name);

}  // namespace artgen
