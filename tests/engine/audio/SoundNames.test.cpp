// The sound names the code and the layout files play, checked against the asset manifest. The
// manifest may list more than the code plays today (screens still to come name them); every name
// played must be there. Seat voices are played as "Man_" or "Woman_" followed by the name, so a
// name counts as listed when it is, or when both its prefixed forms are. Names built with printf
// are expanded over the numbers the table plays them with.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/artgen/sounds/SoundManifest.h"

namespace {

namespace fs = std::filesystem;

/// Every quoted "….mp3" literal of a source or layout text, in order: the name ends in ".mp3"
/// right before a quote, and reaches back to the same quote with no space or escape in it.
std::vector<std::string> soundLiterals(const std::string& text) {
  static const std::string kExtension = ".mp3";
  std::vector<std::string> found;
  for (std::size_t at = text.find(kExtension); at != std::string::npos;
       at = text.find(kExtension, at + 1)) {
    const std::size_t close = at + kExtension.size();
    if (close >= text.size() || (text[close] != '"' && text[close] != '\'')) continue;
    std::size_t open = at;
    auto inName = [](char c) {
      return c != '"' && c != '\'' && c != '\\' && !std::isspace(static_cast<unsigned char>(c));
    };
    while (open > 0 && inName(text[open - 1])) --open;
    if (open == 0 || text[open - 1] != text[close] || open == at) continue;
    found.push_back(text.substr(open, close - open));
  }
  return found;
}

std::vector<int> numbers(int from, int to) {
  std::vector<int> out;
  for (int n = from; n <= to; ++n) out.push_back(n);
  return out;
}

/// The names a printf pattern stands for; nothing for a pattern with no known numbers.
std::optional<std::vector<std::string>> expand(const std::string& name) {
  const std::size_t at = name.find('%');
  if (at == std::string::npos) return std::vector<std::string>{name};
  // The numbers each pattern is played with: a card's sound number 1..15 (ace 1, two 2, jokers 14
  // and 15) and the chat phrases 1..12 as 1000..1011 and 2000..2011; pairs and three of a kind by
  // rank 1..13; four pass lines, three beat-you lines, three robbing lines, two alarms.
  static const std::map<std::string, std::vector<int>> kNumbers = [] {
    std::vector<int> single = numbers(1, 15);
    for (int n : numbers(1000, 1011)) single.push_back(n);
    for (int n : numbers(2000, 2011)) single.push_back(n);
    return std::map<std::string, std::vector<int>>{
        {"%d.mp3", single},
        {"dui%d.mp3", numbers(1, 13)},
        {"tuple%d.mp3", numbers(1, 13)},
        {"buyao%d.mp3", numbers(1, 4)},
        {"dani%d.mp3", numbers(1, 3)},
        {"Rob%d.mp3", numbers(1, 3)},
        {"baojing%d.mp3", numbers(1, 2)},
    };
  }();
  auto it = kNumbers.find(name);
  if (it == kNumbers.end()) return std::nullopt;
  std::vector<std::string> names;
  for (int n : it->second) {
    names.push_back(name.substr(0, at) + std::to_string(n) + name.substr(at + 2));
  }
  return names;
}

/// What the manifest lacks of the played names; patterns without numbers are reported too.
std::vector<std::string> missing(const std::set<std::string>& played,
                                 const std::set<std::string>& listed) {
  std::vector<std::string> lacking;
  for (const std::string& name : played) {
    auto names = expand(name);
    if (!names) {
      lacking.push_back(name + " (a pattern this check has no numbers for: add them here)");
      continue;
    }
    for (const std::string& one : *names) {
      if (!listed.count(one) && !(listed.count("Man_" + one) && listed.count("Woman_" + one))) {
        lacking.push_back(one);
      }
    }
  }
  return lacking;
}

std::string contentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The names played by the code (Classes/) and the layout files (assets/).
std::set<std::string> playedNames() {
  static const std::set<std::string> kScanned = {".h", ".cpp", ".proto", ".zvk", ".xml"};
  std::set<std::string> played;
  for (const char* folder : {"Classes", "assets"}) {
    const fs::path root = fs::path(DDZ_SOURCE_DIR) / folder;
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file() || !kScanned.count(entry.path().extension().string())) continue;
      for (const std::string& name : soundLiterals(contentOf(entry.path()))) played.insert(name);
    }
  }
  return played;
}

TEST(SoundNames, TheScannerFindsQuotedNamesAndPatterns) {
  const std::string code =
      "audio->playEffect(\"SpecOk.mp3\");\n"
      "snprintf(name, sizeof name, \"dui%d.mp3\", point);  // \"card.png\"\n"
      "<Action name='playEffect' target='done.mp3'/>\n"
      "std::string voice = prefix + \"Order.mp3\"; \"not a sound.mp3\"\n";
  EXPECT_EQ(soundLiterals(code),
            (std::vector<std::string>{"SpecOk.mp3", "dui%d.mp3", "done.mp3", "Order.mp3"}));
}

TEST(SoundNames, PatternsAndPrefixedVoicesAreCheckedNameByName) {
  const std::set<std::string> listed = {"SpecOk.mp3",    "Man_Order.mp3",   "Woman_Order.mp3",
                                        "Man_NoRob.mp3", "Man_dani1.mp3",   "Woman_dani1.mp3",
                                        "Man_dani2.mp3", "Woman_dani2.mp3", "Man_dani3.mp3"};
  EXPECT_EQ(missing({"SpecOk.mp3", "Order.mp3", "NoRob.mp3", "dani%d.mp3", "exp%02d.mp3"}, listed),
            (std::vector<std::string>{
                "NoRob.mp3",  // only the male voice is listed
                "dani3.mp3",  // dani1 and dani2 are there in both voices
                "exp%02d.mp3 (a pattern this check has no numbers for: add them here)"}));
}

TEST(SoundNames, EveryNameTheCodePlaysIsInTheManifest) {
  const artgen::SoundManifest manifest =
      artgen::readSoundManifest(DDZ_SOURCE_DIR "/assets/manifest.tsv");
  ASSERT_TRUE(manifest.problems.empty()) << manifest.problems.front();
  std::set<std::string> listed;
  for (const artgen::SoundRow& row : manifest.rows) listed.insert(row.name);
  const std::set<std::string> played = playedNames();
  EXPECT_TRUE(played.count("SpecOk.mp3")) << "the scan did not reach the code";
  const std::vector<std::string> lacking = missing(played, listed);
  EXPECT_TRUE(lacking.empty()) << "not in assets/manifest.tsv: "
                               << ::testing::PrintToString(lacking);
}

}  // namespace
