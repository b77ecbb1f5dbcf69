#include "game/generator/difficulty_curve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game::levelgen {
namespace {

// The curve keeps the promises the stages are shaped to: the first ten stages nearly always
// won, a climb to 50-60 % by stage 300 that stays there, a hard stage every tenth with an
// easier one after it, and no other step between neighbours wider than 30 points.
TEST(DifficultyCurve, KeepsItsPromises) {
  for (int stage = 1; stage <= 10; ++stage) EXPECT_GE(TargetWinRate(stage), 0.9) << stage;
  for (int stage : {299, 305, 455, 5005}) {
    EXPECT_GE(TargetWinRate(stage), 0.5) << stage;
    EXPECT_LE(TargetWinRate(stage), 0.6) << stage;
  }
  for (int stage = 2; stage <= 400; ++stage) {
    SCOPED_TRACE(stage);
    const double step = TargetWinRate(stage) - TargetWinRate(stage - 1);
    if (IsHardStage(stage)) {
      EXPECT_LT(step, -0.1) << "a planned hard stage";
    } else if (IsHardStage(stage - 1)) {
      EXPECT_GT(step, 0.1) << "the easier one after it";
    } else {
      EXPECT_LE(std::fabs(step), 0.3);
      EXPECT_LE(step, 0.0) << "otherwise the curve only climbs";
    }
  }
  EXPECT_FALSE(IsHardStage(10)) << "the learnt stages have no hard one";
  EXPECT_TRUE(IsHardStage(20));
}

}  // namespace
}  // namespace game::levelgen
