/*
 * Checks that a generator's state, saved as text, can be carried to another generator, and that
 * unreadable text is refused.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Draws(engine::Random& r) {
  std::vector<int> out;
  for (int i = 0; i < 8; ++i) out.push_back(r.Range(0, 1000));
  return out;
}

TEST(Random, AGeneratorGivenAnothersStateDrawsTheSameFromThen) {
  engine::Random a(7);
  Draws(a);
  // A different seed, so equal draws can only come from the copied state, taken after a has
  // already advanced.
  engine::Random b(99);
  ASSERT_TRUE(b.SetState(a.State()));
  EXPECT_EQ(Draws(b), Draws(a));
}

TEST(Random, AStateThatDoesNotReadLeavesTheGeneratorAsItWas) {
  engine::Random a(7);
  const std::string before = a.State();
  for (const char* bad : {"", "12 apples", "1 2 3"}) {
    EXPECT_FALSE(a.SetState(bad)) << bad;
    EXPECT_EQ(a.State(), before);
  }
  EXPECT_FALSE(a.SetState(before + " 5")) << "nothing may follow the state";
}

}  // namespace
