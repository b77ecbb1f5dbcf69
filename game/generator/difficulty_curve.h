#pragma once

namespace game::levelgen {

// The difficulty the stages are shaped to: the share of first attempts a new player should
// win at `stage` (the player models of game/review measure it). Stages 1-10 are learnt, at
// 95 %; from there the rate falls evenly to 55 % at stage 300 and stays there. Every tenth
// stage from 20 on is a harder one, 15 points under its neighbours, and the stage after it an
// easier one, 7 points over.
double TargetWinRate(int stage);

// Whether `stage` is one of the planned hard stages.
bool IsHardStage(int stage);

// The lives of a generated stage past the shipped files are the generator's own times this:
// the tail of the shaped curve, as the measure of the last shipped stages found it.
double TailLifeScale();

}  // namespace game::levelgen
