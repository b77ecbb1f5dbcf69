#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/review/stage_play.h"

namespace game {

// The plays of one stage by one player setting, added up.
struct SettingTally {
  int tries = 0;
  int wins = 0;
  int threeStars = 0;
  int starSum = 0;        // stars of the won plays
  int turnsOnWins = 0;    // turns the won plays took
  int closestRowSum = 0;  // lowest row a counting brick reached, over every play
  bool failed = false;    // a play could not be started

  void Add(const StagePlay& play);
  double WinRate() const { return tries ? static_cast<double>(wins) / tries : 0; }
  double ThreeStarRate() const { return tries ? static_cast<double>(threeStars) / tries : 0; }
  double MeanStars() const { return wins ? static_cast<double>(starSum) / wins : 0; }
  double MeanTurns() const { return wins ? static_cast<double>(turnsOnWins) / wins : 0; }
  double MeanClosestRow() const { return tries ? static_cast<double>(closestRowSum) / tries : 0; }
};

// How one stage fared with every setting.
struct StageDifficulty {
  int stage = 0;
  int stageTurns = 0;
  std::set<int> brickIds;
  std::vector<SettingTally> settings;  // in PlayerModel::Settings() order

  // One line holding every field, and back (for the worker that measured it to hand over).
  std::string Serialise() const;
  static std::optional<StageDifficulty> Parse(const std::string& line);
};

// The brick kinds a run meets, each with the first stage of the run it stands in.
std::map<int, int> FirstAppearances(const std::vector<StageDifficulty>& stages);

// The run as CSV: a header, then one row per stage in stage order (the win rates, stars,
// turns and closest rows per setting; the brick kinds first met at that stage).
std::string DifficultyCsv(const std::vector<StageDifficulty>& stages,
                          const std::vector<PlayerModel>& settings);

// A stage's line of the run's output.
std::string DifficultyLine(const StageDifficulty& s, const std::vector<PlayerModel>& settings);

// The figures the curve is judged by, per setting: the mean first-attempt win rate over a
// few bands of stages, the lowest stage, the stages under 20 %, the largest step between
// neighbours and the steps over 30 points.
std::string DifficultySummary(const std::vector<StageDifficulty>& stages,
                              const std::vector<PlayerModel>& settings);

}  // namespace game
