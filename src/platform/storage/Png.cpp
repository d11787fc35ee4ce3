// libspng for everything that may be hostile and for encoding; stb_image (Debian's libstb,
// which carries the implementation) for the faster decode of the game's own assets.
#include "platform/storage/Png.h"

#include <spng.h>
#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/storage/FileIo.h"

namespace hb::platform {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Ancillary chunks (text, ICC profiles, EXIF) are not used; cap what libspng may buffer for them.
constexpr std::size_t kMaxChunkBytes = 8u * 1024u * 1024u;
constexpr std::size_t kMaxChunkCache = 32u * 1024u * 1024u;

struct SpngFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngFree>;

Failure decodeFailure(std::string why) {
  return Failure{"PNG decode failed: " + why, std::make_error_code(std::errc::illegal_byte_sequence)};
}

std::string sizeText(long long w, long long h) { return std::to_string(w) + " x " + std::to_string(h); }

// Shared by both decoders so that they refuse exactly the same sizes before allocating.
std::optional<Failure> checkSize(long long width, long long height, const Png::Limits& limits) {
  if (width <= 0 || height <= 0) return decodeFailure("empty image " + sizeText(width, height));
  if (width > limits.maxWidth || height > limits.maxHeight)
    return decodeFailure("image of " + sizeText(width, height) + " exceeds the limit of " +
                         sizeText(limits.maxWidth, limits.maxHeight));
  const auto bytes = static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 4ull;
  if (bytes > limits.maxDecodedBytes)
    return decodeFailure("image of " + sizeText(width, height) + " needs " + std::to_string(bytes) +
                         " bytes, more than the limit of " + std::to_string(limits.maxDecodedBytes));
  return std::nullopt;
}

Outcome<Image> decodeSpng(std::span<const std::uint8_t> bytes, const Png::Limits& limits) {
  SpngContext ctx(spng_ctx_new(0));
  if (!ctx) return decodeFailure("out of memory");
  // Checksums are verified: a flipped bit in a critical chunk is an error, in an ancillary chunk
  // that chunk is dropped.
  spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
  spng_set_image_limits(ctx.get(), static_cast<std::uint32_t>(std::max(limits.maxWidth, 1)),
                        static_cast<std::uint32_t>(std::max(limits.maxHeight, 1)));
  spng_set_chunk_limits(ctx.get(), kMaxChunkBytes, kMaxChunkCache);
  if (int rc = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size())) return decodeFailure(spng_strerror(rc));

  spng_ihdr ihdr{};
  if (int rc = spng_get_ihdr(ctx.get(), &ihdr)) {
    // libspng refuses a size over the limits in its own words; say which size was declared.
    if ((rc == SPNG_EUSER_WIDTH || rc == SPNG_EUSER_HEIGHT) && bytes.size() >= 24) {
      auto be32 = [&](std::size_t at) {
        return static_cast<long long>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
      };
      if (auto f = checkSize(be32(16), be32(20), limits)) return *f;
    }
    return decodeFailure(spng_strerror(rc));
  }
  if (auto f = checkSize(ihdr.width, ihdr.height, limits)) return *f;

  std::size_t size = 0;
  if (int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size)) return decodeFailure(spng_strerror(rc));
  Image image{static_cast<int>(ihdr.width), static_cast<int>(ihdr.height), {}};
  if (size != image.byteCount()) return decodeFailure("unexpected decoded size " + std::to_string(size));
  image.rgba.resize(size);
  if (int rc = spng_decode_image(ctx.get(), image.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS))
    return decodeFailure(spng_strerror(rc));
  return image;
}

Outcome<Image> decodeStb(std::span<const std::uint8_t> bytes, const Png::Limits& limits) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return decodeFailure("file too large");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  // Read the header first so that an oversized image is refused before stb allocates for it.
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) return decodeFailure(stbi_failure_reason());
  if (auto f = checkSize(width, height, limits)) return *f;

  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_memory(data, length, &width, &height, &channels, 4),
                                                   stbi_image_free);
  if (!pixels) return decodeFailure(stbi_failure_reason());
  if (auto f = checkSize(width, height, limits)) return *f;
  Image image{width, height, {}};
  image.rgba.assign(pixels.get(), pixels.get() + image.byteCount());
  return image;
}

}  // namespace

bool Png::hasSignature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

Outcome<Image> Png::decode(std::span<const std::uint8_t> bytes, const Limits& limits, Decoder decoder) {
  // Both libraries would also sniff other formats (stb reads JPEG, BMP, ...); the game only has PNGs.
  if (!hasSignature(bytes)) return decodeFailure(bytes.empty() ? "empty file" : "not a PNG file");
  return decoder == Decoder::Stb ? decodeStb(bytes, limits) : decodeSpng(bytes, limits);
}

Outcome<std::vector<std::uint8_t>> Png::encode(const Image& image) {
  auto encodeFailure = [](std::string why) {
    return Failure{"PNG encode failed: " + why, std::make_error_code(std::errc::invalid_argument)};
  };
  if (image.width <= 0 || image.height <= 0 || image.width > kMaxDimension || image.height > kMaxDimension)
    return encodeFailure("bad image size " + sizeText(image.width, image.height));
  if (image.rgba.size() != image.byteCount())
    return encodeFailure("pixel buffer holds " + std::to_string(image.rgba.size()) + " bytes, " +
                         sizeText(image.width, image.height) + " RGBA needs " + std::to_string(image.byteCount()));

  SpngContext ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return encodeFailure("out of memory");
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  // Painted pictures are flat fills and outlines: trying only the None and Up row filters
  // encodes a 256 x 256 picture about twice as fast as trying all five, at the same file size
  // (bench/png_bench, BM_Encode256), and keeps the save well inside a frame's budget.
  spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE | SPNG_FILTER_CHOICE_UP);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(image.width);
  ihdr.height = static_cast<std::uint32_t>(image.height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  if (int rc = spng_set_ihdr(ctx.get(), &ihdr)) return encodeFailure(spng_strerror(rc));
  if (int rc = spng_encode_image(ctx.get(), image.rgba.data(), image.rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE))
    return encodeFailure(spng_strerror(rc));

  std::size_t length = 0;
  int error = 0;
  std::unique_ptr<std::uint8_t, void (*)(void*)> buffer(
      static_cast<std::uint8_t*>(spng_get_png_buffer(ctx.get(), &length, &error)), std::free);
  if (!buffer || error) return encodeFailure(spng_strerror(error));
  return std::vector<std::uint8_t>(buffer.get(), buffer.get() + length);
}

Outcome<Image> Png::readFile(const std::filesystem::path& path, const Limits& limits) {
  auto bytes = hb::platform::readFile(path);
  if (!bytes) return Failure{bytes.error(), bytes.code()};
  auto image = decode(*bytes, limits, Decoder::Spng);
  if (!image) return Failure{path.string() + ": " + image.error(), image.code()};
  return image;
}

WriteStatus Png::writeFile(const std::filesystem::path& path, const Image& image) {
  auto bytes = encode(image);
  if (!bytes) return Failure{path.string() + ": " + bytes.error(), bytes.code()};
  return writeFileAtomically(path, *bytes);
}

}  // namespace hb::platform
