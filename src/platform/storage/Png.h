// PNG decoding and encoding for the game's pictures, thumbnails and shared images.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/storage/Outcome.h"

namespace hb::platform {

// An RGBA8 picture as the file holds it: `rgba` has width * height * 4 bytes, rows stored
// TOP row first (file order), pixels left to right, channels R, G, B, A, alpha not
// premultiplied. The paint surface keeps its buffers bottom row first; it flips on the way in.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
  std::size_t byteCount() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }
};

// No picture of the game comes near this; anything larger is broken or hostile.
inline constexpr int kMaxPngDimension = 8192;

struct PngLimits {
  int maxWidth = kMaxPngDimension;
  int maxHeight = kMaxPngDimension;
  // Bytes of the decoded RGBA8 image.
  std::size_t maxDecodedBytes = std::size_t{kMaxPngDimension} * kMaxPngDimension * 4;
};

class Png {
 public:
  static constexpr int kMaxDimension = kMaxPngDimension;
  using Limits = PngLimits;

  enum class Decoder {
    // libspng: checks every chunk checksum and bounds its memory. Used for every file we did
    // not ship ourselves (anything in the player's data folder).
    Spng,
    // stb_image: faster, but checks less; only for the game's own assets.
    Stb,
  };
  // The decoder for the assets that ship with the game, chosen by measurement (bench/png_bench):
  // on 1024 x 1024 pictures of fills and outlines stb_image takes 7-8 ms where libspng takes
  // 10-12 ms, whichever row filters the file uses; on shaded content they are level.
  static constexpr Decoder kBuiltInDecoder = Decoder::Stb;

  static bool hasSignature(std::span<const std::uint8_t> bytes);

  // Decodes any PNG (grey, palette, 16-bit, interlaced, with or without alpha) to RGBA8.
  // Truncated, corrupt and oversized files fail with a reason; they never crash or throw.
  static Outcome<Image> decode(std::span<const std::uint8_t> bytes, const Limits& limits = {},
                               Decoder decoder = Decoder::Spng);

  // Encodes an RGBA8 image (rows top first) as a truecolour-with-alpha PNG.
  static Outcome<std::vector<std::uint8_t>> encode(const Image& image);

  // readFile + decode with libspng: for the player's files.
  static Outcome<Image> readFile(const std::filesystem::path& path, const Limits& limits = {});
  // encode + writeFileAtomically. The folder must exist.
  static WriteStatus writeFile(const std::filesystem::path& path, const Image& image);
};

}  // namespace hb::platform
