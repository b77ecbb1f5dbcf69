/*
 * Asks before quitting: Yes closes the question and then requests the engine to quit, while No
 * only closes it.
 */
#include "game/screens/panel_pop_quit.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/screens/end_widgets.h"

namespace game {

void PanelPopQuit::OnInit() {
  DataAs<PanelPopQuitData>();
  // Focus starts on No, so confirming without moving it leaves the game running.
  SetFirstFocus({"BtnNo"});
  engine::GameObject& body = gameObject();
  if (auto* yes = end_widgets::Find<engine::Button>(body, "BtnYes"))
    yes->AddListener([this] { OnBtnYes(); });
  if (auto* no = end_widgets::Find<engine::Button>(body, "BtnNo"))
    no->AddListener([this] { OnBtnNo(); });
}

void PanelPopQuit::OnBtnYes() {
  engine::Log::Info("[PanelPopQuit] the player quits");
  Close();
  engine().RequestQuit();
}

void PanelPopQuit::OnBtnNo() {
  Close();
}

}  // namespace game
