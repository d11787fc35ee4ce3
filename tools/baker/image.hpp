// Straight-alpha RGBA images and their PNG files, as the baker writes them for the game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hb::bake {

// Rows top to bottom, 4 bytes a pixel (R, G, B, A), alpha not premultiplied: the mask needs
// "white with alpha 0", which a premultiplied format cannot hold.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
  std::uint8_t* at(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  const std::uint8_t* at(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

// Throw std::runtime_error with the path in the message.
void writePng(const std::filesystem::path& path, const Image& image);
Image readPng(const std::filesystem::path& path);

// Box-filter reduction by an integer factor (both sides must divide), averaging premultiplied
// colour so that transparent pixels do not darken the edges.
Image downscale(const Image& src, int factor);

}  // namespace hb::bake
