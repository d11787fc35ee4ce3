// Small helpers shared by the storage tests: log capture, files, and hand-built PNGs.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "EngineFixture.h"
#include "platform/storage/Outcome.h"
#include "platform/storage/Png.h"

namespace hb::test {

struct LogCapture {
  std::vector<std::string> lines;
  platform::LogSink sink() {
    return [this](std::string_view line) { lines.emplace_back(line); };
  }
};

inline void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A w x h image whose every pixel differs, so that row order and channel order both show.
inline platform::Image patternImage(int w, int h) {
  platform::Image img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 37 + y);
      p[1] = static_cast<std::uint8_t>(y * 53 + 1);
      p[2] = static_cast<std::uint8_t>((x ^ y) * 11);
      p[3] = static_cast<std::uint8_t>(255 - x - y);
    }
  return img;
}

// Builds PNG files chunk by chunk, with correct checksums, to make files that are valid
// containers but say hostile things (huge sizes, odd formats).
class PngBuilder {
 public:
  PngBuilder() { bytes_ = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}; }
  PngBuilder& ihdr(std::uint32_t w, std::uint32_t h, std::uint8_t depth, std::uint8_t colorType) {
    std::vector<std::uint8_t> d;
    put32(d, w);
    put32(d, h);
    d.insert(d.end(), {depth, colorType, 0, 0, 0});
    return chunk("IHDR", d);
  }
  // Scanlines with filter byte 0 in front of each row, zlib-compressed.
  PngBuilder& idat(const std::vector<std::uint8_t>& rawRows) {
    uLongf size = compressBound(static_cast<uLong>(rawRows.size()));
    std::vector<std::uint8_t> packed(size);
    compress(packed.data(), &size, rawRows.data(), static_cast<uLong>(rawRows.size()));
    packed.resize(size);
    return chunk("IDAT", packed);
  }
  PngBuilder& iend() { return chunk("IEND", {}); }
  PngBuilder& chunk(const char* type, const std::vector<std::uint8_t>& data) {
    put32(bytes_, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    bytes_.insert(bytes_.end(), typed.begin(), typed.end());
    put32(bytes_, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
    return *this;
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  static void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    v.insert(v.end(), {static_cast<std::uint8_t>(x >> 24), static_cast<std::uint8_t>(x >> 16),
                       static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(x)});
  }
  std::vector<std::uint8_t> bytes_;
};

inline std::vector<std::uint8_t> encodedPattern(int w, int h) { return platform::Png::encode(patternImage(w, h)).value(); }

}  // namespace hb::test
