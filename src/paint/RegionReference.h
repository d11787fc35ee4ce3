// What each region of a picture should become, read once from its reference colouring: the
// colour most of its pixels have (the fill; the reference's anti-aliased edge pixels are the
// minority), how many of its pixels the rating tests, and a point deep inside it, where a label
// stands clear of the outlines. The hints read it.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace hb {

class RegionLabels;

class RegionReference {
 public:
  struct Region {
    platform::Color32 colour;
    int testedPixels = 0;  // neither transparent nor opaque black in the reference
    // Where a label goes (bottom row first): of the pixels at least three quarters as far from
    // the region's border as its deepest one, the nearest to the region's middle.
    int centreX = 0, centreY = 0;
    int depth = 0;  // its distance to the border, in pixels (chessboard measure)
  };

  // `reference`: the RGBA reference colouring of the labelled picture, bottom row first.
  // Reads the colours and tested counts; the deepest points wait for placeCentres.
  void build(const RegionLabels& labels, std::span<const std::uint8_t> reference);
  bool built() const { return built_; }
  // Finds every region's label point (once; a distance sweep over the whole picture, which
  // costs several times what build does, so only the labels pay for it).
  void placeCentres(const RegionLabels& labels);
  void clear();
  // Region `label` (1-based, as RegionLabels numbers them); an empty Region for any other.
  const Region& region(std::uint32_t label) const;
  int count() const { return static_cast<int>(regions_.size()) - 1; }

  // Whether the rating tests a reference pixel: transparent and opaque black ones are left out.
  static bool tested(const std::uint8_t* rgba) {
    return rgba[3] != 0 && !(rgba[3] == 255 && rgba[0] == 0 && rgba[1] == 0 && rgba[2] == 0);
  }

 private:
  std::vector<Region> regions_ = std::vector<Region>(1);  // [0] is the outline's, left empty
  bool built_ = false, centresPlaced_ = false;
};

}  // namespace hb
