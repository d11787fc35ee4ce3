// A headless engine for tests: quiet log, fixed 1/60 s frames, a 540 x 960 portrait screen.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"

namespace hb::test {

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() : backend(engine) {
    engine.log().setEcho(false);
    engine.screen() = {540, 960, 160};
  }
  // Objects go while the test's fixture members (journals, doubles) still exist.
  void TearDown() override {
    for (auto* root : engine.rootObjects()) engine.destroy(*root);
    engine.step(platform::HeadlessBackend::kStep);
  }
  platform::Engine engine;
  platform::HeadlessBackend backend;
};

// The baked assets of the build tree (set by CTest), or empty when run by hand without it.
inline std::string assetDir() {
  const char* d = std::getenv("HB_ASSET_DIR");
  return d ? d : "";
}

// A fresh empty folder under the system temp dir, removed when the object goes.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hbtest-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data()) ? tmpl : std::string{};
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace hb::test
