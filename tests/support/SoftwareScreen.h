// A scenario fixture whose frames are drawn on the software renderer, as a window draws them,
// with decoration at a watched window's pace: for tests that count the frames a screen draws.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backend/sdl/SdlBackend.h"

namespace hb::test {

template <class Fixture>
class SoftwareScreen : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    std::string error;
    window = platform::SdlBackend::create(this->engine, {.headless = true, .width = 540, .height = 960}, error);
    ASSERT_TRUE(window) << error;
    this->engine.setRenderer(window.get());
    this->engine.decoration().setWatchedPace();
  }
  void TearDown() override {
    this->engine.setRenderer(nullptr);
    Fixture::TearDown();
  }
  // Frames drawn over `seconds` of frames at 1/60 s.
  long drawnOver(float seconds) {
    const long before = this->engine.framesDrawn();
    this->backend.seconds(seconds);
    return this->engine.framesDrawn() - before;
  }

  std::unique_ptr<platform::SdlBackend> window;
};

}  // namespace hb::test
