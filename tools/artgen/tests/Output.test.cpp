// The generator's output read back the way the game reads it: atlases through the engine's
// sprite-frame cache, bitmap fonts through its .fnt reader, emoticons through the GIF decoder;
// card pictures probed for the colours a player reads them by.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Color.h"
#include "engine/label/BMFontConfiguration.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/EngineTest.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "platform/gif/GifDecoder.h"
#include "tools/artgen/Generate.h"
#include "tools/artgen/Packer.h"

namespace artgen {
namespace {

// Draws a small manifest once for the suite, then checks the files by loading them through the
// engine. SetUpTestSuite() parses the rows below, runs generateAll() into a temporary folder and
// keeps the report; SetUp() makes that folder the engine's resource root before a test body runs.
// Tests of atlas pictures first add cards.plist to the sprite-frame cache, because frame() looks
// names up there and then copies the pixels from cards.png for counting by colour. The last test
// builds its own oversized manifest and reads its errors from a separate report.
const char* const kFixture =
    "cards.plist\tatlas\t-\t-\t-\t-\n"
    "card_bk.png\tframe\t126\t170\tcards.plist\t-\n"
    "card_pic_1.png\tframe\t34\t34\tcards.plist\t-\n"
    "card_pic_2.png\tframe\t34\t34\tcards.plist\t-\n"
    "card_pic_3.png\tframe\t34\t34\tcards.plist\t-\n"
    "card_pic_4.png\tframe\t34\t34\tcards.plist\t-\n"
    "card_red_01.png\tframe\t40\t44\tcards.plist\t-\n"
    "card_black_13.png\tframe\t40\t44\tcards.plist\t-\n"
    "card_laizi_12.png\tframe\t40\t44\tcards.plist\t-\n"
    "card_53.png\tframe\t126\t170\tcards.plist\t-\n"
    "card_54.png\tframe\t126\t170\tcards.plist\t-\n"
    "othercard.png\tframe\t80\t108\tcards.plist\t-\n"
    "btn_ok.png\tframe\t230\t80\tcards.plist\t确定\n"
    "jiangli1.png\tframe\t110\t120\tcards.plist\t-\n"
    "girl.png\tframe\t70\t90\tcards.plist\t-\n"
    "m_dizhu.png\tframe\t70\t90\tcards.plist\t-\n"
    "fnongming_cry03.png\tframe\t70\t90\tcards.plist\t-\n"
    "digits.png\timage\t120\t40\t-\t0123\n"
    "empty.plist\tatlas\t-\t-\t-\t-\n"
    "avatar.png\timage\t120\t120\t-\t-\n"
    "main_bk.jpg\timage\t1311\t768\t-\t-\n"
    "num.fnt\tfont\t-\t40\t-\t0123456789+-\n"
    "words.fnt\tfont\t-\t40\t-\tC=提交 D=获取验证码 7 drop=20\n"
    "exp1.gif\tgif\t100\t100\t-\t-\n"
    "SpecOk.mp3\tsound\t-\t-\t-\t-\n";

// The fixture's art is drawn once for the suite, into a folder every test reads as its
// resources.
class ArtgenOutputTest : public engine::testing::EngineTest {
 protected:
  // Runs once, before the first test, so the drawing cost is paid a single time. Nothing is
  // asserted here: parse errors surface in SetUp() and generation errors in the first test.
  static void SetUpTestSuite() {
    // The process id keeps test processes running side by side out of each other's folder. The
    // closing slash matters, since the tests append file names directly to this string.
    folder_ = new std::string(
        (std::filesystem::temp_directory_path() / ("artgen-output-" + std::to_string(::getpid())))
            .string() +
        "/");
    std::filesystem::create_directories(*folder_);
    // The header line is joined on in front of the fixture, which holds rows alone. The manifest
    // stays allocated because later tests walk its assets.
    manifest_ =
        new Manifest(parseManifest(std::string(kManifestHeader) + "\n" + kFixture, "fixture.tsv"));
    TextPainter text(ARTGEN_FONT);
    report_ = new Report(generateAll(*manifest_, text, *folder_));
  }
  static void TearDownTestSuite() {
    // Passing an error code selects the overload that reports a failed removal instead of
    // throwing, so leftovers in the temporary folder cannot fail the suite.
    std::error_code ignored;
    std::filesystem::remove_all(*folder_, ignored);
    delete folder_;
    delete manifest_;
    delete report_;
  }
  void SetUp() override {
    EngineTest::SetUp();
    // The message after << is evaluated on failure alone, so front() is not called on an empty
    // list.
    ASSERT_TRUE(manifest_->errors.empty()) << manifest_->errors.front();
    // From here a bare name such as "cards.plist" or "num.fnt" resolves to the generated file.
    engine::FileUtils::getInstance()->setResourceRoots({*folder_});
  }
  [[nodiscard]] static const std::string& folder() { return *folder_; }

