// Built-in assets by path: mapping, absence, sharing and release.
#include "platform/storage/Resources.h"

#include <gtest/gtest.h>

#include "StorageTestUtil.h"
#include "platform/storage/FileIo.h"

namespace hb::platform {
namespace {

// Runs Resources against a temporary asset root, except in the last test, which reads the build
// tree's own assets. The fixture is built anew for each test and holds one decodable picture, one
// .png whose bytes are plain text, and a small JSON file. Log lines go into a capture, so a test
// can tell quiet absence from a reported fault. Members are built in declaration order, which
// matters here: root is taken from dir, and resources is given both root and the log's sink.
class ResourcesTest : public ::testing::Test {
 protected:
  ResourcesTest() : root(dir.path()), resources(root, log.sink()) {
    std::filesystem::create_directories(root / "Mixer" / "Large");
    EXPECT_TRUE(writeFileAtomically(root / "Mixer" / "Large" / "7.png", test::encodedPattern(6, 4)).ok());
    test::writeBytes(root / "Mixer" / "Large" / "8.png", "this is no picture");
    test::writeBytes(root / "tune.json", "{\"a\":1}");
  }
  test::TempDir dir;
  std::filesystem::path root;
  test::LogCapture log;
  Resources resources;
};

TEST_F(ResourcesTest, PathsMapUnderTheAssetRoot) {
  EXPECT_EQ(resources.resolvePath("Mixer/Large/7.png"), root / "Mixer" / "Large" / "7.png");
  EXPECT_EQ(resources.resolvePath("Sounds/click.wav"), root / "Sounds" / "click.wav");
  // The last path steps into Mixer, back to the root and then above it, so a check of the leading
  // characters alone would miss it.
  for (const char* outside : {"", "/etc/passwd", "../secret.png", "Mixer/../../x"}) {
    SCOPED_TRACE(outside);
    EXPECT_TRUE(resources.resolvePath(outside).empty());
    EXPECT_FALSE(resources.loadFile(outside).ok());
  }
  auto json = resources.loadFile("tune.json");
  ASSERT_TRUE(json.ok()) << json.error();
  EXPECT_EQ(std::string(json->begin(), json->end()), "{\"a\":1}");
}

TEST_F(ResourcesTest, ImagesLoadByNameWithoutExtension) {
  auto image = resources.loadImage("Mixer/Large/7");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 6);
  EXPECT_EQ(image->rgba, test::patternImage(6, 4).rgba);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(ResourcesTest, AbsentAndBrokenAssetsReadAsAbsent) {
  EXPECT_EQ(resources.loadImage("Mixer/Large/99"), nullptr);
  EXPECT_EQ(resources.loadImage("Mixer/Large/7.png"), nullptr);  // the name is given without extension
  EXPECT_EQ(resources.loadImage(""), nullptr);
  EXPECT_EQ(resources.loadImage("../Mixer/Large/7"), nullptr);
  EXPECT_TRUE(log.lines.empty());  // absence is the caller's business
  // Loaded only after the log was seen empty, so the single line below must come from this file.
  EXPECT_EQ(resources.loadImage("Mixer/Large/8"), nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("8.png"), std::string::npos) << log.lines[0];
}

TEST_F(ResourcesTest, SharedWhileHeldAndReleasedWhenNobodyHoldsIt) {
  auto first = resources.loadImage("Mixer/Large/7");
  auto second = resources.loadImage("Mixer/Large/7");
  EXPECT_EQ(first, second);  // decoded once
  EXPECT_EQ(resources.loadedAssetCount(), 1u);
  EXPECT_EQ(resources.unloadUnusedAssets(), 0u);

  // A weak pointer lets the test see the image's end without prolonging its life.
  std::weak_ptr<const Image> watch = first;
  first.reset();
  second.reset();
  EXPECT_TRUE(watch.expired());  // the cache does not keep it alive
  EXPECT_EQ(resources.loadedAssetCount(), 0u);
  // The count above is already 0, yet one entry is still there to be dropped.
  EXPECT_EQ(resources.unloadUnusedAssets(), 1u);
  EXPECT_NE(resources.loadImage("Mixer/Large/7"), nullptr);
}

TEST_F(ResourcesTest, PrefetchFetchesOnlyMissingFilesAndIsReadyWhenEveryFetchHasEnded) {
  EXPECT_TRUE(resources.prefetch({"Mixer/Large/7.png", "Mixer/Large/99.png"})());  // no fetcher: nothing to wait for

  std::vector<std::string> asked;
  std::vector<std::function<void(bool)>> finish;
  // Each done callback is kept instead of called, so the test decides when a fetch ends.
  resources.setFetcher([&](const std::string& path, const std::filesystem::path& file, std::function<void(bool)> done) {
    asked.push_back(path);
    EXPECT_EQ(file, root / path);
    finish.push_back(std::move(done));
  });
  // The first file exists and the last path leaves the root, so only the middle two are asked for,
  // in the order given.
  auto ready = resources.prefetch({"Mixer/Large/7.png", "Mixer/Large/9.png", "Mixer/9Org.png", "../outside.png"});
  EXPECT_EQ(asked, (std::vector<std::string>{"Mixer/Large/9.png", "Mixer/9Org.png"}));
  EXPECT_FALSE(ready());
  // No file is written here: readiness follows the callbacks, not the disk.
  finish[0](true);
  EXPECT_FALSE(ready());
  finish[1](false);  // a failed fetch ends the wait too, and says so
  EXPECT_TRUE(ready());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "assets: could not fetch Mixer/9Org.png");
}

// The baked assets of the build tree, when the baker has produced them.
TEST(Resources, BuiltInPictureMaskLoadsFromTheAssetDir) {
  const std::string root = test::assetDir();
  // An empty root is tested first, as joining onto it would give a path relative to the working
  // directory.
  if (root.empty() || !std::filesystem::exists(std::filesystem::path(root) / "Mixer" / "Large" / "1.png"))
    GTEST_SKIP() << "no baked assets in HB_ASSET_DIR";
  Resources resources(root);
  auto mask = resources.loadImage("Mixer/Large/1");
  ASSERT_NE(mask, nullptr);
  EXPECT_GT(mask->width, 0);
  EXPECT_EQ(mask->rgba.size(), mask->byteCount());
}

}  // namespace
}  // namespace hb::platform
