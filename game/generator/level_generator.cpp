/*
 * Builds a level from its stage, seed, life scale and layout number, and serves the stages past
 * the shipped files by resource name. A Builder draws a shape of plain bricks, turns some into
 * triangles and special kinds, opens walls, and only then sets lives and fits them to the player's
 * balls, using the load JudgeLevel reports. Its steps share the grid, the reserved cells and one
 * random stream, so adding or moving a draw shifts the later ones. The text functions write the
 * scale and layout into the header and read them back.
 */
#include "game/generator/level_generator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "game/generator/brick_kind.h"
#include "game/generator/brick_table.h"
#include "game/generator/difficulty_curve.h"
#include "game/generator/level_fairness.h"
#include "game/generator/level_pattern.h"
#include "game/generator/rng.h"

namespace game::levelgen {

namespace {

// Growth stops here: later stages differ by their seed only.
constexpr int kPlateauStage = 400;

struct Intro {
  int id;
  int stage;
};

// The first stage that may use each brick id. An id without an entry, such as 27 or 28, gets 0
// from FirstStageOf and so is never available.
constexpr std::array<Intro, 31> kIntros = {{
    {1, 1},   {2, 4},   {3, 4},    {4, 4},    {5, 4},    {16, 8},   {6, 12},   {7, 16},
    {8, 20},  {9, 24},  {13, 28},  {14, 32},  {15, 36},  {17, 40},  {11, 45},  {12, 45},
    {10, 50}, {20, 56}, {22, 56},  {18, 62},  {26, 68},  {19, 74},  {24, 80},  {25, 86},
    {29, 92}, {31, 98}, {32, 105}, {33, 105}, {21, 115}, {23, 115}, {30, 130},
}};

// Kinds drawn into a level besides plain bricks and triangles, newest first when featured.
constexpr std::array<int, 24> kSpecials = {16, 6,  7,  8,  9,  13, 14, 15, 17, 11, 12, 10,
                                           20, 22, 18, 26, 19, 24, 25, 29, 32, 33, 21, 30};

bool Available(int id, int stage) {
  int first = FirstStageOf(id);
  return first > 0 && stage >= first;
}

// A kind is featured in its first three stages: id 6 starts at stage 12 and is featured in 12, 13
// and 14.
bool Featured(int id, int stage) {
  int first = FirstStageOf(id);
  return first > 0 && stage >= first && stage < first + 3;
}

class Builder {
 public:
  // The stage goes into the seed uncapped, so stages past the plateau still differ from each other
  // while level_ stays at 400. Layout 0, or a negative one, adds nothing to the seed and gives the
  // stage's standard level.
  Builder(int stage, std::uint64_t seed, double lifeScale, int layout)
      : lifeScale_(std::clamp(lifeScale, kLeastLifeScale, kMostLifeScale)),
        stage_(std::max(stage, 1)),
        level_(std::min(stage_, kPlateauStage)),
        rng_(seed ^ (static_cast<std::uint64_t>(stage_) * 0xD1B54A32D192ED03ULL) ^
             (static_cast<std::uint64_t>(std::max(layout, 0)) * 0x8CB92BA72F3D8DD7ULL)) {}

  LevelGrid Build() {
    Layout();
    PlaceTriangles();
    PlaceSpecials();
    OpenWalls();
    AssignLives();
    FitPace();
    ScaleLives();
    return std::move(grid_);
  }

 private:
  // Rises evenly from 0.004 at stage 1 to 1 at stage 250 and stays there.
  double Progress() const { return std::min(level_, 250) / 250.0; }

