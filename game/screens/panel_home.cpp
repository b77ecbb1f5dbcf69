#include "game/screens/panel_home.h"

#include "engine/audio/sound_player.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/text.h"
#include "game/data/game_config.h"
#include "game/data/save_manager.h"
#include "game/screens/img_lucky_draw.h"
#include "game/screens/panel_base_frame.h"
#include "game/screens/panel_preview.h"
#include "game/screens/stage_caption.h"

namespace game {

void PanelHome::OnInit() {
  DataAs<PanelHomeData>();
  AttachPanelBaseFrame(gameObject(), true);
  engine::GameObject& body = gameObject();
  if (auto* g = body.Find("BtnPlay")) BtnPlay = g->GetComponent<engine::Button>();
  if (auto* g = body.Find("TextPlayTitle")) TextPlayTitle = g->GetComponent<engine::Text>();
  ImgCircle = body.Find("ImgCircle");
  if (engine::GameObject* entry = body.Find("ImgLuckyDraw")) {
    ImgLuckyDraw = entry->GetComponent<game::ImgLuckyDraw>();
    if (!ImgLuckyDraw) ImgLuckyDraw = &entry->AddComponent<game::ImgLuckyDraw>();
  }
}

void PanelHome::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  DataAs<PanelHomeData>();
  // Every open attaches the handler anew; the previous one goes first, so a press opens the
  // preview once however often home has opened.
  if (BtnPlay) {
    if (playListener_ >= 0) BtnPlay->RemoveListener(playListener_);
    playListener_ = BtnPlay->AddListener([this] { OnBtnPlayClick(); });
  }
  InitUI();
}

void PanelHome::OnShow() {
  if (ImgCircle) ImgCircle->SetActive(SaveManager::GetBool(GameConfig::SKIN_CIRCLE, true));
}

void PanelHome::InitUI() {
  if (TextPlayTitle) TextPlayTitle->SetText(StageCaption(SaveManager::GetLevel()));
  CheckLuckyDraw();
  engine().Get<engine::SoundPlayer>().PlayMusic(kMusic);
}

void PanelHome::CheckLuckyDraw() {
  if (!ImgLuckyDraw) return;
  ImgLuckyDraw->gameObject().SetActive(true);
  ImgLuckyDraw->Init();
}

void PanelHome::OnBtnPlayClick() {
  engine::PanelManager::Of().Open<PanelPreview>();
}

}  // namespace game
