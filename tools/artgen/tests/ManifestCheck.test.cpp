// The manifest check: every picture, atlas, frame, font, emoticon and sound that the code
// (Classes/) and the layouts (assets/layout/) name must have its row in assets/manifest.tsv, so
// that the art generator draws it. Names are the string literals and quoted values that end in an
// asset's extension; "atlas.plist/frame" names both; a printf pattern ("loading%01d.png") must
// match at least one row. A failure lists each missing name with the file and line that uses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "tools/artgen/Manifest.h"

namespace artgen {
namespace {

namespace fs = std::filesystem;

struct Use {
  std::string name;
  std::string where;  // file:line
};

// A name that ends in an asset's extension, with a stem that is more than slashes and dots and
// nothing that cannot be in a file name.
bool isAssetName(const std::string& text) {
  static const char* const kExtensions[] = {".png", ".jpg", ".jpeg", ".plist", ".fnt",
                                            ".gif", ".mp3", ".ogg",  ".wav"};
  if (text.find_first_of(" \t\n\"'<>") != std::string::npos) return false;
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* extension : kExtensions) {
    const std::string e(extension);
    if (lower.size() <= e.size() || lower.compare(lower.size() - e.size(), e.size(), e) != 0)
      continue;
    const std::string stem = lower.substr(0, lower.size() - e.size());
    return stem.find_first_not_of("./") != std::string::npos;
  }
  return false;
}

// The string literals of C++ source, with their lines; comments are skipped.
std::vector<std::pair<std::string, int>> cppLiterals(const std::string& source) {
  std::vector<std::pair<std::string, int>> out;
  int line = 1;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '\n') {
      ++line;
    } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
      while (i < source.size() && source[i] != '\n') ++i;
      --i;
    } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
      for (i += 2; i + 1 < source.size() && !(source[i] == '*' && source[i + 1] == '/'); ++i) {
        if (source[i] == '\n') ++line;
      }
      ++i;
    } else if (c == '\'') {
      for (++i; i < source.size() && source[i] != '\''; ++i) {
        if (source[i] == '\\') ++i;
      }
    } else if (c == '"') {
      std::string literal;
      for (++i; i < source.size() && source[i] != '"' && source[i] != '\n'; ++i) {
        if (source[i] == '\\' && i + 1 < source.size()) ++i;
        literal += source[i];
      }
      out.emplace_back(literal, line);
    }
  }
  return out;
}

// Quoted values of a layout file (XML attributes), with their lines.
std::vector<std::pair<std::string, int>> quotedValues(const std::string& text) {
  std::vector<std::pair<std::string, int>> out;
  int line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') ++line;
    if (text[i] != '"') continue;
    const std::size_t end = text.find('"', i + 1);
    if (end == std::string::npos) break;
    out.emplace_back(text.substr(i + 1, end - i - 1), line);
    line += static_cast<int>(std::count(text.begin() + static_cast<long>(i),
                                        text.begin() + static_cast<long>(end), '\n'));
    i = end;
  }
  return out;
}

std::string readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<Use> namesUsed(const fs::path& root) {
  std::vector<Use> uses;
  auto collect = [&uses, &root](const fs::path& file,
                                const std::vector<std::pair<std::string, int>>& values) {
    for (const auto& [value, line] : values) {
      if (isAssetName(value))
        uses.push_back(Use{value, fs::relative(file, root).string() + ":" + std::to_string(line)});
    }
  };
  std::vector<fs::path> files;
  for (const char* folder : {"Classes", "assets/layout"}) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string extension = file.extension().string();
    if (extension == ".cpp" || extension == ".h" || extension == ".cc") {
      collect(file, cppLiterals(readFile(file)));
    } else if (file.string().find("/assets/layout/") != std::string::npos) {
      collect(file, quotedValues(readFile(file)));
    }
  }
  return uses;
}

// A printf pattern: literal pieces with %d, %02d, %i, %u (digits) and %s (anything) between
// them. Any other conversion (a time format) marks a name the code writes, not one it loads:
// nothing then.
struct Pattern {
  std::vector<std::string> pieces;  // literal text, one more than there are holes
  std::vector<bool> digitsOnly;     // per hole
};

std::optional<Pattern> patternOf(const std::string& name) {
  Pattern pattern;
  std::string piece;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '%') {
      piece += name[i];
      continue;
    }
    std::size_t j = i + 1;
    while (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j]))) ++j;
    if (j >= name.size()) return std::nullopt;
    const char kind = name[j];
    if (kind != 'd' && kind != 'i' && kind != 'u' && kind != 's') return std::nullopt;
    pattern.pieces.push_back(piece);
    pattern.digitsOnly.push_back(kind != 's');
    piece.clear();
    i = j;
  }
  pattern.pieces.push_back(piece);
  return pattern;
}

