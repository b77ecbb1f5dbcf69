/*
 * Checks the easing functions, which map a progress from 0 to 1 onto an eased value, and the
 * conversion between curves and their names. One test runs shared rules over a list of curves,
 * another pins single points per curve, and the last checks that name parsing is exact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/ease.h"

namespace {

using engine::Ease;

// The shared checks cover just the curves listed here, so a new one has to be added by hand.
constexpr Ease kAll[] = {
    Ease::Linear,      Ease::InSine,     Ease::OutSine,      Ease::InOutSine, Ease::InQuad,
    Ease::OutQuad,     Ease::InOutQuad,  Ease::InCubic,      Ease::OutCubic,  Ease::InOutCubic,
    Ease::InQuart,     Ease::OutQuart,   Ease::InOutQuart,   Ease::InQuint,   Ease::OutQuint,
    Ease::InOutQuint,  Ease::InExpo,     Ease::OutExpo,      Ease::InOutExpo, Ease::InCirc,
    Ease::OutCirc,     Ease::InOutCirc,  Ease::InBack,       Ease::OutBack,   Ease::InOutBack,
    Ease::InElastic,   Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(EaseTest, EveryCurveRunsFromZeroToOneAndNamesRoundTrip) {
  for (Ease e : kAll) {
    SCOPED_TRACE(std::string(engine::EaseName(e)));
    EXPECT_NEAR(engine::EaseValue(e, 0), 0, 1e-5);
    EXPECT_NEAR(engine::EaseValue(e, 1), 1, 1e-5);
    // Out of range progress is clamped, not extrapolated.
    EXPECT_NEAR(engine::EaseValue(e, -0.5f), 0, 1e-5);
    EXPECT_NEAR(engine::EaseValue(e, 1.5f), 1, 1e-5);
    EXPECT_EQ(engine::ParseEase(engine::EaseName(e)), e);
    // InOut curves pass through the middle.
    if (engine::EaseName(e).substr(0, 5) == "InOut") {
      EXPECT_NEAR(engine::EaseValue(e, 0.5f), 0.5f, 1e-5);
    }
  }
}

// The numbers follow from the curve formulas: InQuad at 0.5 is 0.5 squared, 0.25, and OutQuad
// mirrors it as 1 - 0.25 = 0.75. InOutQuad at 0.25 is 2 * 0.0625 = 0.125. The Back and Elastic
// curves may leave the range 0 to 1 on the way, as InBack does with -0.0876975.
TEST(EaseTest, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InQuint, 0.5f, 0.03125f},     {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InCirc, 0.5f, 0.1339746f},
      {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::EaseName(c.ease)));
    EXPECT_NEAR(engine::EaseValue(c.ease, c.t), c.expected, 1e-5);
  }
}

TEST(EaseTest, UnknownNamesParseToNothing) {
  // Case and spaces count: a lower-case name or a trailing blank gives an empty result instead of
  // a near match.
  EXPECT_FALSE(engine::ParseEase("outback"));
  EXPECT_FALSE(engine::ParseEase(""));
  EXPECT_FALSE(engine::ParseEase("OutBack "));
  EXPECT_EQ(engine::ParseEase("OutBack"), Ease::OutBack);
}

}  // namespace
