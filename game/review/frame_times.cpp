/*
 * Works out a stage's median, 99th percentile and longest frame from a sorted copy, leaving the
 * collected order alone.
 */
#include "game/review/frame_times.h"

#include <algorithm>
#include <cmath>

namespace game {

FrameTimeSummary FrameTimes::Summary() const {
  FrameTimeSummary s;
  if (ms_.empty()) return s;
  std::vector<float> sorted = ms_;
  std::sort(sorted.begin(), sorted.end());
  // The value at the rank ceil(p * n), counted from 1.
  auto rank = [&](double p) {
    const auto r = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    // Ten samples at p 0.99 give rank 10, index 9.
    return static_cast<double>(sorted[std::clamp<std::size_t>(r, 1, sorted.size()) - 1]);
  };
  s.medianMs = rank(0.5);
  s.p99Ms = rank(0.99);
  s.maxMs = sorted.back();
  return s;
}

}  // namespace game
