// The sound generator: its table against the manifest, note names and tunes, the manifest reader's
// refusals, and what stands in when espeak-ng or a recipe is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "SdlDecode.h"
#include "tools/artgen/sounds/Music.h"
#include "tools/artgen/sounds/SoundGenerator.h"
#include "tools/artgen/sounds/SoundManifest.h"
#include "tools/artgen/sounds/SoundTable.h"
#include "tools/artgen/sounds/Speech.h"

namespace {

namespace fs = std::filesystem;
using artgen::Recipe;

// Checks the sound generator from its inputs to its files. The first tests compare the recipe
// table with the real manifest and try its lookups, note names and tunes; the reader test feeds
// small manifests from memory; the fixture tests write sounds into a temporary folder and decode
// them again to measure length, loudness and difference. Rows link the stages: a row's name finds
// the recipe, and its text is compared with the words the recipe holds.
const std::string kManifest = DDZ_SOURCE_DIR "/assets/manifest.tsv";

TEST(SoundTable, AgreesWithTheManifestRowByRow) {
  const artgen::SoundManifest manifest = artgen::readSoundManifest(kManifest);
  // The streamed message is evaluated only when the assertion fails, so front() is never called on
  // an empty list.
  ASSERT_TRUE(manifest.problems.empty()) << manifest.problems.front();
  // Collects the manifest's names so the check runs both ways: each row must find a recipe, and
  // each file of the table must appear among the rows.
  std::set<std::string> listed;
  for (const artgen::SoundRow& row : manifest.rows) {
    listed.insert(row.name);
    const auto recipe = artgen::findRecipe(row.name);
    ASSERT_TRUE(recipe.has_value()) << row.name << " has no recipe";
    // Compares two booleans, so it fails both for a music row with another recipe and for a music
    // recipe under another kind of row.
    EXPECT_EQ(row.kind == "music", recipe->kind == Recipe::Kind::Music) << row.name;
    if (recipe->kind == Recipe::Kind::Voice) {
      EXPECT_EQ(row.text, recipe->voice->text) << row.name;
    } else {
      EXPECT_EQ(row.text, "") << row.name << ": only voice lines say something";
    }
  }
  for (const std::string& file : artgen::allSoundFiles()) {
    EXPECT_TRUE(listed.count(file)) << file << " is in the table but not in the manifest";
  }
}

TEST(SoundTable, FindsVoicesByPrefixAndChatPhrasesByNumber) {
  struct Case {
    const char* file;
    const char* says;  // nullptr: not a voice line
    bool female;
  };
  const Case cases[] = {
      {"Man_dui11.mp3", "对勾", false},
      {"Woman_dui11.mp3", "对勾", true},
      {"Man_14.mp3", "小王", false},
      {"Woman_buyao2.mp3", "要不起", true},
      {"Man_baojing2.mp3", "我只剩两张牌啦", false},
      {"Man_tuple1.mp3", "三个尖", false},
      {"1000.mp3", "不要吵了不要吵了，专心玩游戏吧", false},  // phrase 1 + 999
      {"2002.mp3", "大家好，很高兴见到各位", true},           // phrase 3 + 1999, gender 1
      {"2011.mp3", "怎么又断网，网络怎么这么差", true},       // phrase 12
      {"1012.mp3", nullptr, false},                           // there is no phrase 13
      {"999.mp3", nullptr, false},
      {"Man_dui14.mp3", nullptr, false},  // jokers make no pair
      {"dui3.mp3", nullptr, false},       // a seat line is only played with its prefix
      {"Child_dui3.mp3", nullptr, false},
  };
  for (const Case& c : cases) {
    const auto recipe = artgen::findRecipe(c.file);
    // A null text means the lookup must find nothing; the case ends here, before the recipe would
    // be dereferenced.
    if (!c.says) {
      EXPECT_FALSE(recipe.has_value()) << c.file;
      continue;
    }
    ASSERT_TRUE(recipe.has_value()) << c.file;
    ASSERT_EQ(recipe->kind, Recipe::Kind::Voice) << c.file;
    EXPECT_EQ(recipe->voice->text, c.says) << c.file;
    EXPECT_EQ(recipe->female, c.female) << c.file;
  }
  EXPECT_EQ(artgen::findRecipe("Special_Bomb.mp3")->kind, Recipe::Kind::Effect);
  EXPECT_EQ(artgen::findRecipe("MusicEx_Win.mp3")->kind, Recipe::Kind::Music);
}

// Worked example: C4 is midi 60, nine semitones below A4, so 440 * 2^(-9/12) = 261.626. F#5 is
// midi 78, nine above, which gives 739.989. The table is rounded to three decimals, well within
// the tolerance of 0.01.
TEST(SoundTable, NoteNamesGiveTheirFrequencies) {
  // Equal temperament from A4 = 440 Hz: f = 440 * 2^((midi - 69) / 12).
  const std::pair<const char*, double> notes[] = {
      {"A4", 440.0},    {"A5", 880.0},    {"A2", 110.0},    {"C4", 261.626},
      {"F#5", 739.989}, {"Bb2", 116.541}, {"G#4", 415.305}, {"E6", 1318.510},
  };
  for (auto [name, hz] : notes) {
    const auto got = artgen::noteFrequency(name);
    ASSERT_TRUE(got.has_value()) << name;
    EXPECT_NEAR(*got, hz, 0.01) << name;
  }
  // In turn: a letter outside A to G, no octave, a sharp without an octave, a lower-case letter,
  // two octave digits, an unknown accidental, and nothing at all.
  for (const char* bad : {"H4", "C", "C#", "c4", "C44", "Cx4", ""}) {
    EXPECT_FALSE(artgen::noteFrequency(bad).has_value()) << bad;
  }
}

TEST(SoundTable, EveryTuneFillsItsBarsAndSoundsLikeNoOther) {
  std::set<std::string> melodies;
  for (const artgen::Tune& tune : artgen::tunes()) {
    std::string error;
    const auto beats = artgen::melodyBeats(tune.melody, &error);
    ASSERT_TRUE(beats.has_value()) << tune.file << ": " << error;
    // Four beats make a bar, so a melody for 8 bars has to add up to exactly 32.
    EXPECT_DOUBLE_EQ(*beats, tune.bars * 4.0) << tune.file;
    int roots = 0;
    // Counts names by hopping from space to space. For "C2 G2 A2" the positions are 0, 2 and 5,
    // then find returns npos, which is past the size and ends the loop with 3. Names must be
    // separated by single spaces, since a doubled one would count as another root.
    for (std::size_t at = 0; at < tune.bass.size(); at = tune.bass.find(' ', at + 1)) ++roots;
    EXPECT_EQ(roots, tune.bars) << tune.file << ": one bass root per bar";
    EXPECT_TRUE(melodies.insert(std::string(tune.melody)).second) << tune.file;
    // One play at the tune's tempo, plus the short tail a single play keeps.
    const double seconds = 60.0 / tune.beatsPerMinute * 4 * tune.bars * tune.repeats;
    // At 120 beats a minute, 8 bars played twice last 60 / 120 * 4 * 8 * 2 = 32 s. A looping tune
    // must be exactly that long, while any other gets 0.3 s more. The 1 ms tolerance leaves room
    // for rounding to whole samples.
    EXPECT_NEAR(artgen::renderTune(tune).size() / double(artgen::kSampleRate),
                tune.loop ? seconds : seconds + 0.3, 0.001)
        << tune.file;
  }
  std::string error;
  EXPECT_FALSE(artgen::melodyBeats("C4/1 X9/1", &error).has_value());
  // The error is the note that could not be read, not the whole melody; the valid C4/1 before it
  // is not mentioned.
  EXPECT_EQ(error, "X9/1");
  // A note needs a length, and the length can't be zero.
  EXPECT_FALSE(artgen::melodyBeats("C4/0", &error).has_value());
  EXPECT_FALSE(artgen::melodyBeats("C4", &error).has_value());
}

TEST(SoundManifestReader, RefusesBadRowsAndSkipsOtherKinds) {
  const std::string content =
      "name\tkind\twidth\theight\tsource\ttext\n"
      "# sounds\n"
      "btn_ok.png\tframe\t120\t60\ttexture0.plist\t确定\n"
      "SpecOk.mp3\tsound\t-\t-\t-\t-\n"
      "Man_dui3.mp3\tsound\t-\t-\t-\t对三\r\n"
      "short.mp3\tsound\t-\t-\t-\n"
      "../up.mp3\tsound\t-\t-\t-\t-\n"
      "sounds/in.mp3\tmusic\t-\t-\t-\t-\n"
      "SpecOk.mp3\tsound\t-\t-\t-\t-\n"
      "\n";
  const artgen::SoundManifest m = artgen::parseSoundManifest(content, "m.tsv");
  ASSERT_EQ(m.rows.size(), 2u);
  EXPECT_EQ(m.rows[0].name, "SpecOk.mp3");
  // A dash in the text column is read as no text.
  EXPECT_EQ(m.rows[0].text, "");
  // This row ends in a carriage return and a newline; the carriage return must not stay in the
  // text, or it would differ from the table's.
  EXPECT_EQ(m.rows[1].text, "对三");
  // Lines are counted from 1 and include the header, comments and skipped rows, so the number
  // matches what an editor shows.
  EXPECT_EQ(m.rows[1].line, 5);
  EXPECT_EQ(m.problems,
            (std::vector<std::string>{"m.tsv:6: 'short.mp3' has 5 columns, not 6",
                                      "m.tsv:7: '../up.mp3' is not a plain file name",
                                      "m.tsv:8: 'sounds/in.mp3' is not a plain file name",
                                      "m.tsv:9: 'SpecOk.mp3' is listed twice"}));

  // Without a header the reader reports that alone; the row's own lack of columns adds no second
  // problem.
  const artgen::SoundManifest headless = artgen::parseSoundManifest("SpecOk.mp3\tsound\n", "h");
  EXPECT_EQ(
      headless.problems,
      std::vector<std::string>{"h:1: the header is not \"name kind width height source text\""});
  EXPECT_EQ(artgen::parseSoundManifest("", "e").problems,
            std::vector<std::string>{"e: no header line"});
  EXPECT_EQ(artgen::readSoundManifest("/nonexistent/manifest.tsv").problems,
            std::vector<std::string>{"/nonexistent/manifest.tsv: cannot be read"});
}

// Gives each test a new folder, removed with everything in it afterwards, and a set of rows that
// covers the different outcomes: a voice line that matches the table, one that differs from it, an
// effect, a piece of music and a name without a recipe.
class SoundGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "soundgen-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the writable buffer, and the
    // string holds the real path only after the call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }

  static std::vector<artgen::SoundRow> rows() {
    return {{1, "Man_Order.mp3", "sound", "叫地主"},
            {2, "Woman_jiabei.mp3", "sound", "加倍了"},  // disagrees with the table
            {3, "Special_alert.mp3", "sound", ""},
            {4, "MusicEx_Win.mp3", "music", ""},
            {5, "Beep.mp3", "sound", ""}};
  }

  std::string folder;
};

TEST_F(SoundGeneratorTest, WithoutEspeakTonesStandInAndOneLineSaysSo) {
  artgen::GeneratorOptions options;
  // A path that can't exist gives the same result whether or not the machine has espeak-ng.
  options.espeakProgram = "/nonexistent/espeak-ng";
  const artgen::GeneratorReport report = artgen::generateSounds(rows(), folder, options);
  EXPECT_EQ(report.written, 5);
  EXPECT_EQ(report.failed, 0);
  // The whole list is compared, so order matters: the speech line comes first and appears once
  // although two rows are voice lines, then the others follow in row order.
  EXPECT_EQ(report.lines,
            (std::vector<std::string>{
                "sounds: espeak-ng (/nonexistent/espeak-ng) with a Mandarin voice not found: voice "
                "lines are tones",
                "sounds: the manifest has '加倍了' for 'Woman_jiabei.mp3', the table '加倍': the "
                "table's is said",
                "sounds: no recipe for 'Beep.mp3': a tone stands in"}));
  for (const artgen::SoundRow& row : rows()) {
    const audio_test::Decoded d = audio_test::decode(folder + "/" + row.name);
    // The files are named .mp3 but must hold Ogg Vorbis; SDL_mixer goes by the content.
    EXPECT_TRUE(d.asChunk && d.asOggMusic) << row.name << ": " << d.error;
    // A silent file would decode too, so loudness is checked separately.
    EXPECT_GT(d.peak, 0.3) << row.name;
  }
  // Three syllables of stand-in tones, 0.17 s apart.
  EXPECT_NEAR(audio_test::decode(folder + "/Man_Order.mp3").seconds, 0.48, 0.05);
  // Catches intermediate files, which would have another extension.
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().extension(), ".mp3") << entry.path() << " left behind";
  }
}

