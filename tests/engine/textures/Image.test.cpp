// Image: PNG, JPEG and GIF decoding to RGBA, the pixel limit, refusals that leave the image as it
// was, and PNG/JPEG output.
#include "engine/textures/Image.h"

#include "tests/engine/support/TestData.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

class ImageTest : public EngineTest {};

// A 1 x 1 GIF: global colour table {white, black}, one pixel of index 0. The LZW stream with a
// minimum code size of 2 is clear (4), 0, end (5) in 3-bit codes, packed low bit first:
// 100 000 101 -> bytes 0x44 0x01.
const unsigned char kWhitePixelGif[] = {
    'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,  // screen 1 x 1, 2-colour table
    0xFF, 0xFF, 0xFF, 0, 0, 0,                              // white, black
    0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,                        // image 1 x 1 at (0, 0)
    2, 2, 0x44, 0x01, 0,                                    // LZW data
    0x3B};

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

TEST_F(ImageTest, PngDecodesToRgbaTopRowFirst) {
  std::vector<uint8_t> png = bytesOf(readTestData("tiny.png"));
  Image image;
  ASSERT_TRUE(image.initWithImageData(png.data(), png.size()));
  EXPECT_EQ(image.getWidth(), 2);
  EXPECT_EQ(image.getHeight(), 2);
  EXPECT_EQ(image.getFileType(), Image::Format::Png);
  EXPECT_TRUE(image.hasAlpha());
  // tiny.png was written as: red, green / blue, white at alpha 128.
  const std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 255, 0, 255,
                                         0, 0, 255, 255, 255, 255, 255, 128};
  EXPECT_EQ(image.getData(), expected);
  EXPECT_EQ(image.getDataLen(), 16u);
}

TEST_F(ImageTest, GifDecodesItsFirstFrame) {
  Image image;
  ASSERT_TRUE(image.initWithImageData(kWhitePixelGif, sizeof kWhitePixelGif));
  EXPECT_EQ(image.getFileType(), Image::Format::Gif);
  EXPECT_EQ(image.getData(), (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST_F(ImageTest, JpegWrittenAndReadBackKeepsSizeAndRoughColour) {
  std::vector<uint8_t> grey(8 * 8 * 4, 200);
  Image source;
  ASSERT_TRUE(source.initWithRawData(grey.data(), grey.size(), 8, 8));
  ASSERT_TRUE(source.saveToFile("grey.jpg"));
  Image image;
  ASSERT_TRUE(image.initWithImageFile(writablePath() + "grey.jpg"));
  EXPECT_EQ(image.getFileType(), Image::Format::Jpeg);
  EXPECT_EQ(image.getWidth(), 8);
  EXPECT_EQ(image.getHeight(), 8);
  EXPECT_FALSE(image.hasAlpha());
  EXPECT_NEAR(image.getData()[0], 200, 4);  // lossy, a flat field stays close
  EXPECT_EQ(image.getData()[3], 255);
}

TEST_F(ImageTest, PngOutputRoundTripsExactly) {
  const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  Image source;
  ASSERT_TRUE(source.initWithRawData(pixels.data(), pixels.size(), 3, 1));
  ASSERT_TRUE(source.saveToFile("out.png", false));
  Image back;
  ASSERT_TRUE(back.initWithImageFile(writablePath() + "out.png"));
  EXPECT_EQ(back.getData(), pixels);
  // Without alpha the channel comes back opaque.
  ASSERT_TRUE(source.saveToFile("rgb.PNG", true));
  ASSERT_TRUE(back.initWithImageFile(writablePath() + "rgb.PNG"));
  EXPECT_EQ(back.getData(), (std::vector<uint8_t>{1, 2, 3, 255, 5, 6, 7, 255, 9, 10, 11, 255}));
}

TEST_F(ImageTest, FilesResolveThroughFileUtils) {
  writeResource("images/tiny.png", readTestData("tiny.png"));
  FileUtils::getInstance()->setSearchPaths({"images"});
  Image image;
  ASSERT_TRUE(image.initWithImageFile("tiny.png"));
  EXPECT_EQ(image.getFilePath(), resourceRoot() + "images/tiny.png");
}

TEST_F(ImageTest, ThePixelLimitRefusesLargerImagesBeforeDecoding) {
  std::vector<uint8_t> png = bytesOf(readTestData("tiny.png"));  // 2 x 2 = 4 pixels
  Image image;
  Image::setMaxPixelCount(3);
  EXPECT_FALSE(image.initWithImageData(png.data(), png.size()));
  EXPECT_EQ(logCount("over the limit"), 1u);
  std::vector<uint8_t> raw(16, 0);
  EXPECT_FALSE(image.initWithRawData(raw.data(), raw.size(), 2, 2));
  EXPECT_EQ(logCount("over the limit"), 2u);
  Image::setMaxPixelCount(4);
  EXPECT_TRUE(image.initWithImageData(png.data(), png.size()));
  Image::resetSettings();
  EXPECT_EQ(Image::getMaxPixelCount(), Image::kDefaultMaxPixelCount);
}

TEST_F(ImageTest, DamagedOrForeignDataIsRefusedAndTheImageStaysAsItWas) {
  std::vector<uint8_t> png = bytesOf(readTestData("tiny.png"));
  Image image;
  ASSERT_TRUE(image.initWithImageData(png.data(), png.size()));
  const std::vector<uint8_t> before = image.getData();

  std::vector<uint8_t> truncated(png.begin(), png.begin() + 40);
  std::vector<uint8_t> corruptData = png;
  corruptData[50] ^= 0xFF;  // inside the compressed IDAT stream
  std::vector<uint8_t> bmp = {'B', 'M', 0, 0, 0, 0};
  std::vector<uint8_t> gifHeaderOnly(kWhitePixelGif, kWhitePixelGif + 6);
  const std::vector<uint8_t>* cases[] = {&truncated, &corruptData, &bmp, &gifHeaderOnly};
  for (const std::vector<uint8_t>* bytes : cases) {
    clearLog();
    EXPECT_FALSE(image.initWithImageData(bytes->data(), bytes->size()));
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getData(), before);
  }
  clearLog();
  EXPECT_FALSE(image.initWithImageData(nullptr, 0));
  EXPECT_FALSE(image.initWithImageFile("missing.png"));
  EXPECT_EQ(logLines().size(), 2u);
  EXPECT_EQ(image.getData(), before);
}

TEST_F(ImageTest, RawDataAndOutputRefusals) {
  Image image;
  std::vector<uint8_t> raw(12, 0);
  EXPECT_FALSE(image.initWithRawData(raw.data(), raw.size(), 2, 2));  // 12 bytes are not 2 x 2
  EXPECT_FALSE(image.initWithRawData(raw.data(), 0, 0, 0));
  EXPECT_FALSE(image.saveToFile("empty.png"));  // nothing decoded yet
  ASSERT_TRUE(image.initWithRawData(raw.data(), raw.size(), 3, 1));
  EXPECT_FALSE(image.saveToFile("picture.bmp"));
  EXPECT_FALSE(image.saveToFile("../escape.png"));
  EXPECT_EQ(logLines().size(), 5u);
}

}  // namespace
}  // namespace engine::testing