  // The RGBA pixels of a frame of the atlas page, through the engine's reading of the atlas.
  struct FramePixels {
    // Both sizes stay 0 and the pixel list stays empty when frame() finds no frame or cannot read
    // the page. Otherwise the list holds width * height pixels, row by row from the top.
    int width = 0;
    int height = 0;
    std::vector<engine::Color4B> pixels;
    [[nodiscard]] int count(const std::function<bool(const engine::Color4B&)>& test) const {
      return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), test));
    }
    // Needs at least one pixel. For a 34 by 34 picture the index is 17 * 34 + 17 = 595, the pixel
    // just right of and below the exact middle.
    [[nodiscard]] engine::Color4B centre() const {
      return pixels[(height / 2) * width + width / 2];
    }
  };
  // The atlas must already be in the sprite-frame cache. The page is decoded again on each call,
  // and its name is fixed, so this serves frames of cards.plist and no other atlas.
  FramePixels frame(const std::string& name) {
    FramePixels out;
    engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (f == nullptr) return out;
    engine::Image page;
    if (!page.initWithImageFile(folder() + "cards.png")) return out;
    // The rectangle is read as an upright area of the page; a rotated frame would need its axes
    // swapped, which is why tests assert that frames are not rotated.
    const engine::Rect& r = f->getRect();
    out.width = static_cast<int>(r.size.width);
    out.height = static_cast<int>(r.size.height);
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        // Turns a position in the frame into a byte offset in the page, at four bytes per pixel.
        // With a page 512 wide and a frame at (10, 20), pixel (1, 2) lies at ((20 + 2) * 512 + 10
        // + 1) * 4 = 45100.
        const uint8_t* p =
            &page.getData()[((static_cast<std::size_t>(r.origin.y) + y) * page.getWidth() +
                             static_cast<std::size_t>(r.origin.x) + x) *
                            4];
        out.pixels.push_back(engine::Color4B{p[0], p[1], p[2], p[3]});
      }
    }
    return out;
  }

  // Static because googletest makes a new fixture object for each test, while these results have
  // to last from SetUpTestSuite() to TearDownTestSuite().
  static std::string* folder_;
  static Manifest* manifest_;
  static Report* report_;
};

std::string* ArtgenOutputTest::folder_ = nullptr;
Manifest* ArtgenOutputTest::manifest_ = nullptr;
Report* ArtgenOutputTest::report_ = nullptr;

// The alpha floor leaves out faint, antialiased edges. The four colour tests exclude one another,
// so a pixel counts for one colour at most, and a mid grey such as (100, 100, 100) counts for
// none.
bool isRed(const engine::Color4B& c) {
  return c.a > 200 && c.r > 150 && c.g < 90 && c.b < 90;
}
bool isDark(const engine::Color4B& c) {
  return c.a > 200 && c.r < 70 && c.g < 70 && c.b < 70;
}
// Blue above 150 keeps this apart from red, which needs blue below 90; green below 100 keeps it
// apart from white.
bool isPurple(const engine::Color4B& c) {
  return c.a > 200 && c.r > 100 && c.b > 150 && c.g < 100;
}
bool isWhite(const engine::Color4B& c) {
  return c.a > 200 && c.r > 230 && c.g > 230 && c.b > 230;
}

TEST_F(ArtgenOutputTest, EveryPictureAtlasFontAndEmoticonIsWritten) {
  EXPECT_TRUE(report_->errors.empty()) << report_->errors.front();
  // An atlas without frames still has to produce both its plist and its page. A font's page is
  // named after the font with "_glyphs" added, so num.fnt goes with num_glyphs.png.
  for (const char* file : {"cards.plist", "cards.png", "empty.plist", "empty.png", "avatar.png",
                           "main_bk.jpg", "num.fnt", "num_glyphs.png", "exp1.gif"}) {
    EXPECT_TRUE(std::filesystem::exists(folder() + file)) << file;
  }
  EXPECT_FALSE(std::filesystem::exists(folder() + "SpecOk.mp3"));  // the sounds generator's
  engine::Image avatar;
  ASSERT_TRUE(avatar.initWithImageFile(folder() + "avatar.png"));
  EXPECT_EQ(avatar.getWidth(), 120);
  engine::Image background;
  ASSERT_TRUE(background.initWithImageFile(folder() + "main_bk.jpg"));
  EXPECT_EQ(background.getWidth(), 1311);
  EXPECT_EQ(background.getHeight(), 768);
}

