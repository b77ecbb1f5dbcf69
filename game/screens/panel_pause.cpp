/*
 * Runs the pause screen, whose buttons resume, restart, go home, open the props' help or flip the
 * three switches. Home and restart both ask SaveManager::CanShowBooster first: false acts at once,
 * true puts PanelPopAffirm in between and goes on only after Yes. On either route the saved streak
 * level is cleared. The switches are read and flipped through SettingSwitches, so this panel keeps
 * no copy of their state and refreshes the widgets at each open.
 */
#include "game/screens/panel_pause.h"
#include "game/analytics/analyic_logic.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/events/event_bus.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/text.h"
#include "game/data/save_manager.h"
#include "game/level/level_events.h"
#include "game/screens/btn_setting.h"
#include "game/screens/end_widgets.h"
#include "game/screens/level_screen_link.h"
#include "game/screens/panel_home.h"
#include "game/screens/panel_pop_affirm.h"
#include "game/screens/panel_pop_guide.h"
#include "game/screens/setting_switches.h"
#include "game/screens/stage_caption.h"

namespace game {

using end_widgets::Find;

void PanelPause::OnInit() {
  DataAs<PanelPauseData>();
  SetFirstFocus({"BtnPlay"});
  engine::GameObject& body = gameObject();
  TxtStage = Find<engine::Text>(body, "TxtStage");
  BtnMusic = Find<BtnSetting>(body, "BtnMusic");
  BtnSound = Find<BtnSetting>(body, "BtnSound");
  BtnVibration = Find<BtnSetting>(body, "BtnVibration");
  TxtCoin = end_widgets::AttachCoinCounter(body);
  // A name the layout lacks is skipped, so that button simply has no handler. The three switches
  // are looked up twice: above as BtnSetting for their look, here as engine::Button for the click.
  auto attach = [&body](std::string_view name, std::function<void()> fn) {
    if (auto* button = Find<engine::Button>(body, name)) button->AddListener(std::move(fn));
  };
  attach("BtnClose", [this] { Close(); });
  attach("BtnPlay", [this] { Close(); });
  attach("BtnHome", [this] { OnBtnHome(); });
  attach("BtnRestart", [this] { OnBtnRestar(); });
  attach("BtnMusic", [this] { OnBtnMusic(); });
  attach("BtnSound", [this] { OnBtnSound(); });
  attach("BtnVibration", [this] { OnBtnVibration(); });
  attach("BtnInfo", [] { engine::PanelManager::Of().Open<PanelPopGuide>(); });
}

void PanelPause::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  // The settings pop-up turns the same switches, so they are read at every open.
  SettingSwitches::Show(SettingSwitches::Kind::Music, BtnMusic);
  SettingSwitches::Show(SettingSwitches::Kind::Sound, BtnSound);
  SettingSwitches::Show(SettingSwitches::Kind::Vibrate, BtnVibration);
  end_widgets::WakeCoinCounter(TxtCoin);
}

void PanelPause::OnShow() {
  if (TxtStage) TxtStage->SetText(StageCaption(SaveManager::GetLevel()));
}

void PanelPause::OnBtnMusic() {
  // Flip takes a reference, so a switch missing from the layout has to be caught here; the next
  // two handlers do the same.
  if (BtnMusic) SettingSwitches::Flip(SettingSwitches::Kind::Music, *BtnMusic);
}

void PanelPause::OnBtnSound() {
  if (BtnSound) SettingSwitches::Flip(SettingSwitches::Kind::Sound, *BtnSound);
}

void PanelPause::OnBtnVibration() {
  if (BtnVibration) SettingSwitches::Flip(SettingSwitches::Kind::Vibrate, *BtnVibration);
}

void PanelPause::GoHome() {
  Close();
  LevelScreenLink::CloseLevel();
  // Home opens last, once both the pause panel and the level have been told to close.
  engine::PanelManager::Of().Open<PanelHome>(std::make_shared<PanelHomeData>());
}

void PanelPause::Restart() {
  // Cleared before the event goes out, so a listener that reads the streak while handling it finds
  // it already gone.
  SaveManager::ClearBooseterLevel();
  NextLevelEvent next;
  engine::EventBus::Of().Send(next);
  Close();
}

void PanelPause::OnBtnHome() {
  AnalyicLogic::logEvent(AnalyicType::click_pause_home);
  if (!SaveManager::CanShowBooster()) {
    SaveManager::ClearBooseterLevel();
    GoHome();
    return;
  }
  // The pause panel stays open under the question, so No returns to it with the stage and the
  // streak untouched.
  PanelPopAffirm::Ask(nullptr, [this] {
    // Real time: the stage under the pause may be slowed or stopped.
    DelayCall(
        kHomeDelay,
        [this] {
          GoHome();
          SaveManager::ClearBooseterLevel();
        },
        true);
  });
}

void PanelPause::OnBtnRestar() {
  AnalyicLogic::logEvent(AnalyicType::click_pause_restart);
  if (!SaveManager::CanShowBooster()) {
    Restart();
    return;
  }
  PanelPopAffirm::Ask(nullptr, [this] { Restart(); });
}

}  // namespace game
