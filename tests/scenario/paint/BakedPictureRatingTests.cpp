// Every picture the game ships is rated fairly: left blank it earns one star, painted in its
// own reference colours three.
#include <gtest/gtest.h>

#include "PaintFixture.h"

namespace hb::test {
namespace {

constexpr int kPictures = 106;

class BakedPictureRating : public PaintFixture, public ::testing::WithParamInterface<int> {
 protected:
  BakedPictureRating() : PaintFixture(true) {}
};

TEST_P(BakedPictureRating, BlankRatesOneStarAndTheReferenceColoursThree) {
  ASSERT_FALSE(assetDir().empty()) << "HB_ASSET_DIR must name the baked assets";
  MobilePaint& p = openPicture(GetParam());
  ASSERT_TRUE(p.usable());
  p.calculateResult();

  // Every paintable pixel painted in the reference's colour, as a careful child would.
  const auto ref = MobilePaintAccess::reference(p);
  const auto& mask = MobilePaintAccess::maskPixels(p);
  auto& px = MobilePaintAccess::workingPixels(p);
  auto& marked = MobilePaintAccess::markedPixels(p);
  for (std::size_t i = 0; i < marked.size(); ++i) {
    if (mask[4 * i + 3] > 128) continue;
    std::copy(&ref[4 * i], &ref[4 * i] + 4, &px[4 * i]);
    marked[i] = 1;
  }
  p.calculateResult();
  EXPECT_EQ(receiver.results, (std::vector<int>{1, 3})) << "matched " << p.matchedPixels() << " of "
                                                         << MobilePaintAccess::empty(p);
}

INSTANTIATE_TEST_SUITE_P(AllPictures, BakedPictureRating, ::testing::Range(1, kPictures + 1),
                         [](const ::testing::TestParamInfo<int>& param) { return "Picture" + std::to_string(param.param); });

}  // namespace
}  // namespace hb::test
