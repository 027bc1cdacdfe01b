// TrueType fonts by file and pixel size.
#include "engine/render/detail/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine::render::detail {
namespace {

// Opens TrueType fonts through SDL_ttf and keeps them by file and pixel size, with names that lack
// a font file's extension led to a fallback file. get asks resolve for the file, then looks for a
// font already opened, and opens one when there is no entry. If SDL_ttf failed to start, get
// returns null whatever the name.
bool namesFontFile(const std::string& name) {
  if (name.size() < 4) return false;
  std::string extension = name.substr(name.size() - 4);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".ttf" || extension == ".ttc" || extension == ".otf";
}

}  // namespace

FontLibrary::FontLibrary(std::string fallbackFile) : fallback_(std::move(fallbackFile)) {
  ready_ = TTF_Init() == 0;  // counted: each TTF_Init is matched by a TTF_Quit
  if (!ready_) log("render: SDL_ttf did not start (%s); labels are not drawn", TTF_GetError());
}

FontLibrary::~FontLibrary() {
  for (auto& [key, font] : fonts_) {
    if (font != nullptr) TTF_CloseFont(font);
  }
  if (ready_) TTF_Quit();
}

const std::string& FontLibrary::resolve(const std::string& fontName) {
  auto it = files_.find(fontName);
  if (it != files_.end()) return it->second;
  std::string file;
  if (namesFontFile(fontName)) {
    file = FileUtils::getInstance()->findFullPath(fontName);
    if (file.empty())
      log("render: font file '%s' not found; drawing with %s", fontName.c_str(), fallback_.c_str());
  }
  if (file.empty()) file = fallback_;
  // Missing files are stored as the fallback too, so the search and its log line come once per
  // name.
  return files_.emplace(fontName, std::move(file)).first->second;
}

TTF_Font* FontLibrary::get(const std::string& fontName, int pixelSize) {
  if (!ready_) return nullptr;
  // Clamped before the key is made, so sizes 600 and 900 share the entry for 512.
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  // The reference survives names added by the nested get, since unordered_map keeps its elements
  // in place.
  const std::string& file = resolve(fontName);
  auto key = std::make_pair(file, pixelSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  ++opens_;
  if (font == nullptr && file != fallback_) {
    log("render: font '%s' did not open (%s); drawing with %s", file.c_str(), TTF_GetError(),
        fallback_.c_str());
    font = get(fallback_, pixelSize);
  } else if (font == nullptr) {
    log("render: fallback font '%s' did not open (%s); install fonts-wqy-microhei", file.c_str(),
        TTF_GetError());
  }
  // Null is stored as well, so a file that fails isn't tried again at each draw.
  fonts_.emplace(std::move(key), font);
  return font;
}

}  // namespace engine::render::detail
