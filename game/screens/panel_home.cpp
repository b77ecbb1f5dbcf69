/*
 * Drives the home screen, where each button leads to another screen. Widgets are looked up once in
 * OnInit, while OnOpen renews the button handlers and refreshes the play caption, wheel entry and
 * music. Whether a stage is waiting to be continued decides both what the play button says and
 * what it does, so InitUI and OnBtnPlayClick ask the same question.
 */
#include "game/screens/panel_home.h"

#include <functional>

#include "engine/audio/sound_player.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/text.h"
#include "game/analytics/analyic_logic.h"
#include "game/data/g_language.h"
#include "game/data/game_config.h"
#include "game/data/save_manager.h"
#include "game/screens/img_lucky_draw.h"
#include "game/screens/level_screen_link.h"
#include "game/screens/panel_base_frame.h"
#include "game/screens/panel_pop_quit.h"
#include "game/screens/panel_pop_setting.h"
#include "game/screens/panel_preview.h"
#include "game/screens/panel_skin.h"
#include "game/screens/stage_caption.h"

namespace game {

void PanelHome::OnInit() {
  DataAs<PanelHomeData>();
  SetFirstFocus({"BtnPlay"});
  AttachPanelBaseFrame(gameObject(), true);
  engine::GameObject& body = gameObject();
  if (auto* g = body.Find("BtnPlay")) BtnPlay = g->GetComponent<engine::Button>();
  if (auto* g = body.Find("TextPlayTitle")) TextPlayTitle = g->GetComponent<engine::Text>();
  if (auto* g = body.Find("BtnSetting")) BtnSetting = g->GetComponent<engine::Button>();
  if (auto* g = body.Find("BtnSkin")) BtnSkin = g->GetComponent<engine::Button>();
  ImgCircle = body.Find("ImgCircle");
  if (engine::GameObject* entry = body.Find("ImgLuckyDraw")) {
    ImgLuckyDraw = entry->GetComponent<game::ImgLuckyDraw>();
    // The layout may hold the entry without its component; adding it here means the pointer is
    // null only when the entry itself is absent.
    if (!ImgLuckyDraw) ImgLuckyDraw = &entry->AddComponent<game::ImgLuckyDraw>();
  }
}

void PanelHome::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  DataAs<PanelHomeData>();
  // Every open attaches the handlers anew; the previous ones go first, so a press opens its
  // screen once however often home has opened.
  auto attach = [](engine::Button* button, int& listener, std::function<void()> fn) {
    if (!button) return;
    // The id starts at -1, meaning nothing is attached yet, so the first open has nothing to
    // remove.
    if (listener >= 0) button->RemoveListener(listener);
    listener = button->AddListener(std::move(fn));
  };
  attach(BtnPlay, playListener_, [this] { OnBtnPlayClick(); });
  attach(BtnSetting, settingListener_, [this] { OnBtnSettingClick(); });
  attach(BtnSkin, skinListener_, [this] { OnBtnSkinClick(); });
  InitUI();
}

void PanelHome::OnShow() {
  ShowCircle();
}

void PanelHome::ShowCircle() {
  // With nothing saved the default is true, so the mark shows until the flag is stored as false.
  if (ImgCircle) ImgCircle->SetActive(SaveManager::GetBool(GameConfig::SKIN_CIRCLE, true));
}

void PanelHome::InitUI() {
  if (TextPlayTitle) {
    // A result above zero is the number of the stage left in play, so 7 puts 7 into the continue
    // text; otherwise the caption is built from the saved level.
    const int resume = LevelScreenLink::StageToContinue();
    TextPlayTitle->SetText(
        resume > 0 ? LocalizedFormat(GLanguage::common_continue_stage, std::to_string(resume))
                   : StageCaption(SaveManager::GetLevel()));
  }
  CheckLuckyDraw();
  engine().Get<engine::SoundPlayer>().PlayMusic(kMusic);
}

void PanelHome::OnBack() {
  engine::PanelManager::Of().Open<PanelPopQuit>();
}

void PanelHome::CheckLuckyDraw() {
  if (!ImgLuckyDraw) return;
  ImgLuckyDraw->gameObject().SetActive(true);
  ImgLuckyDraw->Init();
}

void PanelHome::OnBtnPlayClick() {
  // A stage in play goes on where it was left; its preview was seen when it began.
  if (LevelScreenLink::StageToContinue() > 0) {
    // Home closes before the level opens, and the return keeps the preview from opening as well.
    Close();
    LevelScreenLink::OpenLevel();
    return;
  }
  engine::PanelManager::Of().Open<PanelPreview>();
}

void PanelHome::OnBtnSettingClick() {
  engine::PanelManager::Of().Open<PanelPopSetting>();
}

void PanelHome::OnBtnSkinClick() {
  AnalyicLogic::logEvent(AnalyicType::click_skin_home);
  // The callback runs later, when this panel may be gone, so it holds a handle instead of a bare
  // pointer and does nothing if the handle comes back null.
  engine::Handle<PanelHome> self(this);
  engine::PanelManager::Of().Open<PanelSkin>(nullptr, engine::PanelLevel::Common, [self] {
    if (PanelHome* home = self.Get()) home->ShowCircle();
  });
}

}  // namespace game
