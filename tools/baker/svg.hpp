// SVG rendering through librsvg and cairo, into straight-alpha images.
#pragma once

#include "image.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace hb::bake {

// One parsed SVG document; not shared between threads.
class Svg {
 public:
  explicit Svg(const std::filesystem::path& path);  // throws with a message naming the file
  ~Svg();
  Svg(const Svg&) = delete;
  Svg& operator=(const Svg&) = delete;

  bool hasElement(const std::string& id) const;  // id without '#'
  // The document's own size in pixels (its width and height attributes).
  std::pair<int, int> intrinsicSize() const;
  // Renders the whole document, or only the element `layer` (id without '#') with its
  // ancestors' transforms, scaled to fit width × height; optionally over opaque white.
  Image render(int width, int height, const std::optional<std::string>& layer, bool overWhite) const;

 private:
  std::filesystem::path path_;
  void* handle_ = nullptr;  // RsvgHandle*, kept out of the header so GLib stays private here
};

}  // namespace hb::bake
