// ddz-soundgen MANIFEST FOLDER [--espeak PROGRAM]: writes every sound of the asset manifest into
// FOLDER. Exits non-zero when the manifest has refused rows or a file could not be written.
#include <cstdio>
#include <string>

#include "tools/artgen/sounds/SoundGenerator.h"

int main(int argc, char** argv) {
  artgen::GeneratorOptions options;
  std::string manifestPath, folder;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--espeak" && i + 1 < argc) {
      options.espeakProgram = argv[++i];
    } else if (manifestPath.empty()) {
      manifestPath = arg;
    } else if (folder.empty()) {
      folder = arg;
    } else {
      manifestPath.clear();
      break;
    }
  }
  if (manifestPath.empty() || folder.empty()) {
    std::fprintf(stderr, "usage: ddz-soundgen MANIFEST FOLDER [--espeak PROGRAM]\n");
    return 2;
  }
  artgen::SoundManifest manifest = artgen::readSoundManifest(manifestPath);
  for (const std::string& problem : manifest.problems)
    std::fprintf(stderr, "%s\n", problem.c_str());
  artgen::GeneratorReport report = artgen::generateSounds(manifest.rows, folder, options);
  for (const std::string& line : report.lines) std::printf("%s\n", line.c_str());
  std::printf("sounds: %d files in %s\n", report.written, folder.c_str());
  return manifest.problems.empty() && report.failed == 0 ? 0 : 1;
}
