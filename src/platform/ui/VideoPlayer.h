// Plays a frame sequence into a RawImage: <folder>/<i>.png for i = 0..count-1 at the rate of
// <folder>/frames.json ({"fps": 12, "count": 24}). Only the frame on screen is held: each one is
// decoded when its turn comes and goes when the next replaces it, so a clip costs one frame
// however long it is (the tutorial's 36 frames of 512 x 512 held whole took 36 MiB, and as
// much again in the renderer). Missing or broken files log one line and leave the player
// stopped.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"

namespace hb::platform {

class RawImage;

class VideoPlayer : public Component {
 public:
  std::string folder = "Tutorial";
  RawImage* target = nullptr;  // null: the RawImage on the same object
  bool isLooping = true;
  bool playOnAwake = false;

  void play();
  void stop();  // back to the first frame
  void pause();
  bool isPlaying() const { return playing_; }
  int frame() const { return frame_; }
  int frameCount() const { return count_; }
  double time() const { return time_; }

  void start() override;
  void update() override;
  std::string_view typeName() const override { return "VideoPlayer"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  bool loadInfo();
  void show(int index);
  RawImage* output();
  bool infoLoaded_ = false, infoOk_ = false;
  float fps_ = 0;
  int count_ = 0;
  bool playing_ = false;
  double time_ = 0;
  int frame_ = 0;
};

}  // namespace hb::platform
