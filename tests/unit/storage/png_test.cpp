// PNG decode and encode: round trips, row order, other pixel formats, and hostile files.
#include "platform/storage/Png.h"

#include <gtest/gtest.h>

#include "StorageTestUtil.h"

namespace hb::platform {
namespace {

using test::PngBuilder;

class PngDecoders : public ::testing::TestWithParam<Png::Decoder> {};
INSTANTIATE_TEST_SUITE_P(Both, PngDecoders, ::testing::Values(Png::Decoder::Spng, Png::Decoder::Stb),
                         [](const auto& p) { return p.param == Png::Decoder::Spng ? "spng" : "stb"; });

TEST_P(PngDecoders, EncodeDecodeRoundTripKeepsEveryPixelTopRowFirst) {
  for (auto [w, h] : {std::pair{1, 1}, {5, 3}, {64, 257}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const Image original = test::patternImage(w, h);
    auto bytes = Png::encode(original);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    auto decoded = Png::decode(*bytes, {}, GetParam());
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded->width, w);
    EXPECT_EQ(decoded->height, h);
    EXPECT_EQ(decoded->rgba, original.rgba);
  }
  // The first bytes of the buffer are the top-left pixel of the file: pixel (0, 0) of the pattern.
  auto decoded = Png::decode(test::encodedPattern(5, 3), {}, GetParam());
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded->rgba[1], 1);      // green of row 0
  EXPECT_EQ(decoded->rgba[5 * 4 + 1], 54);  // green of row 1
}

// Files not written by us may be grey or paletted; both come out as RGBA8.
TEST_P(PngDecoders, OtherPixelFormatsBecomeRgba8) {
  // 2 x 1 grey, 8 bit: values 10 and 200.
  auto grey = PngBuilder().ihdr(2, 1, 8, 0).idat({0, 10, 200}).iend().bytes();
  auto g = Png::decode(grey, {}, GetParam());
  ASSERT_TRUE(g.ok()) << g.error();
  EXPECT_EQ(g->rgba, (std::vector<std::uint8_t>{10, 10, 10, 255, 200, 200, 200, 255}));

  // 2 x 1 paletted with transparency on entry 1.
  auto palette = PngBuilder()
                     .ihdr(2, 1, 8, 3)
                     .chunk("PLTE", {255, 0, 0, 0, 0, 255})
                     .chunk("tRNS", {255, 0})
                     .idat({0, 1, 0})
                     .iend()
                     .bytes();
  auto p = Png::decode(palette, {}, GetParam());
  ASSERT_TRUE(p.ok()) << p.error();
  EXPECT_EQ(p->rgba, (std::vector<std::uint8_t>{0, 0, 255, 0, 255, 0, 0, 255}));
}

TEST_P(PngDecoders, BrokenFilesFailCleanly) {
  const std::vector<std::uint8_t> good = test::encodedPattern(64, 64);
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases = {
      {"empty", {}},
      {"garbage", std::vector<std::uint8_t>(4096, 0x5a)},
      {"signature only", std::vector<std::uint8_t>(good.begin(), good.begin() + 8)},
      {"cut inside the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 20)},
      {"cut inside the pixels", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)},
      {"claims 100000 x 100000", PngBuilder().ihdr(100000, 100000, 8, 6).idat({0, 0, 0, 0, 0}).iend().bytes()},
      {"claims 8193 x 1", PngBuilder().ihdr(8193, 1, 8, 6).idat({0, 0, 0, 0, 0}).iend().bytes()},
      {"zero width", PngBuilder().ihdr(0, 4, 8, 6).idat({0}).iend().bytes()},
      {"no pixel data", PngBuilder().ihdr(4, 4, 8, 6).iend().bytes()},
      {"pixel data not zlib", PngBuilder().ihdr(1, 1, 8, 6).chunk("IDAT", {1, 2, 3, 4, 5, 6}).iend().bytes()},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    auto result = Png::decode(bytes, {}, GetParam());
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error().empty());
  }
}

TEST_P(PngDecoders, LimitsAreTheCallers) {
  const auto bytes = test::encodedPattern(40, 30);
  EXPECT_FALSE(Png::decode(bytes, {.maxWidth = 39}, GetParam()).ok());
  EXPECT_FALSE(Png::decode(bytes, {.maxHeight = 29}, GetParam()).ok());
  EXPECT_FALSE(Png::decode(bytes, {.maxDecodedBytes = 40 * 30 * 4 - 1}, GetParam()).ok());
  EXPECT_TRUE(Png::decode(bytes, {.maxWidth = 40, .maxHeight = 30, .maxDecodedBytes = 40 * 30 * 4}, GetParam()).ok());
}

// The strict decoder is the one for the player's files: it notices damage that stb would
// turn into wrong pixels.
TEST(Png, StrictDecoderRejectsAFlippedBit) {
  auto bytes = test::encodedPattern(16, 16);
  bytes[bytes.size() - 12 - 10] ^= 0x01;  // inside the IDAT data, before its checksum and IEND
  EXPECT_FALSE(Png::decode(bytes, {}, Png::Decoder::Spng).ok());
}

TEST(Png, EncodeRefusesInconsistentImages) {
  EXPECT_FALSE(Png::encode(Image{}).ok());
  EXPECT_FALSE(Png::encode(Image{2, 2, std::vector<std::uint8_t>(15)}).ok());
  EXPECT_FALSE(Png::encode(Image{Png::kMaxDimension + 1, 1, std::vector<std::uint8_t>((Png::kMaxDimension + 1) * 4)}).ok());
}

TEST(Png, WriteFileAndReadFile) {
  test::TempDir dir;
  const auto file = std::filesystem::path(dir.path()) / "7.png";
  const Image image = test::patternImage(256, 256);
  ASSERT_TRUE(Png::writeFile(file, image).ok());
  auto back = Png::readFile(file);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back->rgba, image.rgba);

  auto missing = Png::readFile(std::filesystem::path(dir.path()) / "8.png");
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.code(), std::errc::no_such_file_or_directory);
  EXPECT_FALSE(Png::writeFile(std::filesystem::path(dir.path()) / "no-such-folder" / "1.png", image).ok());
}

}  // namespace
}  // namespace hb::platform
