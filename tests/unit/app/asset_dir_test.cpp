// Finding the baked assets from a build tree, an installed prefix, or an override.
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineFixture.h"
#include "app/AssetDir.h"

namespace hb::app {
namespace {

namespace fs = std::filesystem;

TEST(AssetDir, OverridesComeFirstThenTheBuildTreeThenTheInstalledShare) {
  // Bit flags, so that one case can lay out several places at once.
  enum Layout { None = 0, BuildTree = 1, Installed = 2, Elsewhere = 4 };
  struct Case {
    const char* what;
    int layout;
    bool option, environment;
    // An empty value with environment set stands for a variable that exists but is empty, which
    // must act like one that is not set.
    const char* envValue;  // when environment: relative to the root, "" for an empty variable
    const char* expect;    // relative to the root, "" for not found
  } cases[] = {
      {"--assets beats everything", BuildTree | Installed | Elsewhere, true, true, "bin/assets", "elsewhere"},
      {"HB_ASSET_DIR beats the build tree", BuildTree | Installed | Elsewhere, false, true, "elsewhere", "elsewhere"},
      {"an empty HB_ASSET_DIR is unset", BuildTree | Installed, false, true, "", "bin/assets"},
      {"the build tree beats the installed copy", BuildTree | Installed, false, false, "", "bin/assets"},
      {"installed: share beside bin", Installed, false, false, "", "share/huebrush"},
      {"a missing --assets does not fall through", BuildTree | Installed, true, false, "", ""},
      {"a missing HB_ASSET_DIR does not fall through", BuildTree | Installed, false, true, "elsewhere", ""},
      {"nothing anywhere", None, false, false, "", ""},
  };
  for (const Case& c : cases) {
    // A fresh root for each case, so folders made for one can't be found by the next.
    test::TempDir tmp;
    const fs::path root = tmp.path();
    fs::create_directories(root / "bin");
    if (c.layout & BuildTree) fs::create_directories(root / "bin/assets");
    if (c.layout & Installed) fs::create_directories(root / "share/huebrush");
    if (c.layout & Elsewhere) fs::create_directories(root / "elsewhere");
    AssetSearch search{.exeDir = root / "bin"};
    // The option names this folder whether or not the layout created it; leaving out Elsewhere is
    // what makes the missing --assets case.
    if (c.option) search.option = root / "elsewhere";
    // Joining an empty value to the root would give the root itself, an existing folder, so the
    // empty string is passed on as it is.
    if (c.environment) search.environment = *c.envValue ? (root / c.envValue).string() : std::string();
    AssetDirChoice got = findAssetDir(search);
    if (*c.expect) {
      EXPECT_EQ(got.dir, fs::absolute(root / c.expect)) << c.what;
    } else {
      EXPECT_TRUE(got.dir.empty()) << c.what << ": " << got.dir;
    }
  }
}

TEST(AssetDir, TheMessageNamesEveryPlaceSearched) {
  test::TempDir tmp;
  // Nothing is created under this prefix, so every lookup fails and the message has places to
  // list.
  const fs::path exe = fs::path(tmp.path()) / "prefix/bin";
  AssetDirChoice got = findAssetDir({.exeDir = exe});
  ASSERT_TRUE(got.dir.empty());
  const std::string message = got.notFoundMessage();
  EXPECT_NE(message.find((exe / "assets").string()), std::string::npos) << message;
  // The share folder is expected as a plain path beside bin, without a ".." in it.
  EXPECT_NE(message.find((fs::path(tmp.path()) / "prefix/share/huebrush").string()), std::string::npos) << message;

  // The variable's name after the path tells the user which setting to correct.
  AssetDirChoice env = findAssetDir({.environment = "/no/such/assets", .exeDir = exe});
  EXPECT_NE(env.notFoundMessage().find("/no/such/assets (HB_ASSET_DIR)"), std::string::npos) << env.notFoundMessage();
}

}  // namespace
}  // namespace hb::app
