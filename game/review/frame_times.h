#pragma once

#include <vector>

namespace game {

// How long a stage's frames took, in milliseconds of processor time (the frame's whole work,
// drawing included where it draws, less what the bots did in it): the median, the 99th
// percentile and the longest. A frame far above the median is one a player feels as a hitch.
struct FrameTimeSummary {
  double medianMs = 0;
  double p99Ms = 0;
  double maxMs = 0;
  // The longest frame over the median (0 without frames).
  double worstRatio() const { return medianMs > 0 ? maxMs / medianMs : 0; }
};

// Collects the frame times of one stage.
class FrameTimes {
 public:
  void Add(double seconds) { ms_.push_back(static_cast<float>(seconds * 1000)); }
  void Clear() { ms_.clear(); }
  std::size_t count() const { return ms_.size(); }
  // Nearest-rank percentiles of what was added.
  FrameTimeSummary Summary() const;

 private:
  std::vector<float> ms_;
};

}  // namespace game