  void Layout() {
    // The shape grows by one row every 11 stages up to stage 300, plus up to two at random: stage
    // 110 gives 3 + 10 = 13 to 15 rows before the cap below.
    int content = 3 + std::min(level_, 300) / 11 + rng_.Range(0, 2);
    margin_ = level_ < 40 ? 6 : level_ < 120 ? 5 : 4;
    content = std::min(content, kViewRows - margin_ + kHiddenRows);
    // The pattern fills rows 0 to content - 1. The margin rows below it stay empty, and the later
    // steps place nothing in them.
    grid_ = LevelGrid(content + margin_);
    double density = 0.45 + 0.3 * Progress();
    LevelMask mask = MakePattern(rng_, content, density);
    for (int r = 0; r < content; ++r) {
      for (int x = 0; x < kRowCells; ++x) grid_.Id(x, r) = mask.At(x, r) ? 1 : 0;
    }
    content_ = content;
    reserved_.assign(static_cast<std::size_t>(grid_.rows * kRowCells), 0);
  }

  bool Filled(int x, int r) const { return grid_.Inside(x, r) && grid_.Id(x, r) != 0; }

  // Convex corners of the shape become triangles whose slope faces outwards.
  void PlaceTriangles() {
    if (!Available(2, stage_)) return;
    double p = Featured(2, stage_) ? 0.9 : 0.35;
    LevelGrid before = grid_;
    for (int r = 0; r < content_; ++r) {
      for (int x = 0; x < kRowCells; ++x) {
        if (before.Id(x, r) != 1) continue;
        // Cells outside the pattern count as empty, so a brick at the edge can be a corner too.
        bool up = r > 0 && before.Id(x, r - 1) != 0,
             down = r + 1 < content_ && before.Id(x, r + 1) != 0;
        bool left = x > 0 && before.Id(x - 1, r) != 0,
             right = x + 1 < kRowCells && before.Id(x + 1, r) != 0;
        int id = 0;
        // The four tests exclude one another, as each needs two filled neighbours that the others
        // need empty or the reverse. A brick with neighbours only below and to the right becomes
        // id 5; one with three neighbours or two opposite ones stays plain.
        if (!up && !left && down && right) id = 5;
        if (!up && !right && down && left) id = 2;
        if (!down && !left && up && right) id = 4;
        if (!down && !right && up && left) id = 3;
        if (id != 0 && rng_.Chance(p)) grid_.Id(x, r) = id;
      }
    }
  }

  int CountFor(int id) {
    // A kind being introduced is sure to be tried, three or four times, or once for the 3 x 3
    // giant. Later the count may be 0.
    if (Featured(id, stage_)) return id == 18 ? 1 : rng_.Range(3, 4);
    switch (FindBrickKind(id)->role) {
      case BrickRole::Giant:
        return rng_.Chance(0.35) ? 1 : 0;
      case BrickRole::Wide:
        return rng_.Chance(0.4) ? 1 : 0;
      case BrickRole::Item:
        // Extra-ball items grow with the stage: 1 or 2 below stage 100, and 1 to 4 at stage 250.
        return id == 16 ? rng_.Range(1, 2 + level_ / 100) : rng_.Range(0, 1);
      default:
        return rng_.Range(0, 2);
    }
  }

  // A few special kinds per level: whatever is being introduced, plus a growing random mix.
  void PlaceSpecials() {
    std::vector<int> chosen;
    for (int id : kSpecials) {
      if (Featured(id, stage_)) chosen.push_back(id);
    }
    // Stage 120 draws 1 + 2 = 3 further kinds; the limit of 5 is reached at stage 200.
    int extra = std::min(1 + level_ / 50, 5);
    std::vector<int> pool;
    for (int id : kSpecials) {
      if (Available(id, stage_) && !Featured(id, stage_)) pool.push_back(id);
    }
    for (int i = 0; i < extra && !pool.empty(); ++i) {
      std::size_t k = static_cast<std::size_t>(rng_.Range(0, static_cast<int>(pool.size()) - 1));
      chosen.push_back(pool[k]);
      // A drawn kind leaves the pool, so no kind is chosen twice. The draw is an index, so the
      // order of kSpecials affects which level a seed gives.
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
    }
    if (Available(16, stage_) && std::find(chosen.begin(), chosen.end(), 16) == chosen.end())
      chosen.push_back(16);
    for (int id : chosen) {
      for (int n = CountFor(id); n > 0; --n) Place(id);
    }
    // Comes after the placing because Fits puts bricks only on cells with id 1; cells already
    // turned into 31 would be lost to the special kinds.
    if (Available(31, stage_)) Toughen();
  }

