/*
 * Chooses a release angle by imitating a person's eye and hand. ChooseAngle runs the chain once
 * per call: SensibleAims gathers the board and has Read trace each candidate line, Pick settles on
 * one of the best per sort, and Release blurs it. Read and its helpers work on targets_ and
 * lowestRow_, which only SensibleAims refreshes here, so a Read on its own judges the board as
 * last collected. Pick and Normal draw from the same random_, so adding, dropping or reordering
 * draws changes the later aims of a seeded run.
 */
#include "game/review/player_bot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/engine.h"
#include "engine/physics/physics2d.h"
#include "game/data/save_manager.h"
#include "game/generator/brick_kind.h"
#include "game/level/ball_skin.h"
#include "game/level/game_controller.h"
#include "game/level/panel_game.h"
#include "game/level/shoot_line.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kProbe = 0.05f;  // how far behind a contact the brick is looked for
constexpr int kGoldenBounces = 3;

engine::Vec2 DirectionOf(float degrees) {
  return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)};
}

// Whether the segment from -> to comes within `r` of the box.
bool SegmentMeetsBox(engine::Vec2 from, engine::Vec2 to, float minX, float minY, float maxX,
                     float maxY, float r) {
  // Clips the segment against the box grown by r, one axis at a time; enter and leave are
  // fractions of the segment's length. From (0,0) to (10,0) with a grown box spanning x 4 to 6 and
  // y -1 to 1, x gives 0.4 to 0.6 and y only has to contain the start.
  const float lo[2] = {minX - r, minY - r}, hi[2] = {maxX + r, maxY + r};
  const float start[2] = {from.x, from.y}, delta[2] = {to.x - from.x, to.y - from.y};
  float enter = 0, leave = 1;
  for (int axis = 0; axis < 2; ++axis) {
    if (std::fabs(delta[axis]) < 1e-6f) {
      if (start[axis] < lo[axis] || start[axis] > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - start[axis]) / delta[axis], t1 = (hi[axis] - start[axis]) / delta[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace

PlayerModel PlayerModel::NewPlayer() {
  // lowestPreference is not set, so it keeps its default of 1 and outranks the other sorts.
  return {.name = "new",
          .aimSpreadDegrees = 6,
          .carelessness = 0.35f,
          .gapPreference = 0.3f,
          .specialPreference = 0.8f,
          .hitWorth = 0.25f};
}

PlayerModel PlayerModel::Practised() {
  return {.name = "practised",
          .aimSpreadDegrees = 1,
          .carelessness = 0.1f,
          .gapPreference = 0.1f,
          .specialPreference = 0.8f,
          .hitWorth = 0.5f};
}

std::vector<PlayerModel> PlayerModel::Settings() {
  return {NewPlayer(), Practised()};
}

int PlayerBot::SightBounces() const {
  return SaveManager::GetOnAimUse() ? kGoldenBounces : 1;
}

bool PlayerBot::IsSpecial(const Target& t) const {
  const levelgen::BrickKind* kind = levelgen::FindBrickKind(t.id);
  if (!kind) return false;
  using B = levelgen::BrickBehaviour;
  return kind->role == levelgen::BrickRole::Blast || kind->behaviour == B::ExtraBall ||
         kind->behaviour == B::RowBeam || kind->behaviour == B::ColumnBeam ||
         kind->behaviour == B::CrossBeam;
}

const LevelBot::Target* PlayerBot::SpecialPassed(engine::Vec2 from, engine::Vec2 to,
                                                 float radius) const {
  for (const Target& t : targets_) {
    if (t.passThrough && IsSpecial(t) &&
        SegmentMeetsBox(from, to, t.minX, t.minY, t.maxX, t.maxY, radius))
      return &t;
  }
  return nullptr;
}

bool PlayerBot::PassesBetween(engine::Vec2 from, engine::Vec2 to) const {
  if (to.y - from.y < 1e-4f) return false;
  for (const Target& row : targets_) {
    if (row.passThrough) continue;
    // A row is tested at its middle height, and only when that height lies strictly between the
    // two ends. From (0,0) to (2,4), a row at height 2 is crossed at x = 1; a brick ending at 0.5
    // and another starting at 1.5 make a gap.
    const float y = (row.minY + row.maxY) / 2;
    if (y <= from.y || y >= to.y) continue;
    const float x = from.x + (to.x - from.x) * (y - from.y) / (to.y - from.y);
    bool left = false, right = false;
    for (const Target& t : targets_) {
      if (t.passThrough || t.row != row.row) continue;
      left = left || t.maxX < x;
      right = right || t.minX > x;
    }
    if (left && right) return true;
  }
  return false;
}

PlayerBot::Candidate PlayerBot::Read(float degrees) {
  Candidate c;
  c.degrees = degrees;
  PanelGame* panel = Level();
  if (!panel) return c;
  auto& physics = engine().Get<engine::Physics2D>();
  const float radius = ShootLine::cicrle * CurrentBallScale();
  engine::Vec2 at = panel->BallCounterPosition();
  engine::Vec2 dir = DirectionOf(degrees);
  bool lowest = false, gap = false, special = false;
  for (int contact = 0; contact < SightBounces(); ++contact) {
    std::optional<engine::RaycastHit2D> hit = physics.CircleCast(at, radius, dir);
    // With nothing ahead, or a surface not facing the ball, there is no bounce to follow; what was
    // read so far still counts.
    if (!hit || engine::Vec2::Dot(hit->normal, dir) >= 0) break;
    // Items passed through raise the special flag but not hits, which counts only bricks the line
    // bounces off.
    special = special || SpecialPassed(at, hit->centroid, radius) != nullptr;
    const Target* t = TargetAt(hit->point - hit->normal * kProbe);
    if (t) {
      ++c.hits;
      special = special || IsSpecial(*t);
    }
    // Only the first contact decides lowest or gap, so a lowest brick reached after a bounce earns
    // no more than its hitWorth.
    if (contact == 0) {
      lowest = t && t->counting && t->row == lowestRow_;
      gap = !lowest && PassesBetween(at, hit->point);
    }
    // The next cast starts from the circle's centre at contact, not the touched point, and the
    // direction is mirrored about the normal: (0.6, 0.8) against (0, -1) becomes (0.6, -0.8).
    at = hit->centroid;
    dir = (dir - hit->normal * (2 * engine::Vec2::Dot(dir, hit->normal))).Normalized();
  }
  // The sort is what the player likes best about the line.
  float liked = 0;
  const auto consider = [&](bool shown, AimSort sort, float preference) {
    // The first sort shown replaces Other even at preference 0; a later one must be strictly
    // preferred, so ties go to the earlier call.
    if (shown && (c.sort == AimSort::Other || preference > liked)) {
      c.sort = sort;
      liked = preference;
    }
  };
  consider(lowest, AimSort::Lowest, model.lowestPreference);
  consider(gap, AimSort::Gap, model.gapPreference);
  consider(special, AimSort::Special, model.specialPreference);
  // For the new player a lowest aim with one hit is worth 1 + 0.25 = 1.25, while a special one
  // with three hits reaches 0.8 + 0.75 = 1.55.
  c.worth = liked + model.hitWorth * static_cast<float>(c.hits);
  return c;
}

std::vector<PlayerBot::Candidate> PlayerBot::SensibleAims() {
  PanelGame* panel = Level();
  // The list is never empty, which Pick relies on: without a level it holds the single default aim
  // at 90 degrees.
  if (!panel || !panel->controller) return {Candidate{}};
  CollectTargets(*panel);
  std::vector<float> looks;
  for (float a = kLeastAngle; a <= 180 - kLeastAngle; a += kLookStep) looks.push_back(a);
  // Straight at the bricks that catch the eye: the lowest ones and the specials.
  const engine::Vec2 launch = panel->BallCounterPosition();
  for (const Target& t : targets_) {
    if (!(t.counting && t.row == lowestRow_) && !IsSpecial(t)) continue;
    const float dx = (t.minX + t.maxX) / 2 - launch.x, dy = (t.minY + t.maxY) / 2 - launch.y;
    if (dy <= 0) continue;
    const float a = std::atan2(dy, dx) / kDegToRad;
    if (a >= kLeastAngle && a <= 180 - kLeastAngle) looks.push_back(a);
  }
  std::vector<Candidate> best;
  for (float a : looks) {
    const Candidate c = Read(a);
    auto same = std::find_if(best.begin(), best.end(),
                             [&](const Candidate& b) { return b.sort == c.sort; });
    if (same == best.end()) {
      // Equal worth keeps the aim looked at first, so the sweep's angles win ties over the
      // straight ones.
      best.push_back(c);
    } else if (c.worth > same->worth) {
      *same = c;
    }
  }
  std::stable_sort(best.begin(), best.end(),
                   [](const Candidate& a, const Candidate& b) { return a.worth > b.worth; });
  return best;
}

const PlayerBot::Candidate& PlayerBot::Pick(const std::vector<Candidate>& aims) {
  // A lone aim costs no random draw. Otherwise index 0 is left out of the careless choice: with
  // three aims the index is 1 or 2, relying on Range excluding its upper bound.
  if (aims.size() > 1 && random_.Value() < model.carelessness) {
    return aims[1 + static_cast<std::size_t>(random_.Range(0, static_cast<int>(aims.size()) - 1))];
  }
  return aims.front();
}

float PlayerBot::Normal() {
  // The Box-Muller transform turns two uniform draws into one standard normal value; the floor on
  // u1 keeps the logarithm finite and the result within about 5.7 either way.
  const float u1 = std::max(random_.Value(), 1e-7f), u2 = random_.Value();
  return std::sqrt(-2 * std::log(u1)) * std::cos(2 * kPi * u2);
}

float PlayerBot::Release(float degrees) {
  const float released = degrees + model.aimSpreadDegrees * Normal();
  return std::clamp(released, kLeastAngle, 180 - kLeastAngle);
}

float PlayerBot::ChooseAngle() {
  const std::vector<Candidate> aims = SensibleAims();
  // Pick returns a reference into aims, so the list is held in a local until the angle has been
  // copied out.
  intendedAngle = Pick(aims).degrees;
  return Release(intendedAngle);
}

}  // namespace game
