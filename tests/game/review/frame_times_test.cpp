/*
 * Feeds each case's frame times to a fresh FrameTimes and checks the median, 99th percentile,
 * maximum and worst ratio of its summary.
 */
#include "game/review/frame_times.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Nearest-rank percentiles over a stage's frames, in milliseconds.
TEST(FrameTimesTest, MedianP99AndLongestOfAStage) {
  struct Case {
    const char* name;
    std::vector<double> ms;
    double median, p99, max;
  };
  // The 99th percentile is rank 198 of 200, so one hitch shows only in the maximum.
  std::vector<double> steadyWithOneHitch(200, 2.0);
  steadyWithOneHitch[57] = 30.0;
  // Sorted, ranks 98 to 100 hold 9, 9 and 12, so rank 99 gives 9.
  std::vector<double> threeHitches(100, 1.0);
  threeHitches[3] = threeHitches[4] = 9.0;
  threeHitches[5] = 12.0;
  const Case cases[] = {
      {"no frames", {}, 0, 0, 0},
      {"one frame", {4}, 4, 4, 4},
      {"odd count, unsorted", {3, 1, 2}, 2, 3, 3},
      {"even count takes the lower middle", {1, 2, 3, 4}, 2, 4, 4},
      {"one hitch in 200 is above the 99th percentile", steadyWithOneHitch, 2, 2, 30},
      {"three hitches in 100 reach it", threeHitches, 1, 9, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::FrameTimes times;
    // Add takes seconds; the summary answers in milliseconds.
    for (double ms : c.ms) times.Add(ms / 1000);
    const game::FrameTimeSummary s = times.Summary();
    EXPECT_NEAR(s.medianMs, c.median, 1e-4);
    EXPECT_NEAR(s.p99Ms, c.p99, 1e-4);
    EXPECT_NEAR(s.maxMs, c.max, 1e-4);
    // With no frames the median is 0, and the ratio must be 0 too.
    EXPECT_NEAR(s.worstRatio(), c.median > 0 ? c.max / c.median : 0, 1e-4);
  }
}

}  // namespace
