// The sound rows of the asset manifest (assets/manifest.tsv): UTF-8, tab-separated, the header
// "name kind width height source text", '#' lines are comments. Only rows of kind "sound" and
// "music" are read here; the other kinds belong to the picture generator.
#pragma once

#include <string>
#include <vector>

namespace artgen {

struct SoundRow {
  int line = 0;      // 1-based, for messages
  std::string name;  // a file name, no folders
  std::string kind;  // "sound" or "music"
  std::string text;  // what a voice says, or "" for "-"
};

struct SoundManifest {
  std::vector<SoundRow> rows;
  /// One line per refused row or header problem ("manifest.tsv:12: ...").
  std::vector<std::string> problems;
};

/// Reads the manifest's sound rows. A row with the wrong number of columns, a name that is empty,
/// holds a '/' or starts with '.', or a name given twice is refused with a problem line.
[[nodiscard]] SoundManifest readSoundManifest(const std::string& path);
/// The same over the file's content, `label` naming it in problem lines.
[[nodiscard]] SoundManifest parseSoundManifest(const std::string& content,
                                               const std::string& label);

}  // namespace artgen
