#pragma once

namespace engine {
class SceneCatalog;
}  // namespace engine

namespace game {

// Review scenes of the end-of-level screens, for screenshots: each puts the real level screen
// up and opens the screen over it as the stage's end would.
//   result-win    stage 7 won with three stars and the stage-5 chest to claim
//   result-best   stage 7 won with two stars and a score beating its best ("New best!")
//   result-loss   stage 7 lost, below its best
//   award         the reward pop-up of three chests, one of them a ball
//   revive        the revive offer three seconds into its countdown
//   pause         the pause screen, music off
//   pause-affirm  Home pressed with a win streak of 2 at stake
//   pause-help    the props' help
void AddEndScenes(engine::SceneCatalog& catalog);

// Review scenes of the prizes after a won stage (stage 7 won, 350 diamonds):
//   luckydraw          the prize wheel at rest, opened from the result screen
//   luckydraw-spin     two seconds into a free spin
//   luckydraw-prize    the wheel stopped with the won slot lit, before the reward pop-up
//   luckydraw-upgrade  the offer of the wheel's next multiplier
//   slot-roll          the bonus slot's reel mid-roll
//   slot-stop          the reel settling on the drawn payout
void AddPrizeScenes(engine::SceneCatalog& catalog);

}  // namespace game
