// Decoding a 1024 x 1024 RGBA picture with libspng and with stb_image, to choose the decoder of
// the built-in assets (Png::kBuiltInDecoder); and encoding the 256 x 256 finished-picture file.
//
// Decode speed depends on the row filters the writer chose as much as on the decoder, so each
// decoder reads two files of the same picture: one written like libpng/cairo write (all five
// filters tried per row, as the asset baker's output may be) and one written by Png::encode.
// Two contents: "flat" is what the game's pictures are (fills and outlines), "shaded" is a
// worst case with a gradient in every pixel.
#include <benchmark/benchmark.h>
#include <spng.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/storage/Png.h"

namespace {

using hb::platform::Image;
using hb::platform::Png;

enum Content { kFlat = 0, kShaded = 1 };
enum Writer { kAllFilters = 0, kOurEncoder = 1 };

// Rings and diagonal bands with dark outlines inside a transparent surround.
Image picture(int size, Content content) {
  Image img{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
  const float ring = static_cast<float>(size) / 9.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      const float dx = static_cast<float>(x - size / 2), dy = static_cast<float>(y - size / 2);
      const float r = std::sqrt(dx * dx + dy * dy);
      const bool outline = std::fmod(r, ring) < 3.0f || (x + y) % (size / 4) < 3;
      const int region = static_cast<int>(r / ring) * 7 + ((x + y) / (size / 4)) * 3;
      if (outline) {
        p[0] = p[1] = 20;
        p[2] = 30;
      } else if (content == kFlat) {
        p[0] = static_cast<std::uint8_t>(region * 53);
        p[1] = static_cast<std::uint8_t>(region * 97);
        p[2] = static_cast<std::uint8_t>(region * 31);
      } else {
        p[0] = static_cast<std::uint8_t>(120 + 100 * std::sin(static_cast<float>(x) * 0.01f));
        p[1] = static_cast<std::uint8_t>(120 + 100 * std::cos(static_cast<float>(y) * 0.013f));
        p[2] = static_cast<std::uint8_t>((x * 3 + y) / 16);
      }
      p[3] = r < static_cast<float>(size) * 0.48f ? 255 : 0;
    }
  return img;
}

std::vector<std::uint8_t> encodeAllFilters(const Image& img) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(img.width);
  ihdr.height = static_cast<std::uint32_t>(img.height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx, &ihdr);
  spng_encode_image(ctx, img.rgba.data(), img.rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  std::size_t length = 0;
  int error = 0;
  auto* buffer = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &length, &error));
  std::vector<std::uint8_t> bytes(buffer, buffer + length);
  std::free(buffer);
  spng_ctx_free(ctx);
  return bytes;
}

void decode(benchmark::State& state, Png::Decoder decoder) {
  const Image source = picture(1024, static_cast<Content>(state.range(0)));
  const std::vector<std::uint8_t> bytes =
      state.range(1) == kAllFilters ? encodeAllFilters(source) : Png::encode(source).value();
  for (auto _ : state) {
    auto image = Png::decode(bytes, {}, decoder);
    if (!image) state.SkipWithError(image.error().c_str());
    benchmark::DoNotOptimize(image);
  }
  state.SetLabel(std::string(state.range(0) == kFlat ? "flat" : "shaded") +
                 (state.range(1) == kAllFilters ? ", all filters" : ", Png::encode"));
  state.counters["file_kib"] = static_cast<double>(bytes.size()) / 1024.0;
}

void BM_DecodeSpng1024(benchmark::State& state) { decode(state, Png::Decoder::Spng); }
void BM_DecodeStb1024(benchmark::State& state) { decode(state, Png::Decoder::Stb); }

// Baseline of the budgets: one copy of a decoded 1024 x 1024 picture.
void BM_Memcpy4MiB(benchmark::State& state) {
  std::vector<std::uint8_t> from(1024 * 1024 * 4, 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
}

void BM_Encode256(benchmark::State& state) {
  const Image source = picture(256, static_cast<Content>(state.range(0)));
  std::size_t size = 0;
  for (auto _ : state) {
    auto bytes = state.range(1) == kAllFilters ? encodeAllFilters(source) : Png::encode(source).value();
    size = bytes.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetLabel(std::string(state.range(0) == kFlat ? "flat" : "shaded") +
                 (state.range(1) == kAllFilters ? ", all filters" : ", Png::encode"));
  state.counters["file_kib"] = static_cast<double>(size) / 1024.0;
}

void contentsAndWriters(benchmark::internal::Benchmark* b) {
  for (int content : {kFlat, kShaded})
    for (int writer : {kAllFilters, kOurEncoder}) b->Args({content, writer});
}

}  // namespace

BENCHMARK(BM_DecodeSpng1024)->Apply(contentsAndWriters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeStb1024)->Apply(contentsAndWriters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy4MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode256)->Apply(contentsAndWriters)->Unit(benchmark::kMillisecond);
