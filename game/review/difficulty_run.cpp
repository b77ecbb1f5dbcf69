#include "game/review/difficulty_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

#include "game/generator/difficulty_curve.h"
#include "game/generator/level_generator.h"
#include "game/review/difficulty_plot.h"
#include "game/review/difficulty_report.h"
#include "game/review/player_bot.h"
#include "game/review/stage_play.h"
#include "game/review/stage_workers.h"

namespace game {

namespace {

constexpr int kMaxTries = 10000;
constexpr int kShapeRounds = 5;           // life scales tried per layout
constexpr double kShapeGain = 2.5;        // how far a miss moves the scale (in log terms)
constexpr double kShapeTolerance = 0.07;  // a measured rate this close to the target will do
constexpr double kRerollMiss = 0.15;      // a layout that ends farther off is drawn anew
// Stars: a level on which under this share of the wins earn three stars, or all but this
// share, counts as this much farther off the curve, so that the shaping keeps three stars
// reachable but not automatic (the marks are set by the bricks in view, which only the layout
// decides).
constexpr double kStarShare = 0.05;
constexpr double kStarMiss = 0.2;

// How far a measured level is from where the stage should be.
double Miss(const SettingTally& t, double target) {
  double miss = std::fabs(t.WinRate() - target);
  if (t.wins > 0 &&
      (t.threeStars < kStarShare * t.wins || t.threeStars > (1 - kStarShare) * t.wins))
    miss += kStarMiss;
  return miss;
}

std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Plays one stage `tries` times with every setting (or the new player only).
StageDifficulty MeasureStage(const DifficultyOptions& run, const engine::AppOptions& options,
                             int stage, const std::optional<std::string>& levelText = {},
                             bool newPlayerOnly = false, int round = 0) {
  std::vector<PlayerModel> settings = PlayerModel::Settings();
  if (newPlayerOnly) settings.resize(1);
  StageDifficulty s;
  s.stage = stage;
  s.settings.resize(settings.size());
  for (int attempt = 0; attempt < run.tries && !gStageWorkersStop; ++attempt) {
    for (std::size_t i = 0; i < settings.size(); ++i) {
      const std::uint64_t seed =
          PlaySeed(run.seed, stage, static_cast<int>(i), attempt + round * kMaxTries);
      const StagePlay play = PlayStageAsPlayer(options, stage, settings[i], seed, levelText);
      s.settings[i].Add(play);
      s.stageTurns = std::max(s.stageTurns, play.stageTurns);
      s.brickIds.insert(play.brickIds.begin(), play.brickIds.end());
    }
  }
  return s;
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::trunc | std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

// Puts one stage on the curve: generates its level at a life scale, measures the new player
// on it, and moves the scale by how far the measured rate missed the target (a rate over the
// target asks for more life), for a few rounds. When no scale brings the stage near the
// target (its layout is too hard or too easy for any life, or gives three stars with almost no
// win or almost every one), the next layout is drawn and shaped the same way. The level that
// came closest goes into `dir`. Returns the stage's line.
std::string ShapeStage(const DifficultyOptions& run, const engine::AppOptions& options, int stage) {
  const double target = levelgen::TargetWinRate(stage);
  // From where the stage stands: the scale and the layout its file names.
  std::ifstream shipped(
      options.engine.assetsDir / "Maps" / ("mapdata" + std::to_string(stage) + ".txt"),
      std::ios::binary);
  const std::string current((std::istreambuf_iterator<char>(shipped)),
                            std::istreambuf_iterator<char>());
  const double startScale = levelgen::LifeScaleInText(current, levelgen::DefaultLifeScale(stage));
  const int startLayout = levelgen::LayoutInText(current);
  double bestScale = startScale, bestRate = -1, bestMiss = -1, bestThree = 0;
  int bestLayout = startLayout;
  std::string bestText;
  int rounds = 0;
  for (int drawn = 0; drawn <= levelgen::kMostLayouts && !gStageWorkersStop; ++drawn) {
    if (bestMiss >= 0 && bestMiss <= kRerollMiss) break;
    const int layout = (startLayout + drawn) % (levelgen::kMostLayouts + 1);
    double scale = startScale;
    for (int round = 0; round < kShapeRounds && !gStageWorkersStop; ++round, ++rounds) {
      scale = std::round(std::clamp(scale, levelgen::kLeastLifeScale, levelgen::kMostLifeScale) *
                         1000) /
              1000;
      std::string text = levelgen::GenerateLevelText(stage, levelgen::kDefaultSeed, scale, layout);
      const SettingTally measured =
          MeasureStage(run, options, stage, text, true, rounds).settings[0];
      const double rate = measured.WinRate(), miss = Miss(measured, target);
      if (bestMiss < 0 || miss < bestMiss) {
        bestMiss = miss;
        bestRate = rate;
        bestThree = measured.wins ? static_cast<double>(measured.threeStars) / measured.wins : 0;
        bestScale = scale;
        bestLayout = layout;
        bestText = std::move(text);
      }
      // On the curve: a better scale cannot be told from noise, and stars far off want
      // another layout rather than another scale.
      if (std::fabs(rate - target) <= kShapeTolerance) {
        ++rounds;
        break;
      }
      scale *= std::exp(kShapeGain * (rate - target));
    }
  }
  const std::filesystem::path file =
      std::filesystem::path(run.shapeDir) / ("mapdata" + std::to_string(stage) + ".txt");
  if (gStageWorkersStop || !WriteText(file, bestText)) return "";
  char line[160];
  std::snprintf(line, sizeof line, "%d %.3f %.3f %.3f %d %d %.3f", stage, target, bestScale,
                bestRate, rounds, bestLayout, bestThree);
  return line;
}

int Shape(const DifficultyOptions& run, const engine::AppOptions& options, int jobs) {
  std::error_code ec;
  std::filesystem::create_directories(run.shapeDir, ec);
  if (ec) {
    std::fprintf(stderr, "brickvolley: difficulty: cannot make %s\n", run.shapeDir.c_str());
    return 1;
  }
  int failed = 0, shaped = 0;
  double missed = 0;
  const bool done = StageWorkers::Run(
      run.levels.first, run.levels.second, jobs,
      [&](int stage) { return ShapeStage(run, options, stage); },
      [&](int stage, const std::optional<std::string>& line) {
        int s = 0, rounds = 0, layout = 0;
        double target = 0, scale = 0, rate = 0, three = 0;
        if (!line || std::sscanf(line->c_str(), "%d %lf %lf %lf %d %d %lf", &s, &target, &scale,
                                 &rate, &rounds, &layout, &three) != 7) {
          if (!gStageWorkersStop)
            std::fprintf(stderr, "brickvolley: difficulty: stage %d could not be shaped\n", stage);
          ++failed;
          return;
        }
        ++shaped;
        missed += std::fabs(rate - target);
        std::printf(
            "stage %d: target %.0f%%, life scale %.3f, layout %d, new player %.0f%% of %d tries, "
            "three stars in %.0f%% of the wins (%d rounds)\n",
            s, target * 100, scale, layout, rate * 100, run.tries, three * 100, rounds);
        std::fflush(stdout);
      });
  if (!done) {
    std::fprintf(stderr, "brickvolley: difficulty: stopped by signal %d\n",
                 static_cast<int>(gStageWorkersStop));
    return 128 + gStageWorkersStop;
  }
  std::printf("%d stages shaped into %s, %.1f points from the target on average\n", shaped,
              run.shapeDir.c_str(), shaped ? missed / shaped * 100 : 0.0);
  return failed ? 1 : 0;
}

}  // namespace

std::uint64_t PlaySeed(std::uint64_t seed, int stage, int setting, int attempt) {
  std::uint64_t z = Mix(seed + 0x9E3779B97F4A7C15ULL);
  z = Mix(z ^ static_cast<std::uint64_t>(stage));
  z = Mix(z ^ (static_cast<std::uint64_t>(setting) << 32));
  return Mix(z ^ static_cast<std::uint64_t>(attempt));
}

int RunDifficulty(const DifficultyOptions& run, const engine::AppOptions& options) {
  const auto [first, last] = run.levels;
  if (first < 1 || last < first) {
    std::fprintf(stderr, "brickvolley: difficulty: bad level range %d-%d\n", first, last);
    return 2;
  }
  if (run.tries < 1 || run.tries > kMaxTries) {
    std::fprintf(stderr, "brickvolley: difficulty: --tries must be 1 to %d\n", kMaxTries);
    return 2;
  }
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int jobs = std::clamp(run.jobs > 0 ? run.jobs : cores, 1, last - first + 1);
  if (!run.shapeDir.empty()) return Shape(run, options, jobs);

  const std::filesystem::path csvPath = run.reportPath;
  std::filesystem::path plotPath = csvPath;
  plotPath.replace_extension(".png");
  if (!run.reportPath.empty() && plotPath == csvPath) {
    std::fprintf(stderr, "brickvolley: difficulty: the report %s needs an extension such as .csv\n",
                 run.reportPath.c_str());
    return 2;
  }
  if (!run.reportPath.empty() && !std::ofstream(csvPath, std::ios::app)) {
    std::fprintf(stderr, "brickvolley: difficulty: cannot write %s\n", csvPath.c_str());
    return 1;
  }

  const std::vector<PlayerModel> settings = PlayerModel::Settings();
  std::vector<StageDifficulty> stages;
  std::vector<int> failed;
  const bool done = StageWorkers::Run(
      first, last, jobs, [&](int stage) { return MeasureStage(run, options, stage).Serialise(); },
      [&](int stage, const std::optional<std::string>& line) {
        std::optional<StageDifficulty> s;
        if (line) s = StageDifficulty::Parse(*line);
        if (!s) {
          if (!gStageWorkersStop) {
            std::fprintf(stderr, "brickvolley: difficulty: stage %d could not be measured\n",
                         stage);
            failed.push_back(stage);
          }
          return;
        }
        for (const SettingTally& t : s->settings) {
          if (t.failed) failed.push_back(stage);
        }
        std::printf("%s\n", DifficultyLine(*s, settings).c_str());
        std::fflush(stdout);
        stages.push_back(std::move(*s));
      });
  if (!done) {
    std::fprintf(stderr, "brickvolley: difficulty: stopped by signal %d after %zu stages\n",
                 static_cast<int>(gStageWorkersStop), stages.size());
    return 128 + gStageWorkersStop;
  }
  std::sort(stages.begin(), stages.end(),
            [](const StageDifficulty& a, const StageDifficulty& b) { return a.stage < b.stage; });
  std::printf("%d stages, %d tries a stage per setting, seed %llu, %d workers\n%s",
              static_cast<int>(stages.size()), run.tries, static_cast<unsigned long long>(run.seed),
              jobs, DifficultySummary(stages, settings).c_str());
  int code = failed.empty() ? 0 : 1;
  if (!run.reportPath.empty()) {
    if (!WriteText(csvPath, DifficultyCsv(stages, settings))) {
      std::fprintf(stderr, "brickvolley: difficulty: cannot write %s\n", csvPath.c_str());
      code = 1;
    }
    const std::string title = "Stages " + std::to_string(first) + "-" + std::to_string(last) +
                              ", " + std::to_string(run.tries) + " tries a stage, seed " +
                              std::to_string(run.seed);
    if (!WriteDifficultyPlot(plotPath, stages, settings, title)) {
      std::fprintf(stderr, "brickvolley: difficulty: cannot write %s\n", plotPath.c_str());
      code = 1;
    }
  }
  return code;
}

}  // namespace game
