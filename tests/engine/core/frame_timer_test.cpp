#include "engine/core/frame_timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Clocks the test moves by hand: the wall clock and the thread's processor clock.
double gWall = 0;
double gCpu = 0;
int gCpuReads = 0;
double Wall() {
  return gWall;
}
double Cpu() {
  ++gCpuReads;
  return gCpu;
}

// What happens before a frame (between the last one's end and its start) and in it.
struct Span {
  double wall;
  double cpu;  // at most wall: the rest the thread waited for a core, or slept
};

struct Case {
  const char* name;
  std::vector<Span> gaps;    // before each frame
  std::vector<Span> frames;  // the frames themselves
  double lastCpu;            // what the last frame measures
  int cpuReads;              // reads of the processor clock over the run
};

TEST(FrameTimer, MeasuresTheProcessorTimeOfEachFrame) {
  const Case cases[] = {
      {"frames back to back share the read",
       {{0, 0}, {1e-6, 1e-6}, {1e-6, 1e-6}},
       {{1e-3, 1e-3}, {2e-3, 2e-3}, {5e-4, 5e-4}},
       5e-4,
       4},
      {"a frame kept waiting for a core",
       {{0, 0}, {1e-6, 1e-6}},
       {{1e-3, 1e-3}, {9e-3, 2e-3}},
       2e-3,
       3},
      {"a short gap with work in it",
       {{0, 0}, {1e-4, 1e-4}},
       {{1e-3, 1e-3}, {3e-3, 3e-3}},
       3e-3,
       3},
      {"a long pause before the frame (a window's)",
       {{0, 0}, {16e-3, 1e-3}},
       {{1e-3, 1e-3}, {3e-3, 3e-3}},
       3e-3,
       4},
      {"a gap that waited for a core",
       {{0, 0}, {4e-3, 1e-6}},
       {{1e-3, 1e-3}, {3e-3, 2e-3}},
       2e-3,
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gWall = 100, gCpu = 7, gCpuReads = 0;
    engine::FrameTimer timer(&Cpu, &Wall);
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      gWall += c.gaps[i].wall, gCpu += c.gaps[i].cpu;
      timer.Begin();
      gWall += c.frames[i].wall, gCpu += c.frames[i].cpu;
      timer.End();
      EXPECT_NEAR(timer.wallSeconds(), c.frames[i].wall, 1e-9);
    }
    EXPECT_NEAR(timer.cpuSeconds(), c.lastCpu, 1e-9);
    EXPECT_EQ(gCpuReads, c.cpuReads);
  }
}

}  // namespace
