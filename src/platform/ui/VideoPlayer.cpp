/*
 * Turns elapsed time into a frame number and loads that frame's texture into the output image when
 * the number changes. The clip's rate and length are read on the first play; until that succeeds
 * the frame count is 0, which makes update and show do nothing.
 */
#include "platform/ui/VideoPlayer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace hb::platform {

namespace {
constexpr int kMaxFrames = 2000;  // a tutorial clip; more than this is a broken frames.json
}

RawImage* VideoPlayer::output() { return target ? target : gameObject().getComponent<RawImage>(); }

bool VideoPlayer::loadInfo() {
  if (infoLoaded_) return infoOk_;
  // Set before the attempt, so a failed read is neither repeated nor logged again. A folder
  // changed after this point does not reload the rate and count.
  infoLoaded_ = true;
  Resources* res = engine().services().get<Resources>();
  if (!res) {
    engine().log().warning("VideoPlayer: no asset loader; the video stays stopped");
    return false;
  }
  std::string path = folder + "/frames.json";
  auto bytes = res->loadFile(path);
  if (!bytes) {
    engine().log().warning("VideoPlayer: cannot read " + path + "; the video stays stopped");
    return false;
  }
  // With exceptions turned off, malformed text gives a discarded value, which fails the is_object
  // test below.
  auto doc = nlohmann::json::parse(bytes.value().begin(), bytes.value().end(), nullptr, false);
  if (!doc.is_object() || !doc.contains("fps") || !doc["fps"].is_number() || !doc.contains("count") ||
      !doc["count"].is_number_integer()) {
    engine().log().warning("VideoPlayer: " + path + " needs numbers \"fps\" and \"count\"");
    return false;
  }
  fps_ = doc["fps"].get<float>();
  count_ = doc["count"].get<int>();
  // Written as a negated comparison so that a NaN rate is refused too.
  if (!(fps_ > 0) || count_ <= 0 || count_ > kMaxFrames) {
    engine().log().warning("VideoPlayer: " + path + " has an unusable fps or frame count");
    count_ = 0;
    return false;
  }
  infoOk_ = true;
  return true;
}

void VideoPlayer::show(int index) {
  RawImage* out = output();
  if (!out || index < 0 || index >= count_) return;
  // A missing frame keeps the previous one on screen.
  if (auto frame = loadTextureAsset(engine(), folder + "/" + std::to_string(index))) out->texture = std::move(frame);
}

void VideoPlayer::play() {
  if (!loadInfo()) return;
  if (!playing_) {
    playing_ = true;
    show(frame_);
  }
}

void VideoPlayer::pause() { playing_ = false; }

void VideoPlayer::stop() {
  playing_ = false;
  time_ = 0;
  frame_ = 0;
  if (infoOk_) show(0);
}

void VideoPlayer::start() {
  if (playOnAwake) play();
}

void VideoPlayer::update() {
  if (!playing_ || count_ <= 0) return;
  time_ += engine().time().deltaTime;
  int f = static_cast<int>(std::floor(time_ * fps_));
  if (f >= count_) {
    if (isLooping) {
      // At 12 fps and 24 frames the clip lasts 2 s: a time of 2.25 s gives frame 27, wraps to 0.25
      // s and shows frame 3. The modulo keeps the index valid if rounding lands on the count
      // itself.
      double length = count_ / static_cast<double>(fps_);
      time_ = std::fmod(time_, length);
      f = static_cast<int>(std::floor(time_ * fps_)) % count_;
    } else {
      f = count_ - 1;
      playing_ = false;
    }
  }
  // Several updates can fall within one frame of the clip, so the texture is loaded only when the
  // index moves.
  if (f != frame_) {
    frame_ = f;
    show(f);
  }
}

void VideoPlayer::dumpState(nlohmann::json& out) const {
  out["isPlaying"] = playing_;
  out["frame"] = frame_;
  out["frameCount"] = count_;
}

}  // namespace hb::platform
