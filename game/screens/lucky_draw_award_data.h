#pragma once

#include "game/data/award_data.h"

namespace game {

// One slot of the prize wheel: where it sits, what it pays at the current multiplier, and its
// weight among the slots.
struct LuckyDrawAwardData {
  int index = 0;
  AwardData awardData;
  float prob = 0;
};

}  // namespace game
