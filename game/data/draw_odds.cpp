/*
 * Turns lists of weights into draws and expected values. Weights need not add up to 1: Total gives
 * the range to draw r from and Pick walks that range, both counting negatives as 0. The value
 * functions divide by the same Total, so the worths they give match the odds Pick plays. No state
 * is kept between calls.
 */
#include "game/data/draw_odds.h"

#include <algorithm>

namespace game {

namespace {

constexpr int kItemDiamond = 1;
constexpr int kItemProp = 2;

}  // namespace

float DrawOdds::Total(const std::vector<float>& weights) {
  float total = 0;
  for (float w : weights) total += std::max(w, 0.0f);
  return total;
}

// With weights {2, 0, 3}, r = 1 gives index 0, r = 2 gives index 2, and r = 5 runs off the end and
// gives index 2 through `last`.
std::size_t DrawOdds::Pick(const std::vector<float>& weights, float r) {
  std::size_t last = kNone;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    const float w = std::max(weights[i], 0.0f);
    // Skipped before `last` is set, so the fallback can't land on an entry without weight.
    if (w <= 0) continue;
    if (r < w) return i;
    r -= w;
    last = i;
  }
  return last;
}

namespace {

// One field of every slot row, by key 1 to N (a missing key reads as nothing).
template <class T, class Field>
std::vector<T> ByKey(const TemplateTable<SlotTemplate>& slots, Field field) {
  std::vector<T> out;
  for (std::size_t key = 1; key <= slots.size(); ++key) {
    const SlotTemplate* row = slots.Find(static_cast<int>(key));
    // A gap still adds an entry, which keeps index i at key i + 1 in both lists.
    out.push_back(row ? static_cast<T>(row->*field) : T{});
  }
  return out;
}

}  // namespace

std::vector<float> DrawOdds::SlotWeights(const TemplateTable<SlotTemplate>& slots) {
  return ByKey<float>(slots, &SlotTemplate::prob);
}

std::vector<int> DrawOdds::SlotPayouts(const TemplateTable<SlotTemplate>& slots) {
  return ByKey<int>(slots, &SlotTemplate::magnification);
}

double DrawOdds::ItemValue(const TemplateTable<ItemTemplate>& items, int itemId, int count) {
  const ItemTemplate* item = items.Find(itemId);
  if (!item) return 0;
  if (item->itemType == kItemDiamond) return count;
  if (item->itemType == kItemProp) return static_cast<double>(count) * item->diamondPrice;
  return 0;
}

double DrawOdds::WheelDrawValue(const WheelTemplate& row, int tier,
                                const TemplateTable<ItemTemplate>& items, bool diamondsOnly) {
  const float total = Total(row.prob);
  if (total <= 0) return 0;
  double value = 0;
  const std::size_t n = std::min({row.reward.size(), row.count.size(), row.prob.size()});
  for (std::size_t i = 0; i < n; ++i) {
    const ItemTemplate* item = items.Find(row.reward[i]);
    // The total still counts the skipped entries: 100 diamonds at weight 1 beside a prop at weight
    // 3 give 25, not 100.
    if (diamondsOnly && (!item || item->itemType != kItemDiamond)) continue;
    value += std::max(row.prob[i], 0.0f) / total * ItemValue(items, row.reward[i], row.count[i]);
  }
  return value * tier;
}

double DrawOdds::SlotPullValue(const TemplateTable<SlotTemplate>& slots) {
  const std::vector<float> weights = SlotWeights(slots);
  const std::vector<int> payouts = SlotPayouts(slots);
  const float total = Total(weights);
  if (total <= 0) return 0;
  double value = 0;
  for (std::size_t i = 0; i < weights.size(); ++i)
    value += std::max(weights[i], 0.0f) / total * payouts[i];
  return value;
}

}  // namespace game
