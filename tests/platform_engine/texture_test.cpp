#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/engine/asset.h"
#include "platform/engine/log.h"
#include "tests/platform_engine/bundle_fixture.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

using namespace platform::engine;

namespace {

std::string Le(uint32_t v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += char((v >> (8 * i)) & 0xFF);
  return s;
}
std::string Be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// A 24-bit BMP header for w x h followed by `data` (rows not checked here).
std::string Bmp(int32_t w, int32_t h, const std::string& data) {
  std::string info = Le(40, 4) + Le(uint32_t(w), 4) + Le(uint32_t(h), 4) + Le(1, 2) + Le(24, 2) + Le(0, 4) +
                     Le(uint32_t(data.size()), 4) + Le(2835, 4) + Le(2835, 4) + Le(0, 4) + Le(0, 4);
  return "BM" + Le(uint32_t(54 + data.size()), 4) + Le(0, 4) + Le(54, 4) + info + data;
}

// Only the header of a w x h RGBA PNG: enough for its size to be read.
std::string PngHeader(uint32_t w, uint32_t h) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(w) + Be32(h) + std::string("\x08\x06\0\0\0", 5) +
         Be32(0) + Be32(0) + "IEND" + Be32(0);
}

std::string Tga2x2() {
  std::string h = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
  return h + std::string(12, '\x7f');
}

const std::string& Bmp3x2() {
  // Rows of 9 bytes padded to 12.
  static const std::string b = Bmp(3, 2, std::string(24, '\x40'));
  return b;
}

// A baseline JPEG of w x h made by the encoder (its DHT segment holds four tables).
std::string Jpeg(int w, int h) {
  std::string pixels(size_t(w * h * 3), '\x80');
  std::string out;
  stbi_write_jpg_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size_t(size)); },
                         &out, w, h, 3, pixels.data(), 90);
  return out;
}

TEST(Texture, DecodesTheListedFormatsByExtension) {
  struct Case {
    const char* path;
    std::string bytes;
    int w, h;
  };
  const Case cases[] = {
      {"Assets/ResDev/img/a.png", bundle_fixture::TinyPng(), 2, 1},
      {"Assets/ResDev/img/a.PNG", bundle_fixture::TinyPng(), 2, 1},
      {"Assets/ResDev/img/a.bmp", Bmp3x2(), 3, 2},
      {"Assets/ResDev/img/a.tga", Tga2x2(), 2, 2},
  };
  for (const auto& c : cases) {
    Texture2D t(c.path, c.bytes);
    EXPECT_EQ(t.width(), c.w) << c.path;
    EXPECT_EQ(t.height(), c.h) << c.path;
    EXPECT_EQ(t.pixels().size(), size_t(c.w * c.h * 4)) << c.path;
  }
}

TEST(Texture, BytesOfAnotherFormatThanTheExtensionAreRefused) {
  struct Case {
    const char* what;
    const char* path;
    std::string bytes;
  };
  const Case cases[] = {
      // 16-bit grey map with too little data: once read past its buffer.
      {"16-bit PGM as png", "img/x.png", std::string("P5 4 4 65535\n\x01\x02", 15)},
      {"PGM as tga", "img/x.tga", std::string("P5 1 1 255\n\x01", 12)},
      {"GIF as png", "img/x.png", std::string("GIF89a\x01\0\x01\0\0\0\0;", 14)},
      {"PSD as png", "img/x.png", std::string("8BPS\0\x01", 6) + std::string(40, '\0')},
      {"PNG as jpg", "img/x.jpg", bundle_fixture::TinyPng()},
      {"PNG as tga", "img/x.tga", bundle_fixture::TinyPng()},
      {"BMP as png", "img/x.png", Bmp3x2()},
      {"PNG as bmp", "img/x.bmp", bundle_fixture::TinyPng()},
      {"PNG without an image extension", "img/x.bytes", bundle_fixture::TinyPng()},
      // A few bytes that claim a large uncompressed image.
      {"BMP shorter than its rows", "img/x.bmp", Bmp(1000, 1000, std::string(5, '\0'))},
      {"BMP with a negative width", "img/x.bmp", Bmp(-3, 2, std::string(24, '\0'))},
  };
  for (const auto& c : cases) {
    Texture2D t(c.path, c.bytes);
    EXPECT_EQ(t.width(), 0) << c.what;
    EXPECT_EQ(t.height(), 0) << c.what;
    EXPECT_TRUE(t.pixels().empty()) << c.what;
  }
}

