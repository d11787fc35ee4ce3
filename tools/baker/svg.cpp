// librsvg renders into a premultiplied cairo surface; this file turns that into straight RGBA.
#include "svg.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace hb::bake {
namespace {

// Loads an SVG through librsvg, answers queries about it, and rasterises it into an Image with
// straight alpha. The constructor parses the file once and keeps the handle that every later call
// reads, and the destructor releases it. Rendering draws on a temporary cairo surface, then
// converts it pixel by pixel. Failures in loading, sizing or drawing are thrown as
// std::runtime_error prefixed with the stored path.
RsvgHandle* asHandle(void* h) { return static_cast<RsvgHandle*>(h); }

// Takes ownership of the error: the text is copied out before the GError is freed, so callers must
// not touch the pointer afterwards. Null is accepted.
std::string takeMessage(GError* error) {
  std::string message = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return message;
}

}  // namespace

Svg::Svg(const std::filesystem::path& path) : path_(path) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
  if (!handle) throw std::runtime_error(path.string() + ": not a readable SVG: " + takeMessage(error));
  handle_ = handle;
}

Svg::~Svg() {
  if (handle_) g_object_unref(asHandle(handle_));
}

bool Svg::hasElement(const std::string& id) const {
  return rsvg_handle_has_sub(asHandle(handle_), ("#" + id).c_str());
}

std::pair<int, int> Svg::intrinsicSize() const {
  double w = 0, h = 0;
  // Sizes below one pixel are refused too, so the rounding below cannot return 0; 120.5 becomes
  // 121.
  if (!rsvg_handle_get_intrinsic_size_in_pixels(asHandle(handle_), &w, &h) || w < 1 || h < 1)
    throw std::runtime_error(path_.string() + ": the <svg> element needs width and height in pixels");
  return {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

Image Svg::render(int width, int height, const std::optional<std::string>& layer, bool overWhite) const {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), &cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), &cairo_destroy);
  // A failed surface puts the context made from it into an error state, so this one check covers
  // both.
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(path_.string() + ": cannot create a " + std::to_string(width) + "x" +
                             std::to_string(height) + " drawing surface");
  if (overWhite) {
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
  }
  RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  GError* error = nullptr;
  gboolean ok = layer ? rsvg_handle_render_layer(asHandle(handle_), cr.get(), ("#" + *layer).c_str(), &viewport, &error)
                      : rsvg_handle_render_document(asHandle(handle_), cr.get(), &viewport, &error);
  if (!ok) {
    throw std::runtime_error(path_.string() + ": cannot render" + (layer ? " layer '" + *layer + "'" : std::string()) +
                             ": " + takeMessage(error));
  }
  cairo_surface_flush(surface.get());

  Image image(width, height);
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  // Rows are stepped by stride, since cairo may pad them beyond width * 4 bytes.
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = row[x];  // native-endian 0xAARRGGBB, premultiplied
      const unsigned a = p >> 24;
      std::uint8_t* q = image.at(x, y);
      q[3] = static_cast<std::uint8_t>(a);
      if (a == 0) {
        q[0] = q[1] = q[2] = 0;
        continue;
      }
      // Undoes the premultiplication, with a / 2 added to round to nearest: stored 64 at alpha 128
      // gives (16320 + 64) / 128 = 128. Alpha 0 has already been skipped, so the division is
      // defined.
      q[0] = static_cast<std::uint8_t>((((p >> 16) & 0xff) * 255 + a / 2) / a);
      q[1] = static_cast<std::uint8_t>((((p >> 8) & 0xff) * 255 + a / 2) / a);
      q[2] = static_cast<std::uint8_t>(((p & 0xff) * 255 + a / 2) / a);
    }
  }
  return image;
}

}  // namespace hb::bake
