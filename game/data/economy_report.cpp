/*
 * Works out what play earns and what things cost in diamonds, as text lines. Lines prints the
 * figures and Faults compares two of them with the design limits; both take their worths from
 * DrawOdds, so the printed and the checked numbers agree. Earnings per won stage are the chest
 * average plus one slot pull, and that sum is the yardstick for the free draws. The tables are
 * only read, through the reference held in t_.
 */
#include "game/data/economy_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/data/draw_odds.h"
#include "game/data/game_config.h"

namespace game {

namespace {

constexpr int kItemDiamond = 1;
constexpr int kItemProp = 2;
constexpr const char* kWheelFile = "Template/WheelTemplate.txt";

std::string Fixed(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

}  // namespace

// A chest counts only when its reward id is found in the item table and is a diamond item; props
// in chests add nothing here.
double EconomyReport::ChestDiamonds(int lastStage) const {
  double diamonds = 0;
  for (const ChestTemplate& chest : t_.GetChestTemplate()) {
    const ItemTemplate* item = t_.GetItemTemplate().Find(chest.reward);
    if (chest.stage <= lastStage && item && item->itemType == kItemDiamond) diamonds += chest.count;
  }
  return diamonds;
}

// Gives 0 for a table without chests, which Lines tests before it divides.
int EconomyReport::LastChestStage() const {
  int last = 0;
  for (const ChestTemplate& chest : t_.GetChestTemplate()) last = std::max(last, chest.stage);
  return last;
}

std::vector<std::string> EconomyReport::Lines(int freeDrawsADay) const {
  std::vector<std::string> out;
  const auto& items = t_.GetItemTemplate();
  const double pull = DrawOdds::SlotPullValue(t_.GetSlotTemplate());
  const int last = LastChestStage();
  // Spreads the chests evenly over the stages: 300 diamonds up to stage 30 make 10 a stage.
  const double chests = last > 0 ? ChestDiamonds(last) / last : 0;
  out.push_back("economy: a won stage earns " + Fixed(chests + pull) +
                " diamonds in expectation: " + Fixed(chests) + " from chests (stages 1-" +
                std::to_string(last) + ") and " + Fixed(pull) + " from its slot pull");
  // The worth of the row visited just before, so "adds" compares neighbours in table order and
  // means a step up from the tier below only while the rows run by rising id.
  double before = 0;
  for (const WheelTemplate& row : t_.GetWheelTemplate()) {
    // The row's id doubles as its multiplier, so tier 3 is worth three times its single draw.
    const double value = DrawOdds::WheelDrawValue(row, row.id, items);
    const double diamonds = DrawOdds::WheelDrawValue(row, row.id, items, true);
    std::string line = "economy: wheel tier " + std::to_string(row.id) + " (x" +
                       std::to_string(row.id) + "): a draw is worth " + Fixed(value) +
                       " diamonds (" + Fixed(diamonds) + " of them as diamonds, the rest as props)";
    if (row.id == 1) {
      line += "; a paid draw costs " + std::to_string(GameConfig::LuckyDrawPrice);
    } else {
      line += "; the tier costs " + std::to_string(row.upgradeDiamond) + " and adds " +
              Fixed(value - before);
    }
    out.push_back(line);
    before = value;
  }
  if (const WheelTemplate* first = t_.GetWheelTemplate().Find(1)) {
    // For example, 3 free draws worth 90 each make 270 diamonds, or 10 won stages at 27 a stage.
    // Without a tier 1 row the line is left out.
    const double day = freeDrawsADay * DrawOdds::WheelDrawValue(*first, 1, items);
    out.push_back("economy: " + std::to_string(freeDrawsADay) + " free draws a day are worth " +
                  Fixed(day) + " diamonds, as much as " +
                  Fixed(chests + pull > 0 ? day / (chests + pull) : 0) + " won stages");
  }
  out.push_back("economy: a slot pull pays " + Fixed(pull) + " diamonds");
  // 0 means no priced ball so far. It can't clash with a real price, since prices of 0 or less are
  // skipped, and with no priced ball the range prints as 0-0.
  int cheapest = 0, dearest = 0;
  for (const BallTemplate& ball : t_.GetBallTemplate()) {
    if (ball.price <= 0) continue;
    cheapest = cheapest == 0 ? ball.price : std::min(cheapest, ball.price);
    dearest = std::max(dearest, ball.price);
  }
  std::string props;
  for (const ItemTemplate& item : items) {
    if (item.itemType != kItemProp || item.diamondPrice <= 0) continue;
    props += (props.empty() ? "" : ", ") + item.itemName + " " + std::to_string(item.diamondPrice);
  }
  out.push_back("economy: prices: ball skins " + std::to_string(cheapest) + "-" +
                std::to_string(dearest) + ", props " + props + ", revive " +
                std::to_string(GameConfig::Re_Bitrh_Coin) + ", paid draw " +
                std::to_string(GameConfig::LuckyDrawPrice));
  return out;
}

std::vector<std::string> EconomyReport::Faults() const {
  std::vector<std::string> out;
  const auto& items = t_.GetItemTemplate();
  const auto& wheels = t_.GetWheelTemplate();
  if (const WheelTemplate* first = wheels.Find(1)) {
    // At a price of 100, a draw worth 90 gives 0.9 and passes, while one worth 80 is reported as
    // 80.0%.
    const double ratio = DrawOdds::WheelDrawValue(*first, 1, items) / GameConfig::LuckyDrawPrice;
    if (ratio < kPaidDrawLow || ratio > kPaidDrawHigh)
      out.push_back(std::string(kWheelFile) + ": tier 1: a paid draw returns " +
                    Fixed(ratio * 100) + "% of its price; it should return " +
                    Fixed(kPaidDrawLow * 100) + "-" + Fixed(kPaidDrawHigh * 100) + "%");
  }
  for (const WheelTemplate& row : wheels) {
    const WheelTemplate* below = wheels.Find(row.id - 1);
    // A tier with no row one id below has nothing to be measured against, so its price goes
    // unchecked.
    if (!below) continue;
    const double adds = DrawOdds::WheelDrawValue(row, row.id, items) -
                        DrawOdds::WheelDrawValue(*below, below->id, items);
    // The tolerance scales with the added worth, not with the price: a tier adding 90 may be off
    // by 9, so a price of 95 passes and 100 is reported. When a tier adds nothing only a price of
    // 0 passes, and when it adds less than nothing every price is reported.
    if (std::abs(row.upgradeDiamond - adds) > kPriceTolerance * adds)
      out.push_back(std::string(kWheelFile) + ": tier " + std::to_string(row.id) + " costs " +
                    std::to_string(row.upgradeDiamond) + " but adds " + Fixed(adds) +
                    " to a draw in expectation");
  }
  return out;
}

}  // namespace game
