// UiImage shows a sprite (tinted, nine-sliced, horizontally filled, aspect-kept); RawImage shows
// any texture, render targets included, with a UV sub-rectangle. Without a texture both draw a
// flat rectangle in their colour.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"

namespace hb::platform {

enum class ImageType {
  Simple,  // the sprite stretched over the rectangle
  Sliced,  // nine-slice: corners keep their size, edges and centre stretch
  Filled,  // horizontally filled from the left by fillAmount (nine-sliced when the sprite has borders)
};

// Named UiImage because platform::Image is the decoded picture file (storage/Png.h).
class UiImage : public Graphic {
 public:
  std::shared_ptr<Texture> sprite;
  SliceBorder border;  // sprite pixels; borders map one sprite pixel to one reference unit
  ImageType type = ImageType::Simple;
  float fillAmount = 1;
  bool preserveAspect = false;

  // Loads "UI/<name>" and its slice borders; a bordered sprite on a Simple image becomes
  // Sliced. An unknown name leaves no sprite (flat colour) and keeps the name for the dump.
  void setSprite(std::string_view name);
  // The same, but loaded only when the image is first drawn: for large pictures that may never
  // be shown (the pages of a tutorial nobody opens).
  void setSpriteWhenShown(std::string_view name);
  // Shows any texture (a thumbnail, a loaded picture) without borders.
  void setTexture(std::shared_ptr<Texture> tex, std::string name = {});
  const std::string& spriteName() const { return spriteName_; }

  void populate(UiDrawContext& ctx) override;
  std::string_view typeName() const override { return "Image"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  // Everything the image's mesh (in local units, before the canvas places and tints it) is made
  // from. Most images look the same from one frame to the next: the mesh is built again only
  // when one of these differs from the last build.
  struct MeshInputs {
    Rect rect;
    bool hasSprite = false;
    int spriteWidth = 0, spriteHeight = 0;
    SliceBorder border;
    ImageType type = ImageType::Simple;
    float fillAmount = 1;
    bool preserveAspect = false;
    Color color;
    bool gradient = false;
    std::array<Color, 4> gradientColors{};
    bool operator==(const MeshInputs&) const = default;
  };
  static void buildMesh(const MeshInputs& in, std::vector<DrawVertex>& verts, std::vector<int>& indices);

  std::string spriteName_;
  bool spritePending_ = false;  // setSpriteWhenShown: spriteName_ not loaded yet
  std::optional<MeshInputs> meshInputs_;
  std::vector<DrawVertex> meshVerts_;
  std::vector<int> meshIndices_;
};

struct UvRect {
  float x = 0, y = 0, w = 1, h = 1;  // fractions of the texture, y from the bottom
};

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  UvRect uvRect;

  void populate(UiDrawContext& ctx) override;
  std::string_view typeName() const override { return "RawImage"; }
  void dumpState(nlohmann::json& out) const override;
};

}  // namespace hb::platform