TEST_F(ArtgenOutputTest, TheEngineReadsEveryFrameAtItsSizeWithoutOverlaps) {
  ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("cards.plist"));
  std::vector<engine::Rect> rects;
  // The expected names and sizes come from the manifest itself, so a frame row added to the
  // fixture is checked here without further changes.
  for (const Asset* asset : manifest_->framesOf("cards.plist")) {
    engine::SpriteFrame* f =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(asset->name);
    ASSERT_NE(f, nullptr) << asset->name;
    // The original size is the one the manifest asked for; the rectangle collected below is the
    // area taken on the page, which is what must not overlap.
    EXPECT_EQ(f->getOriginalSize(), engine::Size(asset->width, asset->height)) << asset->name;
    EXPECT_FALSE(f->isRotated());
    rects.push_back(f->getRect());
  }
  for (std::size_t i = 0; i < rects.size(); ++i) {
    // Starting at i + 1 visits each pair once and never compares a frame with itself; the
    // fixture's 16 frames give 120 pairs.
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      // Two rectangles are apart when one ends before the other begins on at least one axis.
      // Touching is allowed: spans 0 to 34 and 34 to 68 pass, while 0 to 34 and 33 to 67 overlap
      // unless the other axis separates them.
      const bool apart =
          rects[i].getMaxX() <= rects[j].getMinX() || rects[j].getMaxX() <= rects[i].getMinX() ||
          rects[i].getMaxY() <= rects[j].getMinY() || rects[j].getMaxY() <= rects[i].getMinY();
      EXPECT_TRUE(apart) << i << " and " << j;
    }
  }
  // A plist that lists no frames must still load as a valid atlas.
  EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("empty.plist"));
}

TEST_F(ArtgenOutputTest, CardPicturesReadAsTheirSuitRankAndColour) {
  ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("cards.plist"));
  // Suits 1 and 3 (diamonds, hearts) red, 2 and 4 (clubs, spades) black, each filling its middle.
  EXPECT_PRED1(isRed, frame("card_pic_1.png").centre());
  EXPECT_PRED1(isDark, frame("card_pic_2.png").centre());
  EXPECT_PRED1(isRed, frame("card_pic_3.png").centre());
  EXPECT_PRED1(isDark, frame("card_pic_4.png").centre());
  // Rank labels in their colour, with enough ink to read.
  const FramePixels ace = frame("card_red_01.png");
  // The label has 40 * 44 = 1760 pixels, so this asks for roughly 6 percent solid ink, enough to
  // rule out a blank or hairline glyph without tying the test to one font. The zero count next to
  // it rules out ink of the other colour.
  EXPECT_GT(ace.count(isRed), 100);
  EXPECT_EQ(ace.count(isDark), 0);
  const FramePixels king = frame("card_black_13.png");
  EXPECT_GT(king.count(isDark), 100);
  EXPECT_EQ(king.count(isRed), 0);
  EXPECT_GT(frame("card_laizi_12.png").count(isPurple), 60);
  // The blank face is white inside; the big joker carries red, the small one none.
  EXPECT_PRED1(isWhite, frame("card_bk.png").centre());
  EXPECT_GT(frame("card_54.png").count(isRed), 200);
  EXPECT_EQ(frame("card_53.png").count(isRed), 0);
  EXPECT_GT(frame("card_53.png").count(isDark), 200);
  // The button's caption is drawn in white across its middle.
  EXPECT_GT(frame("btn_ok.png").count(isWhite), 150);
}

TEST_F(ArtgenOutputTest, ACharacterMapHasOneGlyphPerCellOnAClearGround) {
  engine::Image sheet;
  ASSERT_TRUE(sheet.initWithImageFile(folder() + "digits.png"));
  ASSERT_EQ(sheet.getWidth(), 120);
  ASSERT_EQ(sheet.getHeight(), 40);
  // Reads the fourth byte of a pixel, its alpha. The row width of 120 is the sheet width asserted
  // above: (30, 1) lies at (120 + 30) * 4 + 3 = 603.
  const auto alpha = [&sheet](int x, int y) {
    return sheet
        .getData()[(static_cast<std::size_t>(y) * 120 + static_cast<std::size_t>(x)) * 4 + 3];
  };
  // Four cells of 30: ink inside each, none on the edges a label cuts the sheet along.
  for (int cell = 0; cell < 4; ++cell) {
    int ink = 0;
    for (int y = 0; y < 40; ++y) {
      // The inner columns leave out the cell's first and last: cell 1 counts ink in columns 31 to
      // 58, while its edges, 30 and 59, must be fully clear. Ink on an edge would show up beside
      // the neighbouring digit.
      for (int x = cell * 30 + 1; x < cell * 30 + 29; ++x) ink += alpha(x, y) > 128 ? 1 : 0;
      EXPECT_EQ(alpha(cell * 30, y), 0) << "cell " << cell << " row " << y;
      EXPECT_EQ(alpha(cell * 30 + 29, y), 0) << "cell " << cell << " row " << y;
    }
    EXPECT_GT(ink, 40) << "cell " << cell << " holds no glyph";
  }
}

