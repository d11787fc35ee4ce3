// PNG decode and encode: round trips, row order, other pixel formats, and hostile files.
#include "platform/storage/Png.h"

#include <gtest/gtest.h>

#include <random>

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

// Generated files of every pixel format, many of them malformed in one way or another (wrong
// bit depths, short or long pixel data, bad filter bytes, odd palettes, interlacing), with valid
// checksums so that both decoders read past them. Run under the sanitizers this is the decoders'
// fuzz test; either way a file decodes to exactly the size it declares or fails with a reason.
TEST_P(PngDecoders, GeneratedFilesDecodeToTheirDeclaredSizeOrFailWithAReason) {
  std::mt19937 rng(20261223);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto randomBytes = [&](std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (auto& b : v) b = static_cast<std::uint8_t>(pick(0, 255));
    return v;
  };
  const int colorTypes[] = {0, 2, 3, 4, 6};
  const int depths[] = {1, 2, 4, 8, 16};
  const int channels[] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
  int decoded = 0;
  for (int i = 0; i < 3000; ++i) {
    const int w = pick(1, 40), h = pick(1, 40);
    const int type = colorTypes[pick(0, 4)];
    const int depth = depths[pick(0, 4)];
    const bool interlaced = pick(0, 3) == 0;
    std::vector<std::uint8_t> header;
    for (std::uint32_t v : {static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)})
      header.insert(header.end(), {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                                   static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
    header.insert(header.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(type), 0, 0,
                                 static_cast<std::uint8_t>(interlaced)});
    PngBuilder file;
    file.chunk("IHDR", header);
    if (type == 3 || pick(0, 9) == 0) file.chunk("PLTE", randomBytes(static_cast<std::size_t>(3 * pick(0, 300))));
    if (pick(0, 3) == 0) file.chunk("tRNS", randomBytes(static_cast<std::size_t>(pick(0, 260))));
    // Rows as the header asks for, then often cut short, made longer, or given bad filter bytes.
    const std::size_t rowBytes = (static_cast<std::size_t>(w) * channels[type] * depth + 7) / 8;
    std::vector<std::uint8_t> rows = randomBytes((rowBytes + 1) * static_cast<std::size_t>(h) * (interlaced ? 2 : 1));
    for (std::size_t r = 0; r < rows.size(); r += rowBytes + 1) rows[r] = static_cast<std::uint8_t>(pick(0, 9) ? pick(0, 4) : pick(5, 255));
    switch (pick(0, 3)) {
      case 0: rows.resize(rows.size() * static_cast<std::size_t>(pick(0, 99)) / 100); break;
      case 1: rows.resize(rows.size() + static_cast<std::size_t>(pick(1, 64)), 0); break;
      default: break;
    }
    file.idat(rows);
    if (pick(0, 4)) file.iend();
    std::vector<std::uint8_t> bytes = file.bytes();
    if (pick(0, 9) == 0) bytes[static_cast<std::size_t>(pick(8, static_cast<int>(bytes.size()) - 1))] ^= static_cast<std::uint8_t>(pick(1, 255));

    auto result = Png::decode(bytes, {}, GetParam());
    if (result.ok()) {
      ++decoded;
      ASSERT_EQ(result->width, w) << "case " << i;
      ASSERT_EQ(result->height, h) << "case " << i;
      ASSERT_EQ(result->rgba.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) << "case " << i;
    } else {
      ASSERT_FALSE(result.error().empty()) << "case " << i;
    }
  }
  // The generator reaches the pixel code, not only the header checks.
  EXPECT_GT(decoded, 100);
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
