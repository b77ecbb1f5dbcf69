#pragma once

#include <string>
#include <vector>

#include "game/data/template_manager.h"

namespace game {

// The diamond economy read from the tables: what a stage earns, what a draw, a multiplier and
// a pull are worth, and what things cost. `brickvolley --check-assets` prints it, and faults a
// table that breaks the rules the economy is designed to: a multiplier costs what it adds to a
// draw in expectation (within kPriceTolerance), and a paid draw returns between kPaidDrawLow
// and kPaidDrawHigh of its price.
class EconomyReport {
 public:
  static constexpr double kPriceTolerance = 0.10;
  static constexpr double kPaidDrawLow = 0.85;
  static constexpr double kPaidDrawHigh = 1.0;

  explicit EconomyReport(const TemplateManager& tables) : t_(tables) {}

  // One line per figure, for people.
  std::vector<std::string> Lines(int freeDrawsADay) const;
  // The broken rules, one line each ("Template/WheelTemplate.txt: ..."); empty when all hold.
  std::vector<std::string> Faults() const;

  // Diamonds the stage chests of stages 1 to `lastStage` hold, diamond items only.
  double ChestDiamonds(int lastStage) const;
  // The stage of the last chest.
  int LastChestStage() const;

 private:
  const TemplateManager& t_;
};

}  // namespace game