  void Place(int id) {
    const BrickKind& kind = *FindBrickKind(id);
    // Gives up without a word after 24 misses, so CountFor sets the most that can appear, not the
    // number that will.
    for (int attempt = 0; attempt < 24; ++attempt) {
      int x = rng_.Range(0, kRowCells - 1), r = rng_.Range(0, content_ - 1);
      if (Fits(kind, x, r)) return Put(kind, x, r);
    }
  }

  bool Fits(const BrickKind& kind, int x, int r) const {
    // Items sit in the holes of the shape, bricks replace plain ones.
    bool item = kind.role == BrickRole::Item;
    if (item ? Filled(x, r) : grid_.Id(x, r) != 1) return false;
    if (Reserved(x, r)) return false;
    if (kind.role == BrickRole::Fixed && grid_.StartRow(r) < 5) return false;
    Footprint f = FootprintOf(kind, x, r);
    // The lower limit is content_ and not the grid's height, which keeps large bricks out of the
    // margin.
    if (f.left < 0 || f.right >= kRowCells || f.top < 0 || f.bottom >= content_) return false;
    if (kind.width == 1 && kind.height == 1) return true;
    for (int rr = f.top; rr <= f.bottom; ++rr) {
      for (int xx = f.left; xx <= f.right; ++xx) {
        int id = grid_.Id(xx, rr);
        // A brick of several cells may cover holes and plain bricks, but not triangles or anything
        // placed before it.
        if ((id != 0 && id != 1) || Reserved(xx, rr)) return false;
      }
    }
    return true;
  }

  void Put(const BrickKind& kind, int x, int r) {
    Footprint f = FootprintOf(kind, x, r);
    for (int rr = f.top; rr <= f.bottom; ++rr) {
      for (int xx = f.left; xx <= f.right; ++xx) {
        // Clears the brick's own cell as well, so its id has to be written after the loops.
        // One-cell kinds are reserved too, which keeps a later brick from covering them.
        grid_.Id(xx, rr) = 0;
        reserved_[static_cast<std::size_t>(rr * kRowCells + xx)] = 1;
      }
    }
    grid_.Id(x, r) = kind.id;
  }

  // Cells under a brick of several cells stay empty in the file.
  bool Reserved(int x, int r) const {
    return reserved_[static_cast<std::size_t>(r * kRowCells + x)] != 0;
  }

  void Toughen() {
    double share = 0.1 + 0.15 * Progress();
    for (int& id : grid_.ids) {
      if (id == 1 && rng_.Chance(share)) id = 31;
    }
  }

  // 3 at stage 1, 53 at stage 100 and 203 from the plateau on.
  int BaseLife() const { return 3 + static_cast<int>(level_ * 0.5); }

  int LifeFor(int id, int r) {
    int base = BaseLife();
    // Rows higher up are a little tougher: the player reaches them with more balls in play.
    double height = 1.0 + 0.3 * (content_ - 1 - r) / std::max(content_ - 1, 1);
    // At stage 100 the draw is 27 to 53. The bottom row of the shape keeps it and the top row
    // takes it times 1.3, giving 35 to 69. The draw is made for every brick, even for items and
    // ice that do not use it, so those kinds take their share of the random stream as well.
    int plain = std::max(1, static_cast<int>(std::lround(rng_.Range(base / 2 + 1, base) * height)));
    switch (FindBrickKind(id)->role) {
      case BrickRole::Item:
      case BrickRole::Ice:
        return 1;
      case BrickRole::Blast:
        return std::max(1, plain * 3 / 5);
      case BrickRole::Gate:
        // JudgeLevel counts a gate's life twice because it is closed every other turn, so half the
        // life asks for about as many shots as a plain brick.
        return std::max(1, plain / 2);
      case BrickRole::Fixed:
        return std::max(1, plain * 4 / 5);
      case BrickRole::Wide:
        return plain * 2;
      case BrickRole::Blocker:
        // Id 24 loses life and shows it, so it gets a real number; the other blockers just need a
        // life above zero.
        return id == 24 ? plain : 1;
      default:
        return plain;
    }
  }

