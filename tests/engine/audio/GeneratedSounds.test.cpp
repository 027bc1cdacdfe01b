// The sounds the build generated (the ddz_sounds target) against the manifest: a file for every
// sound row, each decodable by SDL2_mixer as a chunk and as Ogg Vorbis music, audible, and as long
// as the table needs it.
#include <gtest/gtest.h>

#include <string>

#include "SdlDecode.h"
#include "tools/artgen/sounds/SoundManifest.h"

namespace {

const std::string kManifest = DDZ_SOURCE_DIR "/assets/manifest.tsv";
const std::string kSounds = DDZ_SOUNDS_DIR;

class GeneratedSoundsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    manifest = new artgen::SoundManifest(artgen::readSoundManifest(kManifest));
  }
  static void TearDownTestSuite() {
    delete manifest;
    manifest = nullptr;
  }
  static artgen::SoundManifest* manifest;
};
artgen::SoundManifest* GeneratedSoundsTest::manifest = nullptr;

TEST_F(GeneratedSoundsTest, EverySoundOfTheManifestDecodesAndIsHeard) {
  ASSERT_TRUE(manifest->problems.empty()) << manifest->problems.front();
  ASSERT_GT(manifest->rows.size(), 100u);
  for (const artgen::SoundRow& row : manifest->rows) {
    const audio_test::Decoded d = audio_test::decode(kSounds + "/" + row.name);
    EXPECT_TRUE(d.asChunk) << row.name << ": " << d.error;
    EXPECT_TRUE(d.asOggMusic) << row.name << ": " << d.error;
    EXPECT_GE(d.seconds, 0.02) << row.name;  // the card tick, the shortest, is 0.03 s
    EXPECT_GT(d.peak, 0.3) << row.name;      // normalized near 0.8; never silent
    if (row.kind == "music") {
      EXPECT_GE(d.seconds, 3.0) << row.name;
    }
  }
}

TEST_F(GeneratedSoundsTest, TheRobbingMusicLastsUntilTheNormalMusicTakesOver) {
  // It plays once, and the table starts the normal music 31.5 s after it.
  EXPECT_GE(audio_test::decode(kSounds + "/MusicEx_Exciting.mp3").seconds, 31.5);
}

TEST_F(GeneratedSoundsTest, EachLineAndEachVoiceIsItsOwnFile) {
  const std::pair<const char*, const char*> different[] = {
      {"Man_Order.mp3", "Woman_Order.mp3"},
      {"Man_dui3.mp3", "Man_tuple3.mp3"},
      {"Man_3.mp3", "Man_dui3.mp3"},
      {"1002.mp3", "2002.mp3"},
      {"MusicEx_Normal.mp3", "MusicEx_Normal2.mp3"},
      {"SpecOk.mp3", "SpecCancelOrReturn.mp3"},
  };
  for (auto [a, b] : different) {
    const audio_test::Decoded first = audio_test::decode(kSounds + "/" + a);
    const audio_test::Decoded second = audio_test::decode(kSounds + "/" + b);
    ASSERT_TRUE(first.asChunk && second.asChunk) << a << " and " << b;
    EXPECT_NE(first.digest, second.digest) << a << " and " << b;
  }
}

}  // namespace