TEST_F(ArtgenOutputTest, APictureWithoutCaptionCarriesNoText) {
  ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("cards.plist"));
  // The screens lay their own labels on it: its file name is not written across it.
  const FramePixels slot = frame("jiangli1.png");
  // frame() returns an empty picture on failure, and that has no white pixels either; checking the
  // width first gives the zero count below its meaning.
  ASSERT_EQ(slot.width, 110);
  EXPECT_EQ(slot.count(isWhite), 0);
}

TEST_F(ArtgenOutputTest, AFigureReadsTheSameMirrored) {
  ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("cards.plist"));
  // The right seat shows the figure flipped: no caption, and each pixel matches its mirror image
  // (a few edge pixels may round apart).
  for (const char* name : {"girl.png", "m_dizhu.png", "fnongming_cry03.png"}) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)->isRotated());
    const FramePixels figure = frame(name);
    ASSERT_EQ(figure.width, 70);
    ASSERT_EQ(figure.height, 90);
    // A blank picture would match its mirror image perfectly, so the inked pixels are counted too
    // and must cover more than a quarter of the figure, 1575 of 6300.
    int inked = 0;
    int unlike = 0;
    for (int y = 0; y < figure.height; ++y) {
      for (int x = 0; x < figure.width; ++x) {
        const engine::Color4B& a = figure.pixels[y * figure.width + x];
        // The partner in the same row, counted from the right edge: in a figure 70 wide, column 0
        // is compared with 69 and column 34 with 35.
        const engine::Color4B& b = figure.pixels[y * figure.width + figure.width - 1 - x];
        if (a.a > 200) ++inked;
        // One channel more than 24 steps apart is enough to make a pixel unlike its partner.
        if (std::abs(a.r - b.r) > 24 || std::abs(a.g - b.g) > 24 || std::abs(a.b - b.b) > 24 ||
            std::abs(a.a - b.a) > 24)
          ++unlike;
      }
    }
    EXPECT_GT(inked, 70 * 90 / 4);
    // Each differing pair is counted twice, once from either side, so the limit of 63 pixels
    // tolerates 31 pairs.
    EXPECT_LT(unlike, 70 * 90 / 100);
    EXPECT_EQ(figure.count(isWhite), 0);
  }
}

TEST_F(ArtgenOutputTest, TheBitmapFontHoldsItsGlyphsAtItsLineHeight) {
  std::shared_ptr<const engine::BMFontConfiguration> font =
      engine::BMFontConfiguration::load("num.fnt");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->getLineHeight(), 40);
  // The .fnt file has to name the page that was really written, the same one opened below for
  // counting ink.
  EXPECT_EQ(font->getAtlasName(), "num_glyphs.png");
  engine::Image page;
  ASSERT_TRUE(page.initWithImageFile(folder() + "num_glyphs.png"));
  for (char32_t c : std::u32string(U"0123456789+-")) {
    const engine::BMFontConfiguration::Glyph* glyph = font->findGlyph(c);
    ASSERT_NE(glyph, nullptr) << static_cast<int>(c);
    EXPECT_GT(glyph->xAdvance, 0);
    // The glyph's bottom edge must stay within the 40-point line; the two checks after it keep its
    // rectangle on the page.
    EXPECT_LE(glyph->yOffset + glyph->rect.size.height, 40.f);
    EXPECT_LE(glyph->rect.getMaxX(), page.getWidth());
    EXPECT_LE(glyph->rect.getMaxY(), page.getHeight());
    int ink = 0;
    // Counts solid pixels inside the glyph's own rectangle, so a rectangle pointing at an empty
    // part of the page fails even when the glyph was drawn elsewhere.
    for (int y = static_cast<int>(glyph->rect.getMinY()); y < glyph->rect.getMaxY(); ++y) {
      for (int x = static_cast<int>(glyph->rect.getMinX()); x < glyph->rect.getMaxX(); ++x) {
        if (page.getData()[(static_cast<std::size_t>(y) * page.getWidth() + x) * 4 + 3] > 128)
          ++ink;
      }
    }
    EXPECT_GT(ink, 20) << static_cast<int>(c);
  }
  // A character the manifest row does not list must be absent rather than mapped to some
  // substitute.
  EXPECT_EQ(font->findGlyph(U'x'), nullptr);
}

