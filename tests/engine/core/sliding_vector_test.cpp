#include "engine/core/sliding_vector.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

// Adds, drops at the front and shrinks in the rhythms a particle system has (as many dropped
// as added, bursts, all dropped at once, cut short) and checks the kept elements against a
// queue after every step: moving them back to the start when the block is full must keep them
// all, in order.
TEST(SlidingVectorTest, KeepsWhatAQueueKeepsThroughAddsDropsAndShrinks) {
  enum Op { Add, DropFront, Shrink };
  struct Step {
    Op op;
    int count;
  };
  const std::vector<Step> steps = {
      {Add, 5},       {DropFront, 2}, {Add, 1},        {DropFront, 1},  {Add, 1},
      {DropFront, 1}, {Add, 1},       {DropFront, 1},  {Add, 1},        {DropFront, 1},
      {Add, 9},       {DropFront, 3}, {Shrink, 6},     {Add, 2},        {DropFront, 8},
      {Add, 3},       {Shrink, 0},    {Add, 40},       {DropFront, 39}, {Add, 1},
      {DropFront, 1}, {Add, 33},      {DropFront, 34}, {Add, 2},
  };
  engine::SlidingVector<int> kept;
  std::deque<int> expected;
  int next = 0;
  for (std::size_t s = 0; s < steps.size(); ++s) {
    const Step& step = steps[s];
    for (int i = 0; i < step.count && step.op == Add; ++i) {
      kept.push_back(next);
      expected.push_back(next++);
    }
    if (step.op == DropFront) {
      kept.DropFront(static_cast<std::size_t>(step.count));
      expected.erase(expected.begin(), expected.begin() + step.count);
    }
    if (step.op == Shrink) {
      kept.Shrink(static_cast<std::size_t>(step.count));
      expected.resize(static_cast<std::size_t>(step.count));
    }
    SCOPED_TRACE(testing::Message() << "after step " << s);
    ASSERT_EQ(kept.size(), expected.size());
    EXPECT_EQ(kept.empty(), expected.empty());
    EXPECT_EQ(std::vector<int>(kept.begin(), kept.end()),
              std::vector<int>(expected.begin(), expected.end()));
    if (!expected.empty()) {
      EXPECT_EQ(kept.front(), expected.front());
      EXPECT_EQ(kept.back(), expected.back());
    }
  }
}

}  // namespace
