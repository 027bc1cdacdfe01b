// artgen: the placeholder art of every picture, atlas, font and emoticon in the asset manifest,
// drawn into a folder of the build tree.
//   artgen --manifest assets/manifest.tsv --out build/assets --font /usr/share/fonts/.../x.ttc
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/artgen/Generate.h"
#include "tools/artgen/Manifest.h"

// Runs in strict stages: the flags are read, the manifest is loaded, the font is opened, and
// generateAll then draws into the folder. A manifest with errors or a font that does not open ends
// the run before anything is drawn. The exit code is 2 when an argument is absent, 1 when the
// manifest, font or generation reports an error, and 0 otherwise.
int main(int argc, char** argv) {
  std::string manifestPath;
  std::string folder;
  std::string fontFile;
  // Arguments are read in pairs, so a last flag without its value is not looked at; unless it was
  // given earlier, its path stays empty and the usage message follows.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--manifest") == 0) manifestPath = argv[i + 1];
    if (std::strcmp(argv[i], "--out") == 0) folder = argv[i + 1];
    if (std::strcmp(argv[i], "--font") == 0) fontFile = argv[i + 1];
  }
  if (manifestPath.empty() || folder.empty() || fontFile.empty()) {
    std::fprintf(stderr, "usage: artgen --manifest FILE --out FOLDER --font FONT_FILE\n");
    return 2;
  }
  const artgen::Manifest manifest = artgen::loadManifest(manifestPath);
  for (const std::string& error : manifest.errors)
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
  if (!manifest.errors.empty()) return 1;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  artgen::TextPainter text(fontFile);
  if (!text.ok() || text.font(16) == nullptr) {
    std::fprintf(stderr, "artgen: the font '%s' does not open (install fonts-wqy-microhei)\n",
                 fontFile.c_str());
    return 1;
  }
  const artgen::Report report = artgen::generateAll(manifest, text, folder);
  for (const std::string& error : report.errors)
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
  std::printf("artgen: %zu files from %zu manifest rows into %s\n", report.written.size(),
              manifest.assets.size(), folder.c_str());
  return report.errors.empty() ? 0 : 1;
}
