#include "platform/core/DecorationClock.h"

#include <algorithm>

namespace hb::platform {

void DecorationClock::beginFrame(double now, float dt) {
  // Frame times are sums of 1/60: a period of 1/30 must tick on every second frame.
  constexpr double kSlack = 1e-6;
  wanted_ = false;
  const bool rest = resting(now);
  // The frame that ends a rest may come after a long sleep: none of that time was decoration's.
  if (!rest && !rested_) pending_ += dt;
  rested_ = rest;
  ticking_ = !rest && (period_ <= 0 || now + kSlack >= lastTick_ + period_);
  if (!ticking_) return;
  delta_ = pending_;
  pending_ = 0;
  lastTick_ = now;
}

double DecorationClock::nextTick(double now) const {
  if (!wanted_ || resting(now)) return kNever;
  return std::max(now, lastTick_ + period_);
}

}  // namespace hb::platform
