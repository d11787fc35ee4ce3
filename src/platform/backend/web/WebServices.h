// What leaves the game in the browser: the Web Share API (else a download and the clipboard),
// downloads for gallery saves, new tabs for links, and the page's clipboard.
#pragma once
#include "platform/services/Clipboard.h"
#include "platform/services/Gallery.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/UrlOpener.h"
#include "platform/storage/Outcome.h"

namespace hb::platform {

class WebClipboard final : public Clipboard {
 public:
  void setText(std::string_view text) override;
};

// Shares the text (with the store link in it) and the picture files through navigator.share
// where the browser can share files; else the pictures are downloaded and the text copied.
class WebShareSheet final : public ShareSheet {
 public:
  explicit WebShareSheet(LogSink log) : log_(std::move(log)) {}
  void share(const ShareRequest& request) override;

 private:
  LogSink log_;
};

// Only web addresses (http, https) open, in a new tab with no way back to the game's page.
class WebUrlOpener final : public UrlOpener {
 public:
  explicit WebUrlOpener(LogSink log) : log_(std::move(log)) {}
  void openUrl(std::string_view url) override;

 private:
  LogSink log_;
};

// The picture is downloaded under the desktop gallery's file name; the browser's download
// folder is the album. Pages need no permission to start a download: always Granted.
class WebGallery final : public Gallery {
 public:
  explicit WebGallery(LogSink log) : log_(std::move(log)) {}
  GalleryPermission saveImageToGallery(const Image& image, std::string_view album, std::string_view fileName,
                                       SavedCallback onSaved) override;

 private:
  LogSink log_;
};

}  // namespace hb::platform
