/*
 * Judges whether a level can be won and whether its lives suit the balls the player has. One Judge
 * goes over the grid four times, for height, for single cells, for reach from below and for pace,
 * and each pass adds its issues to the shared report. No pass depends on another, so a level gets
 * the issues of all four at once. The pace check also leaves its peak load in the report, and the
 * generator lowers lives by that number even when no issue was raised.
 */
#include "game/generator/level_fairness.h"

#include <algorithm>
#include <deque>

#include "game/generator/brick_kind.h"

namespace game::levelgen {

namespace {

constexpr int kExtraBallItem = 16;

class Judge {
 public:
  Judge(const LevelGrid& grid, const BrickTable& table, int stage, const FairnessRules& rules)
      : grid_(grid), table_(table), stage_(stage), rules_(rules) {}

  FairnessReport Run() {
    CheckHeight();
    CheckCells();
    CheckReach();
    CheckPace();
    return std::move(report_);
  }

 private:
  void Issue(int x, int row, std::string message) {
    report_.issues.push_back({x, row, std::move(message)});
  }

  // The table passed in decides what counts, not BrickKind::counts, so the same grid can be judged
  // differently under the shipped table and under BrickTable::Default().
  bool Counts(int id) const { return id != 0 && table_.IsCounting(id); }

  void CheckHeight() {
    int limit = FairnessRules::MaxRows(stage_);
    if (grid_.rows > limit) {
      Issue(-1, -1,
            std::to_string(grid_.rows) + " rows is too tall for stage " + std::to_string(stage_) +
                " (at most " + std::to_string(limit) + ")");
    }
  }

  void CheckCells() {
    int counting = 0;
    for (int row = 0; row < grid_.rows; ++row) {
      for (int x = 0; x < kRowCells; ++x) {
        int id = grid_.Id(x, row);
        if (id == 0) continue;
        const BrickKind* kind = FindBrickKind(id);
        if (kind) CheckFootprint(*kind, x, row);
        if (!Counts(id)) continue;
        ++counting;
        CheckCountingBrick(kind, x, row);
      }
    }
    if (counting == 0) Issue(-1, -1, "no counting brick: the level can never be won");
  }

  void CheckCountingBrick(const BrickKind* kind, int x, int row) {
    int id = grid_.Id(x, row);
    // The table and the kinds are separate sources. This catches a table row that makes a brick
    // count although its kind can never be cleared.
    if (kind && !kind->breakable) {
      Issue(x, row, "brick " + std::to_string(id) + " counts for winning but never breaks");
    }
    if (grid_.EffectiveLife(x, row) <= 0)
      Issue(x, row, "counting brick with life 0 is dropped from play");
    if (grid_.StartRow(row) < rules_.minStartRow) {
      Issue(x, row,
            "counting brick starts on board row " + std::to_string(grid_.StartRow(row)) +
                " (lowest allowed " + std::to_string(rules_.minStartRow) + ")");
    }
  }

  void CheckFootprint(const BrickKind& kind, int x, int row) {
    if (kind.width == 1 && kind.height == 1) return;
    Footprint f = FootprintOf(kind, x, row);
    // Must come before the overlap loop, which reads the grid at each covered cell. A brick three
    // cells wide in column 0 covers column -1 and is stopped here.
    if (f.left < 0 || f.right >= kRowCells || f.top < 0 || f.bottom >= grid_.rows) {
      return Issue(x, row, "brick " + std::to_string(kind.id) + " reaches past the board");
    }
    for (int r = f.top; r <= f.bottom; ++r) {
      for (int c = f.left; c <= f.right; ++c) {
        if ((c != x || r != row) && grid_.Id(c, r) != 0) {
          return Issue(x, row,
                       "brick " + std::to_string(kind.id) + " overlaps the brick in column " +
                           std::to_string(c));
        }
      }
    }
  }

