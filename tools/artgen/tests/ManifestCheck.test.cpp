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
#include <regex>
#include <sstream>

#include "tools/artgen/Manifest.h"

namespace artgen {
namespace {

namespace fs = std::filesystem;

struct Use {
  std::string name;
  std::string where;  // file:line
};

bool isAssetName(const std::string& text) {
  static const std::regex asset(R"(^[^\s"'<>]*[^\s"'<>/.][^\s"'<>]*\.(png|jpg|jpeg|plist|fnt|gif|mp3|ogg|wav)$)",
                                std::regex::icase);
  return std::regex_match(text, asset);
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
    line += static_cast<int>(std::count(text.begin() + static_cast<long>(i), text.begin() + static_cast<long>(end), '\n'));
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
  auto collect = [&uses, &root](const fs::path& file, const std::vector<std::pair<std::string, int>>& values) {
    for (const auto& [value, line] : values) {
      if (isAssetName(value)) uses.push_back(Use{value, fs::relative(file, root).string() + ":" + std::to_string(line)});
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

// A printf pattern as a regular expression: %d, %02d, %i, %u and %s stand for anything; any
// other conversion (a time format) marks a name the code writes, not one it loads.
bool patternOf(const std::string& name, std::regex& out) {
  static const std::regex conversion("%0?[0-9]*([a-zA-Z])");
  std::string pattern;
  std::size_t last = 0;
  for (auto it = std::sregex_iterator(name.begin(), name.end(), conversion); it != std::sregex_iterator(); ++it) {
    const char kind = (*it)[1].str()[0];
    if (kind != 'd' && kind != 'i' && kind != 'u' && kind != 's') return false;
    const std::string plain = name.substr(last, static_cast<std::size_t>(it->position()) - last);
    pattern += std::regex_replace(plain, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
    pattern += kind == 's' ? ".+" : "[0-9]+";
    last = static_cast<std::size_t>(it->position() + it->length());
  }
  pattern += std::regex_replace(name.substr(last), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
  out = std::regex(pattern);
  return true;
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
    if (f == nullptr || f->kind != Kind::Frame || f->source != atlas) return "frame " + frame + " of " + atlas;
    return {};
  }
  if (name.find('%') != std::string::npos) {
    std::regex pattern;
    if (!patternOf(name, pattern)) return {};  // a file the code writes
    for (const Asset& asset : manifest.assets) {
      if (std::regex_match(asset.name, pattern)) return {};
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
  for (const char* notAName : {".png", ".plist", "a b.png", "frame", "x.png.bak"}) EXPECT_FALSE(isAssetName(notAName)) << notAName;

  const Manifest manifest = parseManifest(std::string(kManifestHeader) +
                                              "\ntexture0.plist\tatlas\t-\t-\t-\t-\n"
                                              "btn_ok.png\tframe\t1\t1\ttexture0.plist\t-\n"
                                              "loading1.png\tframe\t1\t1\ttexture0.plist\t-\n",
                                          "m.tsv");
  ASSERT_TRUE(manifest.errors.empty());
  EXPECT_EQ(missingFor(manifest, "texture0.plist/btn_ok.png"), "");
  EXPECT_EQ(missingFor(manifest, "texture1.plist/btn_ok.png"), "atlas texture1.plist");
  EXPECT_EQ(missingFor(manifest, "texture0.plist/btn_no.png"), "frame btn_no.png of texture0.plist");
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
  EXPECT_EQ(count, 0) << "assets/manifest.tsv lacks these names; add a row for each:\n" << missing.str();
}

}  // namespace
}  // namespace artgen
