/*
 * Adds up single plays into tallies and turns the tallies into text. Add feeds one play at a time
 * into a setting's tally, and Serialise and Parse carry a finished stage as one line of text
 * between processes. The CSV, the stage line and the summary are then built from those stages. A
 * tally is tied to its player setting by position alone, so the settings passed to the report
 * functions must be in the order the plays were tallied.
 */
#include "game/review/difficulty_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace game {

namespace {

constexpr double kLowRate = 0.2;  // the practised setting should never fall under this
constexpr double kBigStep = 0.3;  // neighbours further apart than this are a jump

// Rounds to a whole percent, so 0.347 gives "35%".
std::string Percent(double rate) {
  char text[16];
  std::snprintf(text, sizeof text, "%.0f%%", rate * 100);
  return text;
}

std::string Fixed(double v, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", digits, v);
  return text;
}

}  // namespace

// A play that could not start sets the flag and is not counted as a try, so it leaves the rates
// alone. Two wins with 3 and 2 stars and one loss give tries 3, wins 2, starSum 5: a win rate of
// 0.667 and 2.5 mean stars.
void SettingTally::Add(const StagePlay& play) {
  if (!play.ok) {
    failed = true;
    return;
  }
  ++tries;
  if (play.won) {
    ++wins;
    starSum += play.stars;
    turnsOnWins += play.turns;
    threeStars += play.stars >= 3;
  }
  // Lost plays count here too, because this mean is divided by tries, while stars and turns are
  // divided by wins.
  closestRowSum += play.closestRow;
}

// Each list is preceded by its length, and the field order must match Parse. Stage 7 with 12
// turns, bricks 1 and 4 and one setting starts "7 12 2 1 4 1", followed by that setting's seven
// numbers.
std::string StageDifficulty::Serialise() const {
  std::ostringstream out;
  out << stage << ' ' << stageTurns << ' ' << brickIds.size();
  for (int id : brickIds) out << ' ' << id;
  out << ' ' << settings.size();
  for (const SettingTally& t : settings) {
    out << ' ' << t.tries << ' ' << t.wins << ' ' << t.threeStars << ' ' << t.starSum << ' '
        << t.turnsOnWins << ' ' << t.closestRowSum << ' ' << t.failed;
  }
  return out.str();
}

std::optional<StageDifficulty> StageDifficulty::Parse(const std::string& line) {
  std::istringstream in(line);
  StageDifficulty s;
  std::size_t ids = 0, settings = 0;
  // The counts are checked before they drive a loop or a resize, so a garbled line cannot ask for
  // a huge allocation. A stage with more than 64 brick ids or 8 settings is refused.
  if (!(in >> s.stage >> s.stageTurns >> ids) || ids > 64) return std::nullopt;
  for (std::size_t i = 0; i < ids; ++i) {
    int id = 0;
    if (!(in >> id)) return std::nullopt;
    s.brickIds.insert(id);
  }
  if (!(in >> settings) || settings > 8) return std::nullopt;
  s.settings.resize(settings);
  for (SettingTally& t : s.settings) {
    if (!(in >> t.tries >> t.wins >> t.threeStars >> t.starSum >> t.turnsOnWins >>
          t.closestRowSum >> t.failed))
      return std::nullopt;
  }
  return s;
}

std::map<int, int> FirstAppearances(const std::vector<StageDifficulty>& stages) {
  std::map<int, int> first;
  for (const StageDifficulty& s : stages) {
    for (int id : s.brickIds) {
      // emplace leaves an existing entry alone, and the minimum then makes the result independent
      // of stage order: a brick met in stage 9 and then in stage 4 ends at 4.
      auto [at, added] = first.emplace(id, s.stage);
      if (!added) at->second = std::min(at->second, s.stage);
    }
  }
  return first;
}

