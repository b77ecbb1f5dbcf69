/*
 * Offers a paid revive against a countdown. Paying takes the price, closes the panel and sends the
 * revive event; declining or letting the time run out reports the stage as lost and leads to the
 * game-over screen, by way of the booster panel when a streak is at stake. The countdown is a
 * routine that must be stopped whenever the panel closes, or it would still declare the loss after
 * a revive; counting_ tells whether there is one to stop.
 */
#include "game/screens/panel_rebirth.h"

#include <string>

#include "engine/audio/sound_player.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/events/event_bus.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/text.h"
#include "game/analytics/analyic_logic.h"
#include "game/board/particle_manager.h"
#include "game/data/game_config.h"
#include "game/data/save_manager.h"
#include "game/level/level_events.h"
#include "game/level/panel_game.h"
#include "game/screens/end_widgets.h"
#include "game/screens/panel_booster.h"
#include "game/screens/panel_game_over.h"

namespace game {

using end_widgets::Find;

void PanelReBirth::OnInit() {
  DataAs<PanelReBirthData>();
  SetFirstFocus({"BtnCoinReBitrh"});
  engine::GameObject& body = gameObject();
  TextTimer = Find<engine::Text>(body, "TextTimer");
  BtnCoinReBitrh = Find<engine::Button>(body, "BtnCoinReBitrh");
  TextReBirthNum = Find<engine::Text>(body, "TextReBirthNum");
  BtnClose = Find<engine::Button>(body, "BtnClose");
  efx_game_defeatboom = body.Find("efx_game_defeatboom");
  if (BtnClose) BtnClose->AddListener([this] { OnBtnClose(); });
  if (BtnCoinReBitrh) BtnCoinReBitrh->AddListener([this] { OnBtnReBirth(); });
  TxtCoin = end_widgets::AttachCoinCounter(body);
  if (TextReBirthNum) TextReBirthNum->SetText(std::to_string(GameConfig::Re_Bitrh_Coin));
}

void PanelReBirth::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  // The panel is kept between stages, so the sound belongs to every offer, not to the first.
  engine().Get<engine::SoundPlayer>().PlaySound("dead");
  end_widgets::WakeCoinCounter(TxtCoin);
  // This only sets the look. OnBtnReBirth checks the balance again, so the button's colour decides
  // nothing.
  ShowAffordable(SaveManager::CoinEnough(GameConfig::Re_Bitrh_Coin));
  Timer = kCountdown;
  if (efx_game_defeatboom) efx_game_defeatboom->SetActive(false);
  // A countdown still running from an earlier open is stopped first, so two never count side by
  // side.
  if (counting_) StopRoutine(countdown_);
  counting_ = true;
  countdown_ = StartRoutine(Countdown());
}

void PanelReBirth::OnClose() {
  if (counting_) StopRoutine(countdown_);
  counting_ = false;
}

// Each number stays for a second, then the effect gets one more second before the panel closes. A
// count from 5 would therefore leave 6 seconds in all, and the buttons keep their listeners during
// the last one.
engine::Routine PanelReBirth::Countdown() {
  for (int n = kCountdown; n > 0; --n) {
    Timer = n;
    if (TextTimer) TextTimer->SetText(std::to_string(n));
    co_await engine::WaitForSeconds(1);
  }
  Timer = 0;
  if (efx_game_defeatboom) {
    efx_game_defeatboom->SetActive(true);
    ParticleManager::ChangeSortingOrder(*efx_game_defeatboom, layer() + 10, false);
  }
  co_await engine::WaitForSeconds(1);
  // Cleared before closing, because OnClose would otherwise stop this routine from inside itself.
  counting_ = false;
  OnBtnClose();
}

// Too few diamonds: the button turns grey, its price red, and a line under it says why a tap
// does nothing.
void PanelReBirth::ShowAffordable(bool affordable) {
  if (BtnCoinReBitrh) {
    if (auto* look = BtnCoinReBitrh->gameObject().GetComponent<engine::Image>())
      look->SetSprite(affordable ? "button_primary" : "button_grey");
  }
  if (TextReBirthNum)
    TextReBirthNum->SetColor(affordable ? engine::Color::White()
                                        : *engine::Color::FromHex("#FF5C5C"));
  if (engine::GameObject* why = gameObject().Find("TextNoDiamond")) why->SetActive(!affordable);
}

// Close comes before the event so that the countdown has ended by the time the level reacts to the
// revive.
void PanelReBirth::OnBtnReBirth() {
  if (!SaveManager::CoinEnough(GameConfig::Re_Bitrh_Coin)) return;  // the countdown goes on
  SaveManager::AddCoin(-GameConfig::Re_Bitrh_Coin);
  Close();
  OnGameReBirthEvent revive;
  engine::EventBus::Of().Send(revive);
}

// Revives without taking any diamonds; with false nothing happens and the countdown runs on.
void PanelReBirth::OnBtnAdReBirth(bool show) {
  if (!show) return;
  Close();
  OnGameReBirthEvent revive;
  engine::EventBus::Of().Send(revive);
}

void PanelReBirth::OnBtnClose() {
  Close();
  // The revive declined or timed out: the stage is lost.
  auto result = std::make_shared<PanelGameOverData>();
  // The loss is reported before the level's result is fetched. With no level panel the empty
  // result made above is used, and in both cases stars and win flag are then set to a loss.
  if (auto* level = engine::PanelManager::Of().Get<PanelGame>()) {
    level->ReportLevelEnd(false);
    result = level->ResultData();
  }
  result->StarCount = 0;
  result->GameWin = false;
  // The lambda holds its own share of the result, which keeps it alive until the game-over screen
  // opens.
  ShowBooster(BoosterType::Lose,
              [result] { engine::PanelManager::Of().Open<PanelGameOver>(result); });
}

// Below the booster stage or without a streak the action runs at once; otherwise it is handed over
// with the booster panel, so the caller must not count on it having run on return.
void PanelReBirth::ShowBooster(BoosterType type, std::function<void()> action) {
  if (SaveManager::GetLevel() < GameConfig::BoosterLevel || SaveManager::GetBooseterLevel() <= 0) {
    if (action) action();
    return;
  }
  auto data = std::make_shared<PanelBoosterData>();
  data->boosterType = type;
  data->boosterlevel = SaveManager::GetBooseterLevel();
  engine::PanelManager::Of().Open<PanelBooster>(data, engine::PanelLevel::Common,
                                                std::move(action));
}

}  // namespace game
