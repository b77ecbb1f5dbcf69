#pragma once

#include <cstddef>
#include <vector>

#include "game/data/template_manager.h"

namespace game {

// The odds of the lucky wheel and the slot reward, read from their tables. The screens draw
// with Pick; the asset check prints the expected values so the economy can be read whole.
//
// Value is counted in diamonds: a diamond item at its count, a prop at its price in diamonds
// (what the player would otherwise pay for it), anything else at nothing.
class DrawOdds {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // The sum of the weights (negative ones count as nothing).
  static float Total(const std::vector<float>& weights);
  // The entry that r in [0, total] falls on, walking the weights in order. r at the very
  // total (or past it through rounding) takes the last entry with any weight, so a draw
  // always lands somewhere. kNone when no entry has weight.
  static std::size_t Pick(const std::vector<float>& weights, float r);

  // The slot table's weights and payouts, by key 1 to N.
  static std::vector<float> SlotWeights(const TemplateTable<SlotTemplate>& slots);
  static std::vector<int> SlotPayouts(const TemplateTable<SlotTemplate>& slots);

  // What `count` of item `itemId` is worth in diamonds.
  static double ItemValue(const TemplateTable<ItemTemplate>& items, int itemId, int count);
  // The expected worth of one draw of `row` at multiplier `tier`; with `diamondsOnly`, the
  // diamonds alone.
  static double WheelDrawValue(const WheelTemplate& row, int tier,
                               const TemplateTable<ItemTemplate>& items, bool diamondsOnly = false);
  // The expected diamonds of one pull.
  static double SlotPullValue(const TemplateTable<SlotTemplate>& slots);
};

}  // namespace game
