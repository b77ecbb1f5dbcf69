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

// The life scale of a generated stage past the shipped files: the tail of the shaped curve.
// The difficulty measure of the last shipped stages decided it (the median scale it settled
// on for stages 251-299, and for the hard and the easier stages of 201-300).
double TailLifeScale(int stage);

}  // namespace game::levelgen