TEST_F(ArtgenOutputTest, WordGlyphsArePicturesOfTheirWordsLoweredByTheDrop) {
  std::shared_ptr<const engine::BMFontConfiguration> font =
      engine::BMFontConfiguration::load("words.fnt");
  ASSERT_NE(font, nullptr);
  // The row says "C=提交 D=获取验证码 7 drop=20": C and D each stand for a whole word picture, 7 for
  // itself.
  const engine::BMFontConfiguration::Glyph* submit = font->findGlyph(U'C');
  const engine::BMFontConfiguration::Glyph* verify = font->findGlyph(U'D');
  const engine::BMFontConfiguration::Glyph* digit = font->findGlyph(U'7');
  ASSERT_NE(submit, nullptr);
  ASSERT_NE(verify, nullptr);
  ASSERT_NE(digit, nullptr);
  // Two and five wide characters against one narrow digit; "=" and the words' own characters
  // are no glyphs, and neither is the drop.
  EXPECT_GT(submit->xAdvance, 2 * digit->xAdvance);
  // Five characters against two: at a width of w each, 5w has to exceed 4w, which leaves one
  // character's width for spacing.
  EXPECT_GT(verify->xAdvance, 2 * submit->xAdvance);
  for (char32_t c : std::u32string(U"=提交dr")) EXPECT_EQ(font->findGlyph(c), nullptr);
  // Every glyph hangs 20 points lower than a glyph centred in the 40-point line would.
  const float centred = (40.f - digit->rect.size.height) / 2.f;
  // For a digit 30 high, centring gives (40 - 30) / 2 = 5 and the drop moves it to 25. One point
  // of slack absorbs rounding.
  EXPECT_NEAR(digit->yOffset, centred + 20.f, 1.f);
  EXPECT_EQ(submit->yOffset, digit->yOffset);
}

TEST_F(ArtgenOutputTest, TheEmoticonIsAnAnimatedGif) {
  std::ifstream file(folder() + "exp1.gif", std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration. The file is opened in binary mode so that no byte is translated.
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  platform::GifAnimation animation;
  std::string error;
  ASSERT_TRUE(platform::decodeGif(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                  platform::GifLimits{}, animation, error))
      << error;
  EXPECT_EQ(animation.width, 100);
  EXPECT_EQ(animation.height, 100);
  // Stops the test on a wrong frame count, before the frames are indexed below.
  ASSERT_EQ(animation.frames.size(), static_cast<std::size_t>(kGifFrames));
  // GIF delays are stored in hundredths of a second, hence the division: 10 would be 0.1 seconds.
  EXPECT_FLOAT_EQ(animation.frames[0].delaySeconds, kGifFrameHundredths / 100.f);
  EXPECT_NE(animation.frames[0].rgba, animation.frames[2].rgba);  // it moves
  EXPECT_EQ(animation.frames[0].rgba[3], 0);                      // the corner is transparent
}

TEST_F(ArtgenOutputTest, FramesThatCannotShareOnePageAreReported) {
  std::string rows = std::string(kManifestHeader) + "\nbig.plist\tatlas\t-\t-\t-\t-\n";
  for (int i = 0; i < 5; ++i)
    rows += "f" + std::to_string(i) + ".png\tframe\t4000\t4000\tbig.plist\t-\n";
  const Manifest big = parseManifest(rows, "big.tsv");
  ASSERT_TRUE(big.errors.empty());
  // Two such squares need at least 8000 pixels along one axis, and pack() answers with no layout
  // at all instead of a partial one.
  EXPECT_FALSE(pack({{4000, 4000}, {4000, 4000}}).has_value());
  TextPainter text(ARTGEN_FONT);
  Report report;
  // The atlas row was written first, so it is assets[0]; its five frames follow it.
  generateAtlas(big, big.assets[0], text, resourceRoot(), report);
  // One error for the whole atlas, not one for each frame that found no place.
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].find("big.plist: its frames do not fit"), std::string::npos);
}

}  // namespace
}  // namespace artgen
