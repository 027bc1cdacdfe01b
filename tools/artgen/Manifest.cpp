// Reading and checking the asset manifest.
#include "tools/artgen/Manifest.h"

#include <fstream>
#include <map>
#include <sstream>

namespace artgen {
namespace {

// Reads a tab-separated manifest into a list of assets and a list of error messages. Parsing goes
// on past a bad row, so one run can report many faults; a faulty row is left out, and the caller
// has to look at the errors to know whether the list is complete. Rows are checked one by one
// first, and the link from frames to atlases is checked afterwards over the whole list. Lookups
// return pointers into the asset list, valid as long as that list is not changed.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    // Empty fields are kept, so n tabs give n + 1 fields and "a", tab, tab, "b" gives three. The
    // column count check relies on this.
    const std::size_t tab = line.find('\t', start);
    fields.push_back(
        line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// "-" gives 0; otherwise a whole number 1..kMaxSide, or nothing.
std::optional<int> readSide(const std::string& field) {
  if (field == "-") return 0;
  // At most five digits are accepted, which keeps the sum below 100000 and away from overflow.
  if (field.empty() || field.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // A written "0" is refused here, so a result of 0 means the column held "-".
  if (value < 1 || value > kMaxSide) return std::nullopt;
  return value;
}

// Fonts are missing here because they need a height alone, which the parser checks by itself.
bool needsSize(Kind kind) {
  return kind == Kind::Image || kind == Kind::Frame || kind == Kind::Gif;
}

}  // namespace

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Image:
      return "image";
    case Kind::Atlas:
      return "atlas";
    case Kind::Frame:
      return "frame";
    case Kind::Font:
      return "font";
    case Kind::Gif:
      return "gif";
    case Kind::Sound:
      return "sound";
    case Kind::Music:
      return "music";
  }
  return "?";
}

std::optional<Kind> kindFromName(const std::string& name) {
  // Compares against kindName, so the spellings live in one place. A new kind must be added to
  // this list as well as to that switch, or its rows are reported as unknown.
  for (Kind kind :
       {Kind::Image, Kind::Atlas, Kind::Frame, Kind::Font, Kind::Gif, Kind::Sound, Kind::Music}) {
    if (name == kindName(kind)) return kind;
  }
  return std::nullopt;
}

// Gives null when no asset has the name. Parsing refuses repeated names, so in a parsed manifest
// the first match is the sole one.
const Asset* Manifest::find(const std::string& name) const {
  for (const Asset& asset : assets) {
    if (asset.name == name) return &asset;
  }
  return nullptr;
}

// Keeps manifest order; an atlas with no frames gives an empty list.
std::vector<const Asset*> Manifest::framesOf(const std::string& atlas) const {
  std::vector<const Asset*> frames;
  for (const Asset& asset : assets) {
    if (asset.kind == Kind::Frame && asset.source == atlas) frames.push_back(&asset);
  }
  return frames;
}

Manifest parseManifest(const std::string& text, const std::string& fileName) {
  Manifest manifest;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  bool headerSeen = false;
  std::map<std::string, int> firstLine;  // name -> line it was first given on
  // Reads the line number at the time of the call, through the reference. Code after the reading
  // loop sets that number first to point a message at the right row.
  auto fault = [&](const std::string& message) {
    manifest.errors.push_back(fileName + ":" + std::to_string(number) + ": " + message);
  };
  while (std::getline(in, line)) {
    ++number;
    // Lines ending in CR LF would otherwise fail the header comparison and leave a stray character
    // in the last column.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!headerSeen) {
      headerSeen = true;
      // Nothing is read without the exact header, so this fault ends parsing with no assets.
      if (line != kManifestHeader) {
        fault("the first line must be the header \"name\\tkind\\twidth\\theight\\tsource\\ttext\"");
        return manifest;
      }
      continue;
    }
    // Skipped lines have been counted already, so later messages still show true line numbers.
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = splitTabs(line);
    if (fields.size() != 6) {
      fault("a row has 6 tab-separated columns; this one has " + std::to_string(fields.size()));
      continue;
    }
    Asset asset;
    asset.line = number;
    asset.name = fields[0];
    if (asset.name.empty() || asset.name == "-") {
      fault("a row needs a name");
      continue;
    }
    const std::optional<Kind> kind = kindFromName(fields[1]);
    if (!kind) {
      fault("'" + asset.name + "': unknown kind '" + fields[1] +
            "' (image, atlas, frame, font, gif, sound, music)");
      continue;
    }
    asset.kind = *kind;
    const std::optional<int> width = readSide(fields[2]);
    const std::optional<int> height = readSide(fields[3]);
    if (!width || !height) {
      fault("'" + asset.name + "': width and height are whole numbers from 1 to " +
            std::to_string(kMaxSide) + " or -");
      continue;
    }
    asset.width = *width;
    asset.height = *height;
    if (needsSize(asset.kind) && (asset.width == 0 || asset.height == 0)) {
      fault("'" + asset.name + "': a " + kindName(asset.kind) + " needs a width and a height");
      continue;
    }
    if (asset.kind == Kind::Font && asset.height == 0) {
      fault("'" + asset.name + "': a font needs its line height in the height column");
      continue;
    }
    asset.source = fields[4] == "-" ? std::string() : fields[4];
    asset.text = fields[5] == "-" ? std::string() : fields[5];
    if (asset.kind == Kind::Frame && asset.source.empty()) {
      fault("'" + asset.name + "': a frame names its atlas in the source column");
      continue;
    }
    if (asset.kind == Kind::Font && asset.text.empty()) {
      fault("'" + asset.name + "': a font lists the glyphs it must hold in the text column");
      continue;
    }
    // Reached after the row's other checks, so a rejected row does not reserve its name. A
    // repeated name leaves the map entry as it was, which is why it still holds the first line.
    auto [it, added] = firstLine.emplace(asset.name, number);
    if (!added) {
      fault("'" + asset.name + "' is given twice (first on line " + std::to_string(it->second) +
            ")");
      continue;
    }
    manifest.assets.push_back(std::move(asset));
  }
  // The loop body did not run, so the number is still 0 and is set to 1 for the message.
  if (!headerSeen) {
    number = 1;
    fault("the file is empty; it starts with the header line");
  }
  // Frames name atlases of the manifest.
  std::map<std::string, bool> atlases;
  // Atlases are gathered once all rows are in, so a frame may stand above its atlas in the
  // manifest.
  for (const Asset& asset : manifest.assets) {
    if (asset.kind == Kind::Atlas) atlases[asset.name] = true;
  }
  std::vector<Asset> kept;
  for (Asset& asset : manifest.assets) {
    if (asset.kind == Kind::Frame) {
      if (atlases.count(asset.source) == 0) {
        // Points the message at the frame's own row. Faults of this pass follow those of the
        // first, so the errors are not sorted by line.
        number = asset.line;
        fault("frame '" + asset.name + "': its source '" + asset.source +
              "' is no atlas of the manifest");
        continue;
      }
    }
    kept.push_back(std::move(asset));
  }
  manifest.assets = std::move(kept);
  return manifest;
}

// An unreadable file gives a manifest with one error and no assets. Otherwise the path serves as
// the prefix of the parser's messages.
Manifest loadManifest(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Manifest manifest;
    manifest.errors.push_back(path + ": cannot be read");
    return manifest;
  }
  std::ostringstream text;
  // An empty file leaves the text empty, and the parser then reports the missing header.
  text << file.rdbuf();
  return parseManifest(text.str(), path);
}

}  // namespace artgen
