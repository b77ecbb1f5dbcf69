#include "engine/core/recent_calls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A stand-in asked a call a frame for a long run holds the latest calls, not all of them.
TEST(RecentCallsTest, KeepsTheLatestInOrderAndCountsThemAll) {
  engine::RecentCalls calls;
  for (int i = 0; i < 3; ++i) calls.Add(std::to_string(i));
  EXPECT_EQ(calls.latest(), (std::vector<std::string>{"0", "1", "2"}));
  for (int i = 3; i < 100000; ++i) calls.Add(std::to_string(i));
  EXPECT_EQ(calls.total(), 100000u);
  EXPECT_GE(calls.latest().size(), engine::RecentCalls::kKept);
  EXPECT_LE(calls.latest().size(), 2 * engine::RecentCalls::kKept);
  EXPECT_EQ(calls.latest().back(), "99999");
  EXPECT_EQ(calls.latest()[calls.latest().size() - 2], "99998");
}

}  // namespace