TEST_F(SoundGeneratorTest, WithEspeakTheLinesAreSpoken) {
  const artgen::Speaker speaker = artgen::Speaker::find("espeak-ng", folder + "/probe.wav");
  // The skip returns from the test, so nothing below runs without a working voice.
  if (!speaker.available()) GTEST_SKIP() << "espeak-ng with a Mandarin voice is not installed";
  EXPECT_EQ(speaker.voice(), artgen::Speaker::candidateVoices().front());
  const std::vector<artgen::SoundRow> lines = {{1, "Man_Order.mp3", "sound", "叫地主"},
                                               {2, "Woman_Order.mp3", "sound", "叫地主"}};
  const artgen::GeneratorReport report = artgen::generateSounds(lines, folder, {});
  EXPECT_TRUE(report.lines.empty()) << report.lines.front();
  const audio_test::Decoded male = audio_test::decode(folder + "/Man_Order.mp3");
  const audio_test::Decoded female = audio_test::decode(folder + "/Woman_Order.mp3");
  // Spoken, three syllables take between a third of a second and two seconds.
  EXPECT_GT(male.seconds, 0.3);
  EXPECT_LT(male.seconds, 2.0);
  // Both lines say the same words, so equal digests would mean the prefix had no effect on the
  // voice.
  EXPECT_NE(male.digest, female.digest);
}

TEST_F(SoundGeneratorTest, AFolderThatCannotBeWrittenCountsAsFailed) {
  // A regular file stands where the folder should be. Nothing can be created beneath it, even by
  // root, whom removed write permission would not stop.
  const std::string blocked = folder + "/file";
  { std::ofstream(blocked) << "x"; }
  artgen::GeneratorOptions options;
  options.espeakProgram = "/nonexistent/espeak-ng";
  const artgen::GeneratorReport report =
      artgen::generateSounds({{1, "SpecOk.mp3", "sound", ""}}, blocked, options);
  EXPECT_EQ(report.written, 0);
  EXPECT_EQ(report.failed, 1);
  EXPECT_EQ(report.lines.back(), "sounds: can't write 'SpecOk.mp3'");
}

}  // namespace
