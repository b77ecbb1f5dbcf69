#include "game/generator/difficulty_curve.h"

#include <algorithm>

namespace game::levelgen {

namespace {

constexpr int kLearnt = 10;  // stages won nearly always
constexpr double kLearntRate = 0.95;
constexpr double kFrom = 0.92;  // the climb starts here after the learnt stages ...
constexpr double kTo = 0.55;    // ... and ends here
constexpr int kTail = 300;      // ... at this stage
constexpr double kHardDip = 0.15;
constexpr double kEasyLift = 0.07;
// What the shaping of stages 1-300 (40 tries a round, seeds 3 to 6) settled on at the tail.
constexpr double kTailScale = 0.57;
constexpr double kTailHardScale = 0.69;
constexpr double kTailEasyScale = 0.51;

}  // namespace

bool IsHardStage(int stage) {
  return stage >= 2 * kLearnt && stage % 10 == 0;
}

double TargetWinRate(int stage) {
  if (stage <= kLearnt) return kLearntRate;
  const double climb = std::min(1.0, static_cast<double>(stage - kLearnt) / (kTail - kLearnt));
  double rate = kFrom + (kTo - kFrom) * climb;
  if (IsHardStage(stage)) rate -= kHardDip;
  if (IsHardStage(stage - 1)) rate += kEasyLift;
  return rate;
}

double TailLifeScale(int stage) {
  if (IsHardStage(stage)) return kTailHardScale;
  if (IsHardStage(stage - 1)) return kTailEasyScale;
  return kTailScale;
}

}  // namespace game::levelgen