std::string DifficultyCsv(const std::vector<StageDifficulty>& stages,
                          const std::vector<PlayerModel>& settings) {
  std::map<int, std::vector<int>> newAt;
  for (const auto& [id, stage] : FirstAppearances(stages)) newAt[stage].push_back(id);
  std::ostringstream out;
  out << "stage,stage_turns";
  for (const PlayerModel& m : settings) {
    // These names must stay in the order in which the row loop below writes its values.
    for (const char* field : {"tries", "first_attempt_win_rate", "mean_stars", "three_star_rate",
                              "mean_turns_of_wins", "mean_closest_row"})
      out << ',' << m.name << '_' << field;
  }
  out << ",first_bricks\n";
  for (const StageDifficulty& s : stages) {
    out << s.stage << ',' << s.stageTurns;
    for (std::size_t i = 0; i < settings.size(); ++i) {
      // A stage with fewer tallies gets zeros, which keeps the later columns under their headers.
      const SettingTally t = i < s.settings.size() ? s.settings[i] : SettingTally{};
      out << ',' << t.tries << ',' << Fixed(t.WinRate(), 3) << ',' << Fixed(t.MeanStars(), 2) << ','
          << Fixed(t.ThreeStarRate(), 3) << ',' << Fixed(t.MeanTurns(), 2) << ','
          << Fixed(t.MeanClosestRow(), 2);
    }
    out << ',';
    const auto ids = newAt.find(s.stage);
    if (ids != newAt.end()) {
      // Spaces rather than commas keep the ids in one CSV cell.
      for (std::size_t k = 0; k < ids->second.size(); ++k) out << (k ? " " : "") << ids->second[k];
    }
    out << '\n';
  }
  return out.str();
}

std::string DifficultyLine(const StageDifficulty& s, const std::vector<PlayerModel>& settings) {
  std::ostringstream out;
  out << "stage " << s.stage << " (" << s.stageTurns << " turns):";
  for (std::size_t i = 0; i < settings.size() && i < s.settings.size(); ++i) {
    const SettingTally& t = s.settings[i];
    out << (i ? ";" : "") << ' ' << settings[i].name << ' ' << Percent(t.WinRate()) << " of "
        << t.tries << " at the first attempt, " << Fixed(t.MeanStars(), 1) << " stars ("
        << Percent(t.ThreeStarRate()) << " three), " << Fixed(t.MeanTurns(), 1)
        << " turns, closest row " << Fixed(t.MeanClosestRow(), 1);
    if (t.failed) out << ", A PLAY COULD NOT START";
  }
  return out.str();
}

std::string DifficultySummary(const std::vector<StageDifficulty>& stages,
                              const std::vector<PlayerModel>& settings) {
  std::ostringstream out;
  const int bands[][2] = {{1, 10},    {11, 50},   {51, 100},  {101, 150},
                          {151, 200}, {201, 250}, {251, 300}, {301, 1000000}};
  for (std::size_t i = 0; i < settings.size(); ++i) {
    // A missing tally counts as a rate of 0.
    const auto rate = [i](const StageDifficulty& s) {
      return i < s.settings.size() ? s.settings[i].WinRate() : 0.0;
    };
    out << settings[i].name << ":";
    double all = 0;
    for (const auto& band : bands) {
      double sum = 0;
      int n = 0;
      for (const StageDifficulty& s : stages) {
        if (s.stage < band[0] || s.stage > band[1]) continue;
        sum += rate(s);
        ++n;
      }
      // Skips bands the run did not touch, which also avoids dividing by zero.
      if (n == 0) continue;
      // The band's end is cut to the last stage, so stages must be sorted: a run of 1-20 prints
      // "1-10" and "11-20".
      out << " stages " << band[0] << "-" << std::min(band[1], stages.back().stage) << " "
          << Percent(sum / n) << ",";
    }
    const StageDifficulty* lowest = nullptr;
    int under = 0, jumps = 0, threeStarStages = 0;
    double widest = 0;
    for (std::size_t k = 0; k < stages.size(); ++k) {
      all += rate(stages[k]);
      // The strict comparison keeps the earliest stage on a tie.
      if (!lowest || rate(stages[k]) < rate(*lowest)) lowest = &stages[k];
      under += rate(stages[k]) < kLowRate;
      if (i < stages[k].settings.size())
        threeStarStages += stages[k].settings[i].threeStars == stages[k].settings[i].tries;
      if (k == 0) continue;
      // Neighbours are adjacent entries, so a stage absent from the run is stepped over. Rates of
      // 0.8, 0.45 and 0.6 give a widest step of 35% and one jump.
      const double step = std::fabs(rate(stages[k]) - rate(stages[k - 1]));
      widest = std::max(widest, step);
      jumps += step > kBigStep;
    }
    if (!stages.empty()) {
      // This averages the stage rates, so each stage weighs the same whatever its number of tries.
      out << " all " << Percent(all / static_cast<double>(stages.size())) << "; lowest stage "
          << lowest->stage << " at " << Percent(rate(*lowest)) << "; " << under << " stages under "
          << Percent(kLowRate) << "; widest step between neighbours " << Percent(widest) << ", "
          << jumps << " steps over " << Percent(kBigStep) << "; " << threeStarStages
          << " stages with three stars in every try\n";
    }
  }
  return out.str();
}

}  // namespace game
