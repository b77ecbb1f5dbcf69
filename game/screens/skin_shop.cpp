/*
 * Changes the player's skins through SaveManager and then announces the change on the event bus.
 * The class holds no state, so Owned, InUse and TrialsLeft read the record afresh on each call.
 * Writes come before SendChanged, so that listeners which redraw find the new values.
 */
#include "game/screens/skin_shop.h"

#include <algorithm>

#include "engine/events/event_bus.h"
#include "game/analytics/analyic_logic.h"
#include "game/data/save_manager.h"
#include "game/data/template_records.h"
#include "game/level/level_events.h"

namespace game {

void SkinShop::SendChanged() {
  OnBallSkinEvent changed;
  engine::EventBus::Of().Send(changed);
}

bool SkinShop::BuyBall(const BallTemplate& ball) {
  // The price test comes first: a price of zero or less would pass as affordable and AddCoin would
  // then add coins or nothing.
  if (ball.price <= 0 || !SaveManager::CoinEnough(ball.price)) return false;
  SaveManager::AddCoin(-ball.price);
  // NOTE: a trial running would keep the bought ball out of use; the purchase ends it.
  SaveManager::SetTryBall(-1);
  SaveManager::SetTryEfx(-1);
  SaveManager::SetBallSkin(ball.id);
  // A ball and its effect share one id, so both are set from it.
  SaveManager::SetEfxSkin(ball.id);
  AnalyicLogic::logSkin(AnalyicType::buy_skin, ball.id);
  SendChanged();
  return true;
}

void SkinShop::UseBall(int id) {
  SaveManager::SetTryBall(-1);
  SaveManager::SetTryEfx(-1);
  SaveManager::SetBallSkin(id);
  SaveManager::SetEfxSkin(id);
  SendChanged();
}

void SkinShop::UseEfx(int id) {
  // Only the effect trial ends here; a ball trial goes on.
  SaveManager::SetTryEfx(-1);
  SaveManager::SetEfxSkin(id);
  SendChanged();
}

int SkinShop::TrialsLeft(const BallTemplate& ball) {
  // Clamped because the count used can exceed the table's: 3 allowed and 5 used gives 0, not -2.
  return std::max(0, ball.tryTimes - SaveManager::GetBallTries(ball.id));
}

int SkinShop::TrialsLeft(const EfxTemplate& efx) {
  return std::max(0, efx.tryTimes - SaveManager::GetEfxTries(efx.id));
}

bool SkinShop::TryBall(int id, bool show) {
  if (!show) return false;
  AnalyicLogic::logEvent(AnalyicType::try_skin);
  SaveManager::SetTryBall(id);
  SendChanged();
  return true;
}

bool SkinShop::TryEfx(int id, bool show) {
  if (show) {
    AnalyicLogic::logEvent(AnalyicType::try_efx);
    SaveManager::SetTryEfx(id);
  }
  SendChanged();
  return show;
}

bool SkinShop::TakeTrial(const BallTemplate& ball) {
  // Read before the try is recorded. With one trial left, reading it afterwards would give 0 and
  // refuse the trial just paid for.
  const bool earned = TrialsLeft(ball) > 0;
  if (earned) SaveManager::AddBallTry(ball.id);
  return TryBall(ball.id, earned);
}

bool SkinShop::TakeTrial(const EfxTemplate& efx) {
  const bool earned = TrialsLeft(efx) > 0;
  if (earned) SaveManager::AddEfxTry(efx.id);
  // Called even when nothing was earned, so a refused effect trial still sends the event, while a
  // refused ball trial sends none.
  return TryEfx(efx.id, earned);
}

bool SkinShop::Owned(SkinType type, int id) {
  return type == SkinType::Ball ? SaveManager::HaveBallSkin(id) : SaveManager::HaveEfxSkin(id);
}

bool SkinShop::InUse(SkinType type, int id) {
  return type == SkinType::Ball ? SaveManager::isBallSkin(id) : SaveManager::isEfxSkin(id);
}

}  // namespace game