TEST(Texture, ImagesAboveThePixelLimitAreRefusedBeforeDecoding) {
  LogCapture log;
  // 59 bytes claiming 4096 x 16269: 533 MB once decoded.
  const std::string bmp = Bmp(4096, 16269, std::string(5, '\0'));
  ASSERT_EQ(bmp.size(), 59u);
  Texture2D b("img/huge.bmp", bmp);
  EXPECT_EQ(b.width(), 0);
  Texture2D p("Assets/ResDev/img/big.png", PngHeader(4097, 4096));
  EXPECT_EQ(p.width(), 0);
  EXPECT_TRUE(p.pixels().empty());
  EXPECT_TRUE(log.Contains("Texture2D Assets/ResDev/img/big.png refused: 4097 x 4096 pixels exceed the limit of 16777216"))
      << ::testing::PrintToString(log.Texts());

  // A small JPEG whose frame header claims 5000 x 4000.
  std::string jpeg = Jpeg(5, 3);
  size_t sof = jpeg.find("\xff\xc0");
  ASSERT_NE(sof, std::string::npos);
  jpeg.replace(sof + 5, 4, std::string("\x0f\xa0\x13\x88", 4));
  Texture2D j("img/big.jpg", jpeg);
  EXPECT_EQ(j.width(), 0);
  EXPECT_TRUE(log.Contains("Texture2D img/big.jpg refused: 5000 x 4000 pixels exceed the limit of 16777216"));

  Texture2D t(0, 0);
  EXPECT_FALSE(t.LoadImage(PngHeader(5000, 5000)));
  EXPECT_TRUE(log.Contains("Texture2D image refused: 5000 x 5000 pixels exceed the limit of 16777216"));
}

TEST(Texture, JpegAndCutShortPngStillDecode) {
  Texture2D jpeg("img/a.jpg", Jpeg(5, 3));
  EXPECT_EQ(jpeg.width(), 5);
  EXPECT_EQ(jpeg.height(), 3);
  // The CRC of the last chunk is never read: a file cut there decodes.
  const std::string& png = bundle_fixture::TinyPng();
  Texture2D cut("img/a.png", png.substr(0, png.size() - 4));
  EXPECT_EQ(cut.width(), 2);
}

// Inputs found by fuzzing: each made the decoder write past a table or
// allocate gigabytes before failing.
TEST(Texture, HostileChunksAndTablesAreRefusedBeforeDecoding) {
  const std::string jpeg_dht_sum_over_256(
      "\xff\xd8\xff\xff\xff\xc4\xff\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x0c\x0c\x0c\xff\xff\xff\xef"
      "\xff\xff\xfc\xff\xff\xff\xff\x40",
      34);
  // A second DHT table in one segment, after a valid first one.
  std::string valid = Jpeg(2, 2);
  std::string second_table = valid.substr(0, 2) + std::string("\xff\xc4\x00\x26\x00", 5) + std::string(16, '\0') +
                             std::string("\x10", 1) + std::string(15, '\x10') + valid.substr(2);
  const std::string png_idat_claims_2gib = std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(4) + Be32(3) +
                                           std::string("\x08\x06\0\0\0", 5) + Be32(0) + Be32(0x7FFFFF00) + "IDAT" +
                                           std::string(40, '\x78');
  struct Case {
    const char* what;
    const char* path;
    std::string bytes;
  };
  const Case cases[] = {
      {"JPEG with 268 symbols in one table", "img/x.jpg", jpeg_dht_sum_over_256},
      {"JPEG whose second table has 256+ symbols", "img/x.jpg", second_table},
      {"PNG chunk longer than the file", "img/x.png", png_idat_claims_2gib},
  };
  for (const auto& c : cases) {
    Texture2D t(c.path, c.bytes);
    EXPECT_EQ(t.width(), 0) << c.what;
    EXPECT_TRUE(t.pixels().empty()) << c.what;
    Texture2D local(0, 0);
    EXPECT_FALSE(local.LoadImage(c.bytes)) << c.what;
  }
}

TEST(Texture, LoadImageTellsTheFormatBySignature) {
  Texture2D t(0, 0);
  EXPECT_TRUE(t.LoadImage(Bmp3x2()));
  EXPECT_EQ(t.width(), 3);
  EXPECT_TRUE(t.LoadImage(bundle_fixture::TinyPng()));
  EXPECT_EQ(t.width(), 2);
  // TGA has no signature; other formats are not read.
  EXPECT_FALSE(t.LoadImage(Tga2x2()));
  EXPECT_FALSE(t.LoadImage(std::string("P5 4 4 65535\n\x01\x02", 15)));
  EXPECT_EQ(t.width(), 2);
}

}  // namespace