  // For a kind whose life the game doubles, half is stored, rounded up: 7 is stored as 4 and plays
  // as 8, while 6 is stored as 3 and plays as 6.
  void AssignLives() {
    for (int r = 0; r < grid_.rows; ++r) {
      for (int x = 0; x < kRowCells; ++x) {
        int id = grid_.Id(x, r);
        if (id == 0) continue;
        int life = LifeFor(id, r);
        // The game doubles the life of these kinds when it reads the file.
        grid_.Life(x, r) = HasDoubledLife(id) ? std::max(1, (life + 1) / 2) : life;
      }
    }
  }

  // Lowers the lives of counting bricks until the level asks for at most the stage's share
  // of the hits the player can deal.
  void FitPace() {
    // The share of hits asked for rises from about 0.25 at the first stages to 0.65 at stage 250.
    double target = 0.25 + 0.4 * Progress();
    BrickTable table = BrickTable::Default();
    for (int pass = 0; pass < 4; ++pass) {
      double load = JudgeLevel(grid_, table, stage_).peakLoad;
      if (load <= target) return;
      double factor = target / load;
      for (int r = 0; r < grid_.rows; ++r) {
        for (int x = 0; x < kRowCells; ++x) {
          if (!table.IsCounting(grid_.Id(x, r))) continue;
          // With a load of 0.8 and a target of 0.4 a life of 9 becomes 4. Lives never fall below
          // 1, since a counting brick with life 0 is dropped from play, so a level full of ones
          // can stay above the target after the last pass.
          grid_.Life(x, r) = std::max(1, static_cast<int>(grid_.Life(x, r) * factor));
        }
      }
    }
  }

  // The shaped difficulty: the counting lives times the life scale, then lowered again where
  // that asks for more than kMostShapedLoad of the player's hits.
  void ScaleLives() {
    // Scale 1 leaves the lives just as FitPace set them, without a second limit.
    if (lifeScale_ == 1) return;
    BrickTable table = BrickTable::Default();
    const auto scale = [&](double factor) {
      for (int r = 0; r < grid_.rows; ++r) {
        for (int x = 0; x < kRowCells; ++x) {
          if (!table.IsCounting(grid_.Id(x, r))) continue;
          grid_.Life(x, r) = std::max(1, static_cast<int>(std::lround(grid_.Life(x, r) * factor)));
        }
      }
    };
    scale(lifeScale_);
    for (int pass = 0; pass < 6; ++pass) {
      const double load = JudgeLevel(grid_, table, stage_).peakLoad;
      if (load <= kMostShapedLoad) return;
      // Rounding to the nearest whole can lift a life above its exact value, so each pass aims two
      // per cent under the limit. Lives already at 1 cannot shrink, so the load may still be over
      // it after six passes.
      scale(kMostShapedLoad / load * 0.98);
    }
  }

  // Bricks that never break must not wall anything in: if they do, they become plain bricks.
  void OpenWalls() {
    // Runs before AssignLives so that a brick turned plain here is given a plain brick's life. The
    // lives are not set yet, so the other issues JudgeLevel raises at this point mean nothing and
    // are passed over.
    BrickTable table = BrickTable::Default();
    for (const FairnessIssue& issue : JudgeLevel(grid_, table, stage_).issues) {
      if (issue.message.find("walled in") == std::string::npos) continue;
      for (int& id : grid_.ids) {
        // One walled-in brick opens the whole level: every brick that never breaks is replaced,
        // not just those around it, so a single pass is enough.
        if (const BrickKind* kind = FindBrickKind(id); kind && !kind->breakable) id = 1;
      }
      return;
    }
  }