  // Balls enter from below; cells covered by bricks that never break are walls. The grid is
  // padded with an open row above and below (the board moves down, so the space above the
  // top row opens up in time).
  void CheckReach() {
    int rows = grid_.rows + 2;
    // One flag for each padded cell; grid row r is padded row r + 1, so padded row 0 lies above
    // the level and row rows - 1 below it.
    std::vector<char> wall(static_cast<std::size_t>(rows * kRowCells), 0);
    auto at = [](int x, int paddedRow) {
      return static_cast<std::size_t>(paddedRow * kRowCells + x);
    };
    for (int row = 0; row < grid_.rows; ++row) {
      for (int x = 0; x < kRowCells; ++x) {
        const BrickKind* kind = FindBrickKind(grid_.Id(x, row));
        if (!kind || kind->breakable || !kind->solid) continue;
        Footprint f = FootprintOf(*kind, x, row);
        // A footprint may reach past the board, which CheckFootprint reports but does not prevent,
        // so it is cut to the grid before it is used as an index.
        for (int r = std::max(f.top, 0); r <= std::min(f.bottom, grid_.rows - 1); ++r) {
          for (int c = std::max(f.left, 0); c <= std::min(f.right, kRowCells - 1); ++c)
            wall[at(c, r + 1)] = 1;
        }
      }
    }
    std::vector<char> seen(wall.size(), 0);
    std::deque<std::pair<int, int>> open;
    // The flood starts from the whole open row below the level.
    for (int x = 0; x < kRowCells; ++x) {
      seen[at(x, rows - 1)] = 1;
      open.emplace_back(x, rows - 1);
    }
    while (!open.empty()) {
      auto [x, r] = open.front();
      open.pop_front();
      const int dx[] = {1, -1, 0, 0};
      const int dr[] = {0, 0, 1, -1};
      for (int k = 0; k < 4; ++k) {
        int nx = x + dx[k], nr = r + dr[k];
        if (nx < 0 || nx >= kRowCells || nr < 0 || nr >= rows) continue;
        // Bricks that can break do not stop the flood, since balls clear them in time. Steps go to
        // the four side neighbours only, so a gap between two walls that touch at a corner is
        // closed.
        if (seen[at(nx, nr)] || wall[at(nx, nr)]) continue;
        seen[at(nx, nr)] = 1;
        open.emplace_back(nx, nr);
      }
    }
    for (int row = 0; row < grid_.rows; ++row) {
      for (int x = 0; x < kRowCells; ++x) {
        if (Counts(grid_.Id(x, row)) && !seen[at(x, row + 1)]) {
          // OpenWalls in the level generator finds this issue by the words "walled in", so the two
          // must be changed together.
          Issue(x, row, "counting brick is walled in by bricks that never break");
        }
      }
    }
  }

  void CheckPace() {
    int horizon = std::max(grid_.rows, 1);
    std::vector<long long> due(static_cast<std::size_t>(horizon + 1), 0);
    std::vector<int> extraBalls(static_cast<std::size_t>(horizon + 2), 0);
    long long fixedNeed = 0;
    for (int row = 0; row < grid_.rows; ++row) {
      for (int x = 0; x < kRowCells; ++x) AddDue(x, row, due, extraBalls, fixedNeed);
    }
    long long need = 0, budget = 0;
    int balls = rules_.startBalls;
    // Need and budget both add up from the first shot. With the default rules 50 balls give 200
    // hits a shot; if 450 life is due at shot 3 and 450 more at shot 5, the load is 450 / 600 =
    // 0.75 and then 900 / 1000 = 0.9, which is the peak.
    for (int shot = 1; shot <= horizon; ++shot) {
      balls += extraBalls[static_cast<std::size_t>(shot)];
      budget += static_cast<long long>(balls) * rules_.hitsPerBall;
      need += due[static_cast<std::size_t>(shot)];
      report_.peakLoad =
          std::max(report_.peakLoad, static_cast<double>(need) / static_cast<double>(budget));
    }
    // Fixed bricks never come down, but they still have to go; give them two more shots.
    long long late = budget + 2LL * balls * rules_.hitsPerBall;
    // With a budget of 1000, a need of 900 and 300 for fixed bricks, this is 1200 / 1400, about
    // 0.86, so it leaves a peak of 0.9 as it was.
    report_.peakLoad = std::max(report_.peakLoad,
                                static_cast<double>(need + fixedNeed) / static_cast<double>(late));
    if (report_.peakLoad > 1.0) {
      Issue(-1, -1,
            "lives too high for the balls the player has (load " +
                std::to_string(static_cast<int>(report_.peakLoad * 100)) + "% of the hits)");
    }
  }

  void AddDue(int x, int row, std::vector<long long>& due, std::vector<int>& extraBalls,
              long long& fixedNeed) {
    int id = grid_.Id(x, row);
    int start = std::max(grid_.StartRow(row), 0);
    if (id == kExtraBallItem) {
      // The ball helps from the shot after the item's row number: an item on board row 2 adds to
      // shot 3. Items too high to help within the horizon fall into the last slot, which the loop
      // over the shots never reads.
      extraBalls[static_cast<std::size_t>(
          std::min(start + 1, static_cast<int>(extraBalls.size()) - 1))] += 1;
      return;
    }
    if (!Counts(id)) return;
    const BrickKind* kind = FindBrickKind(id);
    if (kind && !kind->breakable) return;
    // A gate takes hits only every other turn.
    long long life = std::max(grid_.EffectiveLife(x, row), 0) *
                     ((kind && kind->role == BrickRole::Gate) ? 2LL : 1LL);
    if (kind && kind->role == BrickRole::Fixed) {
      fixedNeed += life;
      return;
    }
    // A brick on row 0 or 1 is due at shot 1 and one on row 3 at shot 3. One that starts above the
    // horizon is due at the last shot counted.
    int deadline = std::clamp(start, 1, static_cast<int>(due.size()) - 1);
    due[static_cast<std::size_t>(deadline)] += life;
  }

  const LevelGrid& grid_;
  const BrickTable& table_;
  int stage_;
  const FairnessRules& rules_;
  FairnessReport report_;
};

}  // namespace

FairnessReport JudgeLevel(const LevelGrid& grid, const BrickTable& table, int stage,
                          const FairnessRules& rules) {
  return Judge(grid, table, stage, rules).Run();
}

}  // namespace game::levelgen
