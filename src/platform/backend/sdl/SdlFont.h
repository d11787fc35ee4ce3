// Text on SDL2_ttf: white glyphs with coverage in alpha, one open font per pixel size and
// weight. Works without a display, so headless runs draw the same text as the window.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/render/FontRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace hb::platform {

class TtfFontRasterizer final : public FontRasterizer {
 public:
  // Null (with `error` set) when TTF cannot start or the font file does not open.
  static std::unique_ptr<TtfFontRasterizer> open(const std::filesystem::path& fontFile, std::string& error);
  ~TtfFontRasterizer() override;
  TtfFontRasterizer(const TtfFontRasterizer&) = delete;
  TtfFontRasterizer& operator=(const TtfFontRasterizer&) = delete;

  std::shared_ptr<Texture> render(const std::string& utf8, const TextStyle& style) override;
  Vec2 measure(const std::string& utf8, const TextStyle& style) override;

  const std::filesystem::path& fontFile() const { return file_; }
  std::size_t openFontCount() const { return fonts_.size(); }

 private:
  explicit TtfFontRasterizer(std::filesystem::path file) : file_(std::move(file)) {}
  TTF_Font* fontFor(const TextStyle& style);

  std::filesystem::path file_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

// The game font in the assets, else the system's Comfortaa; empty when neither exists.
std::filesystem::path findGameFont(const std::filesystem::path& assetDir);

}  // namespace hb::platform
