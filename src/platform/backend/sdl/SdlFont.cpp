#include "platform/backend/sdl/SdlFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

namespace hb::platform {

namespace {
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;  // larger sizes would only make huge, useless textures
}  // namespace

std::filesystem::path findGameFont(const std::filesystem::path& assetDir) {
  std::error_code ec;
  for (const std::filesystem::path& p :
       {assetDir / "Fonts" / "game.ttf", std::filesystem::path("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"),
        std::filesystem::path("/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf")})
    if (std::filesystem::is_regular_file(p, ec)) return p;
  return {};
}

std::unique_ptr<TtfFontRasterizer> TtfFontRasterizer::open(const std::filesystem::path& fontFile, std::string& error) {
  // TTF_Init is reference counted; every rasterizer holds one reference until it goes.
  if (TTF_Init() != 0) {
    error = std::string("cannot start the font renderer: ") + TTF_GetError();
    return nullptr;
  }
  std::unique_ptr<TtfFontRasterizer> r(new TtfFontRasterizer(fontFile));
  // Opening one size now turns a missing or broken file into an error at start, not blank text.
  if (!r->fontFor(TextStyle{})) {
    error = "cannot open the font " + fontFile.string() + ": " + TTF_GetError();
    return nullptr;
  }
  return r;
}

TtfFontRasterizer::~TtfFontRasterizer() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  TTF_Quit();  // reference counted by SDL_ttf: balances the TTF_Init of open()
}

TTF_Font* TtfFontRasterizer::fontFor(const TextStyle& style) {
  const int size = std::clamp(style.pixelSize, kMinPixelSize, kMaxPixelSize);
  const std::pair key{size, style.bold};
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(file_.c_str(), size);
  if (!font) return nullptr;
  if (style.bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  fonts_[key] = font;
  return font;
}

static bool hasLineBreak(const std::string& utf8) { return utf8.find('\n') != std::string::npos; }

static int wrappedAlignOf(TextAlign a) {
  switch (a) {
    case TextAlign::UpperLeft: case TextAlign::MiddleLeft: case TextAlign::LowerLeft: return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::UpperRight: case TextAlign::MiddleRight: case TextAlign::LowerRight: return TTF_WRAPPED_ALIGN_RIGHT;
    default: return TTF_WRAPPED_ALIGN_CENTER;
  }
}

std::shared_ptr<Texture> TtfFontRasterizer::render(const std::string& utf8, const TextStyle& style) {
  if (utf8.empty()) return nullptr;
  TTF_Font* font = fontFor(style);
  if (!font) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* text = nullptr;
  // The single-line renderer drops line breaks; the wrapped one with no width breaks only there.
  if (style.wrapWidth > 0 || hasLineBreak(utf8)) {
    TTF_SetFontWrappedAlign(font, wrappedAlignOf(style.align));
    text = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, static_cast<Uint32>(std::max(0, style.wrapWidth)));
  } else {
    text = TTF_RenderUTF8_Blended(font, utf8.c_str(), white);
  }
  if (!text) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(text);
  if (!rgba) return nullptr;
  auto tex = std::make_shared<Texture>(rgba->w, rgba->h);
  tex->name = "text";
  // Surfaces hold rows top first; textures bottom first.
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(pixels.data() + row * static_cast<std::size_t>(rgba->h - 1 - y), src + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  tex->loadRawTextureData(pixels);
  tex->apply();
  return tex;
}

Vec2 TtfFontRasterizer::measure(const std::string& utf8, const TextStyle& style) {
  if (utf8.empty()) return {};
  TTF_Font* font = fontFor(style);
  if (!font) return {};
  if (style.wrapWidth > 0 || hasLineBreak(utf8)) {
    // Wrapped layout is only known once the lines are broken: render and take the size.
    auto tex = render(utf8, style);
    return tex ? Vec2{static_cast<float>(tex->width()), static_cast<float>(tex->height())} : Vec2{};
  }
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return {};
  return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace hb::platform
