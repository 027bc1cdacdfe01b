// Atlas property lists to sprite frames.
#include "engine/textures/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>  // strtof for the "{x,y}" texts of an atlas

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PropertyList.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace engine {
namespace {

// One frame as the atlas describes it, before it meets its texture.
struct FrameEntry {
  std::string name;
  Rect rect;
  bool rotated = false;
  Vec2 offset;
  Size originalSize;
  // Further names for the same frame, filled only by format 3; load caches one shared SpriteFrame
  // under all of them.
  std::vector<std::string> aliases;
};

// Reads `count` comma-separated numbers inside one pair of braces, e.g. "{1,2}", skipping
// blanks; `p` is advanced past the closing brace.
bool readBraced(const char*& p, float* out, int count) {
  auto skip = [&p] { while (*p == ' ' || *p == '\t') ++p; };
  skip();
  // The pointer moves on even when the character does not match, so after a false result it may be
  // past the terminator and callers must stop reading.
  if (*p++ != '{') return false;
  for (int i = 0; i < count; ++i) {
    skip();
    char* end = nullptr;
    out[i] = std::strtof(p, &end);
    // strtof leaves end at p when it finds no number. It also accepts "inf" and "nan" and turns an
    // overflow such as 1e50 into infinity, hence the finite check.
    if (end == p || !std::isfinite(out[i])) return false;
    p = end;
    skip();
    // Numbers before the last need a comma after them and the last needs the brace: for "{1,2}"
    // with count 2, i = 0 expects ',' and i = 1 expects '}'. A text with too few or too many
    // numbers therefore fails.
    if (*p++ != (i + 1 < count ? ',' : '}')) return false;
  }
  return true;
}

// Lets the parsers refuse trailing text: "{1,2} " passes, "{1,2}x" does not.
bool atEnd(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return *p == '\0';
}

// "{x,y}"
bool parsePair(const PlistValue* value, float& a, float& b) {
  if (value == nullptr) return false;
  // Held in a local because p points into its buffer for the whole parse.
  std::string text = value->toString();
  const char* p = text.c_str();
  // Read into a temporary first, so a and b keep their values when the text does not parse.
  float v[2];
  if (!readBraced(p, v, 2) || !atEnd(p)) return false;
  a = v[0];
  b = v[1];
  return true;
}

// "{{x,y},{w,h}}"
bool parseRect(const PlistValue* value, Rect& rect) {
  if (value == nullptr) return false;
  std::string text = value->toString();
  const char* p = text.c_str();
  float origin[2];
  float size[2];
  while (*p == ' ') ++p;
  // The outer brace is consumed here and each inner pair by readBraced. For "{{2,4},{30,40}}"
  // origin becomes 2,4 and size 30,40, giving Rect(2, 4, 30, 40).
  if (*p++ != '{' || !readBraced(p, origin, 2)) return false;
  while (*p == ' ') ++p;
  if (*p++ != ',' || !readBraced(p, size, 2)) return false;
  while (*p == ' ') ++p;
  if (*p++ != '}' || !atEnd(p)) return false;
  rect = Rect(origin[0], origin[1], size[0], size[1]);
  return true;
}

bool readNumber(const PlistValue& dict, const char* key, float& out) {
  const PlistValue* v = dict.find(key);
  if (v == nullptr) return false;
  // NAN as the fallback lets the finite check below turn away an unreadable value along with
  // infinities, instead of passing it off as a real 0.
  double d = v->toDouble(NAN);
  if (!std::isfinite(d)) return false;
  out = static_cast<float>(d);
  return true;
}

// Fills `entry` from one frame dictionary of the given format; false when a field is missing
// or does not read.
bool readFrame(const PlistValue& f, int format, FrameEntry& entry) {
  if (!f.isDict()) return false;
  // Format 0 stores eight separate numbers, all required, and has no rotated flag.
  if (format == 0) {
    float x, y, w, h, ox, oy, ow, oh;
    if (!readNumber(f, "x", x) || !readNumber(f, "y", y) || !readNumber(f, "width", w) ||
        !readNumber(f, "height", h) || !readNumber(f, "offsetX", ox) ||
        !readNumber(f, "offsetY", oy) || !readNumber(f, "originalWidth", ow) ||
        !readNumber(f, "originalHeight", oh)) {
      return false;
    }
    entry.rect = Rect(x, y, w, h);
    entry.offset = Vec2(ox, oy);
    // The sign of the original size is dropped, so -64 is read as 64 and passes the range check at
    // the end.
    entry.originalSize = Size(std::fabs(ow), std::fabs(oh));
  } else if (format == 1 || format == 2) {
    if (!parseRect(f.find("frame"), entry.rect) ||
        !parsePair(f.find("offset"), entry.offset.x, entry.offset.y) ||
        !parsePair(f.find("sourceSize"), entry.originalSize.width, entry.originalSize.height)) {
      return false;
    }
    // Formats 1 and 2 share their three texts; the rotated flag is read for 2 alone, and a missing
    // flag leaves it false.
    if (format == 2) {
      if (const PlistValue* rotated = f.find("rotated")) entry.rotated = rotated->toBool();
    }
  } else {  // format 3
    const PlistValue* size = f.find("spriteSize");
    if (!parseRect(f.find("textureRect"), entry.rect) ||
        !parsePair(f.find("spriteOffset"), entry.offset.x, entry.offset.y) ||
        !parsePair(f.find("spriteSourceSize"), entry.originalSize.width,
                   entry.originalSize.height)) {
      return false;
    }
    // An optional spriteSize overrides the size from textureRect while the origin stays:
    // {{2,2},{32,48}} with {30,46} gives a 30 x 46 rectangle at 2,2. When present it must parse,
    // or the frame is refused.
    if (size != nullptr && !parsePair(size, entry.rect.size.width, entry.rect.size.height)) {
      return false;
    }
    if (const PlistValue* rotated = f.find("textureRotated")) entry.rotated = rotated->toBool();
    if (const PlistValue* aliases = f.find("aliases")) {
      for (const PlistValue& alias : aliases->array()) {
        if (!alias.toString().empty()) entry.aliases.push_back(alias.toString());
      }
    }
  }
  // Sizes may be zero but not negative. Origins and offsets are not checked, since an offset from
  // the centre can have either sign.
  return entry.rect.size.width >= 0.f && entry.rect.size.height >= 0.f &&
         entry.originalSize.width >= 0.f && entry.originalSize.height >= 0.f;
}

std::string folderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  // The slash is kept so that a file name can be appended directly: "ui/main.plist" gives "ui/",
  // and "main.plist" gives an empty text.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
  std::size_t dot = path.find_last_of('.');
  std::size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a folder, so "v1.2/main" becomes "v1.2/main.png" rather
  // than "v1.png". "ui/main.plist" becomes "ui/main.png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
  return path.substr(0, dot) + ".png";
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
  static SpriteFrameCache instance;
  return &instance;
}

// Only the cache's own references go: a frame a sprite still holds stays alive.
SpriteFrameCache::SpriteFrameCache() = default;
SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

void SpriteFrameCache::reset() { getInstance()->removeSpriteFrames(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  return load(plist, nullptr, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
  return load(plist, &textureFile, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
  // Must be caught here, because load takes a null texture to mean that it should find one by file
  // name.
  if (texture == nullptr) {
    log("SpriteFrameCache: atlas '%s' refused: no texture given", plist.c_str());
    return false;
  }
  return load(plist, nullptr, texture);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
  std::string full = FileUtils::getInstance()->findFullPath(plist);
  return !full.empty() && state_.namesByAtlas.count(full) != 0;
}

// Works in two stages: everything that can fail (path, list, format, entries, texture) comes
// first, and only then are the tables changed. At most one of textureFile and texture is set by
// the callers; with neither, the name comes from the atlas.
bool SpriteFrameCache::load(const std::string& plist, const std::string* textureFile,
                            Texture2D* texture) {
  std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
  if (full.empty()) return false;
  // Keyed by resolved path, so different spellings of one file count as one atlas. A texture
  // passed with a repeated load is ignored.
  if (state_.namesByAtlas.count(full) != 0) return true;

  PlistValue root = readPropertyListFile(full);
  if (root.isNull()) return false;  // logged by the reader
  const PlistValue* frames = root.find("frames");
  if (frames == nullptr || !frames->isDict()) {
    log("SpriteFrameCache: atlas '%s' is damaged: no \"frames\" dictionary", full.c_str());
    return false;
  }
  const PlistValue* metadata = root.find("metadata");
  const PlistValue* formatValue = metadata != nullptr ? metadata->find("format") : nullptr;
  // No metadata or no format entry means format 0, while -1 as the fallback sends an unreadable
  // entry to the refusal below.
  const double formatNumber = formatValue != nullptr ? formatValue->toDouble(-1.0) : 0.0;
  // Checked as a number first: a huge or NaN value does not convert to int.
  if (!(formatNumber >= 0.0 && formatNumber < 4.0)) {
    log("SpriteFrameCache: atlas '%s' refused: format %g is not 0, 1, 2 or 3", full.c_str(),
        formatNumber);
    return false;
  }
  // The fraction is cut off, so 2.5 is read as 2. The range check guarantees 0 to 3, which lets
  // readFrame treat its last branch as format 3.
  const int format = static_cast<int>(formatNumber);

  // Collected apart from the cache, so one bad frame abandons the load without leaving earlier
  // frames behind.
  std::vector<FrameEntry> entries;
  for (const auto& [name, value] : frames->dict()) {
    FrameEntry entry;
    entry.name = name;
    if (name.empty() || !readFrame(value, format, entry)) {
      log("SpriteFrameCache: atlas '%s' is damaged: frame '%s' does not read", full.c_str(),
          name.c_str());
      return false;
    }
    entries.push_back(std::move(entry));
  }

  // Reached only after every entry has been read, so a damaged atlas does not pull its image into
  // the texture cache.
  if (texture == nullptr) {
    std::string textureName;
    if (textureFile != nullptr) {
      textureName = *textureFile;
    } else {
      const PlistValue* named = metadata ? metadata->find("textureFileName") : nullptr;
      // The listed name is relative to the atlas: "sheet.png" in "ui/main.plist" becomes
      // "ui/sheet.png". A name given by the caller is used as it stands, without the folder.
      textureName = named && !named->toString().empty() ? folderOf(full) + named->toString()
                                                        : withPngExtension(full);
    }
    texture = TextureCache::getInstance()->addImage(textureName);
    if (texture == nullptr) {
      log("SpriteFrameCache: atlas '%s' not loaded: its texture '%s' is not available",
          full.c_str(), textureName.c_str());
      return false;
    }
  }

  // Creating this entry marks the atlas as loaded, even when it has no frames, so it must stay
  // after the last early return.
  std::vector<std::string>& names = state_.namesByAtlas[full];
  for (const FrameEntry& entry : entries) {
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, entry.rect, entry.rotated,
                                                        entry.offset, entry.originalSize);
    addSpriteFrame(frame, entry.name);
    names.push_back(entry.name);
    for (const std::string& alias : entry.aliases) {
      addSpriteFrame(frame, alias);
      // Aliases are recorded too, so that removeSpriteFramesFromFile also takes them out.
      names.push_back(alias);
    }
  }
  return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (frame == nullptr || name.empty()) return;
  // The table's RefPtr takes a reference, which keeps an autoreleased frame alive. A frame already
  // under this name loses only the cache's reference.
  state_.frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
  auto it = state_.frames.find(name);
  return it == state_.frames.end() ? nullptr : it->second;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  SpriteFrame* frame = findSpriteFrame(name);
  if (frame == nullptr) log("SpriteFrameCache: no frame named '%s'", name.c_str());
  return frame;
}

// The iterator is invalid afterwards. Keeping the reference in a local delays any destruction
// until the table no longer lists the frame.
void SpriteFrameCache::removeFrame(std::map<std::string, RefPtr<SpriteFrame>>::iterator it) {
  const RefPtr<SpriteFrame> frame = std::move(it->second);  // let go after the erase
  state_.frames.erase(it);
}

// The atlas stays recorded as loaded, so loading it again does not bring this frame back until the
// atlas itself is forgotten.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  auto it = state_.frames.find(name);
  if (it != state_.frames.end()) removeFrame(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  std::string full = FileUtils::getInstance()->findFullPath(plist);
  auto atlas = state_.namesByAtlas.find(full);
  // An unresolved path is empty and also ends here, since load never records an empty path.
  if (atlas == state_.namesByAtlas.end()) return;
  for (const std::string& name : atlas->second) removeSpriteFrameByName(name);
  state_.namesByAtlas.erase(atlas);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
  for (auto it = state_.frames.begin(); it != state_.frames.end();) {
    // Taken before the removal, which invalidates it.
    auto next = std::next(it);
    if (it->second->getReferenceCount() == 1) removeFrame(it);
    it = next;
  }
  // An atlas whose frames are all gone may be loaded again.
  for (auto atlas = state_.namesByAtlas.begin(); atlas != state_.namesByAtlas.end();) {
    bool anyLeft = false;
    for (const std::string& name : atlas->second) anyLeft = anyLeft || state_.frames.count(name);
    atlas = anyLeft ? std::next(atlas) : state_.namesByAtlas.erase(atlas);
  }
}

void SpriteFrameCache::removeSpriteFrames() {
  // Emptied before the frames go, so nothing they release finds a half-cleared table.
  std::map<std::string, RefPtr<SpriteFrame>> frames;
  frames.swap(state_.frames);
  frames.clear();
  // Without this, load would still find the atlases recorded and return true without adding their
  // frames.
  state_.namesByAtlas.clear();
}

}  // namespace engine
