#pragma once

#include <string>
#include <vector>

#include "engine/core/vec2.h"
#include "game/review/level_bot.h"

namespace game {

// How a person plays a turn, in a few numbers. A person does not follow a path over a dozen
// bounces: they see what the aim line shows (the path to its first bounce, three bounces with
// golden aim), sweep the finger around, settle on one of a few aims that look sensible, and
// let go with a hand that is never quite where they meant it.
struct PlayerModel {
  std::string name;
  // The hand: the released aim is the chosen one plus a normal error of this many degrees
  // (its standard deviation). A steady hand is about a degree; a first game, several.
  float aimSpreadDegrees = 0;
  // The judgement: the chance of going with one of the other sensible aims instead of the one
  // that looks best (a person tries things, misjudges, or just likes a side).
  float carelessness = 0;
  // What looks best. An aim whose line meets a brick of the lowest row first (the one that
  // loses the stage) is worth lowestPreference; one whose line slips through a gap between
  // the bricks of a row, so that the balls bounce about behind them, gapPreference; one whose line
  // meets a special brick (a blast, an extra ball, a beam) specialPreference. Each brick the
  // line shows meeting adds hitWorth, so a busy line beats a bare one of the same sort.
  float lowestPreference = 1;
  float gapPreference = 0;
  float specialPreference = 0;
  float hitWorth = 0.25f;

  // Someone in their first games: a shaky release (6 degrees), aims mostly straight at the
  // lowest bricks, is drawn to the bright special ones, tries a gap now and then, and picks
  // on a whim one turn in three.
  static PlayerModel NewPlayer();
  // Someone who has played for weeks: a steady hand (1 degree), reads the whole line golden
  // aim shows and takes the busiest one (hitWorth twice the new player's), seldom sends the
  // balls blind through a gap (the line does not show what lies behind it, and measured
  // plays say it seldom pays), seldom picks on a whim.
  static PlayerModel Practised();
  // Both settings, the new player first.
  static std::vector<PlayerModel> Settings();
};

// Plays the level screen as a PlayerModel says a person would, through the same injected
// touches on the real aim line as LevelBot (whose turn, recall and waiting it keeps). It
// never spends a prop: a difficulty measure judges the stage, not the purse.
//
// Each turn it sweeps candidate aims every kLookStep degrees, plus one straight at each brick
// of the lowest row and at each special brick, and reads each line as the aim line draws it
// (SightBounces()). The best looking aim of each sort (lowest, gap, special, any other) makes
// the few it chooses from; then the hand's error is added. Its own generator is seeded with
// the engine's seed.
class PlayerBot : public LevelBot {
 public:
  static constexpr float kLookStep = 3;  // degrees between the aims a sweep of the finger shows

  enum class AimSort { Lowest, Gap, Special, Other };

  // One aim as the player reads it off the aim line.
  struct Candidate {
    float degrees = 90;
    AimSort sort = AimSort::Other;
    int hits = 0;  // bricks the shown line meets
    float worth = 0;
  };

  PlayerModel model;

  // The chosen aim before the hand's error, and the last one taken after it.
  float intendedAngle = 90;

  // Bounces the aim line shows now: three with golden aim, else one.
  int SightBounces() const;
  // What the aim line shows along `degrees`, sorted and valued by the model.
  Candidate Read(float degrees);
  // The few sensible aims of this turn: the best of each sort there is, best first.
  std::vector<Candidate> SensibleAims();
  // The model's pick among `aims` (best first), drawn with its carelessness.
  const Candidate& Pick(const std::vector<Candidate>& aims);
  // `degrees` with the hand's error added, kept within the aims the line takes.
  float Release(float degrees);

  float ChooseAngle() override;

 protected:
  bool UsesProps() const override { return false; }

 private:
  float Normal();
  // Blasts, and the items that pay: extra balls and beams.
  bool IsSpecial(const Target& t) const;
  // Whether the line from `from` up to `to` crosses a row of bricks between two of them.
  bool PassesBetween(engine::Vec2 from, engine::Vec2 to) const;
  // The special brick a ball passing from `from` to `to` goes through (balls pass through
  // items), or null.
  const Target* SpecialPassed(engine::Vec2 from, engine::Vec2 to, float radius) const;
};

}  // namespace game