// Whether `text` from `at` matches the pattern from piece `k` on.
bool matches(const Pattern& p, const std::string& text, std::size_t at, std::size_t k) {
  const std::string& piece = p.pieces[k];
  if (text.compare(at, piece.size(), piece) != 0) return false;
  at += piece.size();
  if (k + 1 == p.pieces.size()) return at == text.size();
  // The hole takes one character or more.
  for (std::size_t end = at + 1; end <= text.size(); ++end) {
    if (p.digitsOnly[k] && !std::isdigit(static_cast<unsigned char>(text[end - 1]))) return false;
    if (matches(p, text, end, k + 1)) return true;
  }
  return false;
}

// What is missing for one use; empty when the manifest covers it.
std::string missingFor(const Manifest& manifest, const std::string& name) {
  const std::size_t mark = name.find(".plist/");
  if (mark != std::string::npos && mark > 0) {
    const std::string atlas = name.substr(0, mark + 6);
    const std::string frame = name.substr(mark + 7);
    const Asset* a = manifest.find(atlas);
    const Asset* f = manifest.find(frame);
    if (a == nullptr || a->kind != Kind::Atlas) return "atlas " + atlas;
    if (f == nullptr || f->kind != Kind::Frame || f->source != atlas)
      return "frame " + frame + " of " + atlas;
    return {};
  }
  if (name.find('%') != std::string::npos) {
    const std::optional<Pattern> pattern = patternOf(name);
    if (!pattern) return {};  // a file the code writes
    for (const Asset& asset : manifest.assets) {
      if (matches(*pattern, asset.name, 0, 0)) return {};
    }
    return "any name of the pattern " + name;
  }
  return manifest.find(name) == nullptr ? name : std::string();
}

TEST(ManifestCheckTest, TheScanFindsLiteralsPatternsAndFrameReferences) {
  const std::string source =
      "// \"commented.png\" is not used\n"
      "auto a = Sprite::createWithSpriteFrameName(\"used.png\");\n"
      "/* \"block.png\" */ play(\"a \\\"b\\\" c\", 'x', \"texture0.plist/btn_ok.png\");\n";
  const auto literals = cppLiterals(source);
  std::vector<std::string> names;
  for (const auto& [text, line] : literals) {
    if (isAssetName(text)) names.push_back(text + "@" + std::to_string(line));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"used.png@2", "texture0.plist/btn_ok.png@3"}));
  for (const char* notAName : {".png", ".plist", "a b.png", "frame", "x.png.bak"})
    EXPECT_FALSE(isAssetName(notAName)) << notAName;

  const Manifest manifest = parseManifest(std::string(kManifestHeader) +
                                              "\ntexture0.plist\tatlas\t-\t-\t-\t-\n"
                                              "btn_ok.png\tframe\t1\t1\ttexture0.plist\t-\n"
                                              "loading1.png\tframe\t1\t1\ttexture0.plist\t-\n",
                                          "m.tsv");
  ASSERT_TRUE(manifest.errors.empty());
  EXPECT_EQ(missingFor(manifest, "texture0.plist/btn_ok.png"), "");
  EXPECT_EQ(missingFor(manifest, "texture1.plist/btn_ok.png"), "atlas texture1.plist");
  EXPECT_EQ(missingFor(manifest, "texture0.plist/btn_no.png"),
            "frame btn_no.png of texture0.plist");
  EXPECT_EQ(missingFor(manifest, "loading%01d.png"), "");
  EXPECT_EQ(missingFor(manifest, "exp%d.gif"), "any name of the pattern exp%d.gif");
  EXPECT_EQ(missingFor(manifest, "ScreenShot%Y%m%d%H%M%S.jpg"), "");  // written, not loaded
  EXPECT_EQ(missingFor(manifest, "btn_ok.png"), "");
  EXPECT_EQ(missingFor(manifest, "btn_no.png"), "btn_no.png");
}

TEST(ManifestCheckTest, TheManifestHoldsEveryNameTheCodeAndLayoutsUse) {
  const fs::path root = DDZ_SOURCE_DIR;
  const Manifest manifest = loadManifest((root / "assets/manifest.tsv").string());
  for (const std::string& error : manifest.errors) ADD_FAILURE() << error;
  const std::vector<Use> uses = namesUsed(root);
  ASSERT_FALSE(uses.empty()) << "no asset names found under " << root;
  std::ostringstream missing;
  int count = 0;
  for (const Use& use : uses) {
    const std::string lack = missingFor(manifest, use.name);
    if (lack.empty()) continue;
    ++count;
    missing << "  " << lack << "   (named at " << use.where << ")\n";
  }
  EXPECT_EQ(count, 0) << "assets/manifest.tsv lacks these names; add a row for each:\n"
                      << missing.str();
}

}  // namespace
}  // namespace artgen
