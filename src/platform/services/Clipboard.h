// The system clipboard, as far as the game uses it: it puts text there. The SDL backend provides
// the real one (SDL owns the window and so the clipboard); headless runs record instead.
#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace hb::platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void setText(std::string_view text) = 0;
};

class RecordingClipboard : public Clipboard {
 public:
  void setText(std::string_view text) override {
    texts.emplace_back(text);
    if (forwardTo) forwardTo->setText(text);
  }
  void dump(nlohmann::json& out) const;
  std::vector<std::string> texts;  // every text put on the clipboard, oldest first
  Clipboard* forwardTo = nullptr;  // the system clipboard, when there is one
};

}  // namespace hb::platform
