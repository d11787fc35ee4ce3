/*
 * Hands clipboard text, shares, links and gallery pictures to the page's `Module.hbPage` object.
 * Strings cross as pointers into the program's memory and are decoded during the call, so
 * temporaries are enough. Links are filtered by scheme and pictures encoded as PNG before they
 * cross.
 */
#include "platform/backend/web/WebServices.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/storage/Png.h"

namespace hb::platform {

namespace {

// The page's side of each service (web/huebrush-page.js); texts arrive as UTF-8 C strings.
EM_JS(void, pageCopyText, (const char* text), { Module.hbPage.copyText(UTF8ToString(text)); });
EM_JS(void, pageShare, (const char* subject, const char* text, const char* filesJson), {
  Module.hbPage.share(UTF8ToString(subject), UTF8ToString(text), JSON.parse(UTF8ToString(filesJson)));
});
EM_JS(void, pageOpenUrl, (const char* url), { Module.hbPage.openUrl(UTF8ToString(url)); });
// slice copies the bytes out of the heap, so the page's data outlives the PNG buffer.
EM_JS(void, pageDownload, (const char* name, const std::uint8_t* bytes, int size), {
  Module.hbPage.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size), "image/png");
});

bool isWebAddress(std::string_view url) {
  return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

}  // namespace

// A string_view may lack the closing NUL that UTF8ToString looks for, hence the std::string.
void WebClipboard::setText(std::string_view text) { pageCopyText(std::string(text).c_str()); }

void WebShareSheet::share(const ShareRequest& request) {
  const std::string files = nlohmann::json(request.files).dump();
  pageShare(request.subject.c_str(), request.text.c_str(), files.c_str());
}

void WebUrlOpener::openUrl(std::string_view url) {
  if (!isWebAddress(url)) {
    if (log_) log_("open url: refused \"" + std::string(url) + "\"");
    return;
  }
  pageOpenUrl(std::string(url).c_str());
}

GalleryPermission WebGallery::saveImageToGallery(const Image& image, std::string_view album, std::string_view fileName,
                                                 SavedCallback onSaved) {
  auto png = Png::encode(image);
  if (!png) {
    // The result speaks of permission alone: a failed encoding shows only in the log and by
    // onSaved not being called.
    if (log_) log_("gallery: " + png.error());
    return GalleryPermission::Granted;
  }
  const std::string name(fileName);
  pageDownload(name.c_str(), png.value().data(), static_cast<int>(png.value().size()));
  if (onSaved) onSaved(std::string(album) + "/" + name);
  return GalleryPermission::Granted;
}

}  // namespace hb::platform
