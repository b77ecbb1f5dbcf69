#pragma once

#include "game/screens/skin_type.h"

namespace game {

struct BallTemplate;
struct EfxTemplate;

// What the skin screen and its preview do to the player's skins; one home for both, so a
// purchase from a cell and one from the preview end the same way. Every change sends
// OnBallSkinEvent, which refreshes the cells, the launcher and the balls in flight.
//
// Trials: a skin can be tried `tryTimes` times for free (the table's count). A trial taken
// is written to the record at once, so quitting does not give it back; a trial lasts until
// the level being played, or else the next level, is won or lost.
class SkinShop {
 public:
  // Buys the ball for its price: the ball and the effect of its id become owned and in use
  // (a trial running ends). False, with nothing taken, when the ball is not for sale or the
  // player has too few diamonds.
  static bool BuyBall(const BallTemplate& ball);
  // Puts the ball and the effect of its id in use (and owned); ends both trials.
  static void UseBall(int id);
  // Puts the effect in use; ends the effect trial.
  static void UseEfx(int id);

  // Free trials the player has left of a skin.
  static int TrialsLeft(const BallTemplate& ball);
  static int TrialsLeft(const EfxTemplate& efx);
  // Starts a trial of the skin when `show` (the player has earned it) and sends the skin event;
  // false when it did not start. The effect form sends the event either way.
  static bool TryBall(int id, bool show);
  static bool TryEfx(int id, bool show);
  // Takes one of the skin's free trials and starts it; false when none is left.
  static bool TakeTrial(const BallTemplate& ball);
  static bool TakeTrial(const EfxTemplate& efx);

  // The skin's state for the player.
  static bool Owned(SkinType type, int id);
  static bool InUse(SkinType type, int id);

 private:
  static void SendChanged();
};

}  // namespace game