  double lifeScale_;
  // Members are initialised in the order they are declared. level_ and rng_ are computed from
  // stage_, so it has to stay ahead of them.
  int stage_;
  int level_;
  Rng rng_;
  LevelGrid grid_;
  int content_ = 0;
  int margin_ = 0;
  std::vector<char> reserved_;
};

std::optional<int> StageOfName(std::string_view name) {
  constexpr std::string_view kScheme = "resources://";
  constexpr std::string_view kPrefix = "Maps/mapdata";
  // The scheme is optional and no file ending is expected: "Maps/mapdata301" gives 301, while
  // "Maps/mapdata0301" and "Maps/mapdata301.txt" give nothing.
  if (name.starts_with(kScheme)) name.remove_prefix(kScheme.size());
  if (!name.starts_with(kPrefix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  if (name.empty() || name.front() == '0') return std::nullopt;
  int stage = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), stage);
  if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return stage;
}

}  // namespace

int FirstStageOf(int id) {
  for (const Intro& intro : kIntros) {
    if (intro.id == id) return intro.stage;
  }
  return 0;
}

LevelGrid GenerateLevel(int stage, std::uint64_t seed, double lifeScale, int layout) {
  return Builder(stage, seed, lifeScale, layout).Build();
}

std::string GenerateLevelText(int stage, std::uint64_t seed, double lifeScale, int layout) {
  std::vector<std::string> header = {"stage=" + std::to_string(stage),
                                     "seed=" + std::to_string(seed)};
  // The scale and the layout are written only when they differ from 1 and 0, so a header without
  // them stands for those values. A scale of 0.57 is written as "life_scale=0.570".
  if (lifeScale != 1) {
    char scale[32];
    std::snprintf(scale, sizeof scale, "life_scale=%.3f", lifeScale);
    header.push_back(scale);
  }
  if (layout != 0) header.push_back("layout=" + std::to_string(layout));
  return GenerateLevel(stage, seed, lifeScale, layout).ToText(header);
}

namespace {

// The number a level file's header gives `key` ("life_scale=", "layout="), if any.
template <class T>
std::optional<T> HeaderNumber(std::string_view text, std::string_view key) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The header ends at the first layer, so text inside the layers is never taken for a key.
    if (line.starts_with("[layer]")) break;
    if (!line.starts_with(key)) continue;
    line.remove_prefix(key.size());
    T value{};
    auto [at, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    // The whole rest of the line must be a number: "layout=3x" is passed over and the search goes
    // on to the next line with the key.
    if (ec == std::errc() && at == line.data() + line.size()) return value;
  }
  return std::nullopt;
}

}  // namespace

double LifeScaleInText(std::string_view text, double otherwise) {
  return HeaderNumber<double>(text, "life_scale=").value_or(otherwise);
}

int LayoutInText(std::string_view text) {
  // A missing or negative layout becomes 0, the value the Builder treats as the standard one.
  return std::max(HeaderNumber<int>(text, "layout=").value_or(0), 0);
}

double DefaultLifeScale(int stage) {
  // Must agree with the scale GeneratedLevelText uses for the same stage. Past the shipped levels
  // that is 0.69 for a hard stage such as 310, 0.51 for 311 and 0.57 for 312.
  return stage > kShippedLevels ? TailLifeScale(stage) : 1;
}

std::optional<std::string> GeneratedLevelText(std::string_view resourceName) {
  std::optional<int> stage = StageOfName(resourceName);
  // A null result means the name is no level name or belongs to a shipped stage. Numbers below 1
  // parse as well and end here too.
  if (!stage || *stage <= kShippedLevels) return std::nullopt;
  return GenerateLevelText(*stage, kDefaultSeed, TailLifeScale(*stage));
}

}  // namespace game::levelgen
