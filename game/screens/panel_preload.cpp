#include "game/screens/panel_preload.h"

#include <array>

#include "engine/art/sprite_warmer.h"
#include "engine/audio/sound_player.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/image_tweens.h"
#include "engine/ui/panel_manager.h"
#include "game/analytics/analytic_manager.h"
#include "game/board/board_manager.h"
#include "game/board/particle_manager.h"
#include "game/data/android_utils.h"
#include "game/data/date_manager.h"
#include "game/data/language_manager.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/data/template_manager.h"
#include "game/data/test_manager.h"
#include "game/data/timer_manager.h"
#include "game/screens/panel_base_frame.h"
#include "game/screens/panel_gdpr.h"
#include "game/screens/panel_home.h"
#include "game/screens/screen_pictures.h"

namespace game {

namespace {

engine::Engine& Current() {
  return engine::Engine::Current();
}

// The tables come with the game: one that cannot be read is a packaging fault, and the game
// stops here rather than run on missing rows.
void LoadTables() {
  if (auto problem = TemplateManager::Instance().LoadAllDatas()) {
    Current().Abort("brickvolley: the game's tables cannot be read: " + problem->ToString());
  }
}

// The record, and the music and sound switches saved in it: they hold before anything plays.
void LoadRecord() {
  SaveManager::Status().InitData();
  auto& sound = Current().Get<engine::SoundPlayer>();
  sound.SetMusicOn(SaveManager::GetMusic());
  sound.SetSoundOn(SaveManager::GetSound());
}

void LoadTexts() {
  if (TestManager* test = TestManager::Instance()) {
    LanguageManager::Instance().SetTestConfig(test->useTestConfig, test->language);
  }
  LanguageManager::Instance().Init();
}

constexpr std::array<PanelPreload::LoadItem, 10> kItems{{
    {"native bridge", [] { AndroidUtils::Instance().Init(); }},
    {"saved record", LoadRecord},
    {"tables", LoadTables},
    {"texts", LoadTexts},
    {"effect pools", [] { ParticleManager::Instance().Init(); }},
    {"input blocker", [] { engine::PanelManager::Of().CreatePointHolder(); }},
    {"launch and day", [] { Current().Get<DateManager>().Init(); }},
    {"board", [] { BoardManager::Instance().Init(); }},
    {"timers", [] { Current().Get<TimerManager>().initTimer(); }},
    {"services", [] { AnalyticManager::Instance().InitSDK(); }},
}};

}  // namespace

std::span<const PanelPreload::LoadItem> PanelPreload::LoadItems() {
  return kItems;
}

PanelPreload::PanelPreload() {
  SetHasVeil(false);
  SetShowAnimation(false);
}

void PanelPreload::OnInit() {
  AttachPanelBaseFrame(gameObject(), false);
  if (auto* g = gameObject().Find("ImgProgress")) ImgProgress = g->GetComponent<engine::Image>();
  if (auto* g = gameObject().Find("ImgPregressBall"))
    ImgPregressBall = g->GetComponent<engine::Image>();
}

void PanelPreload::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  DataAs<PanelPreloadData>();
  engine().time().SetTargetFrameRate(kFrameRate);
  InitUI();
  LoadManager();
  if (engine().quitRequested()) return;
  // Pictures are painted ahead of need, a slice of each frame: the stage's during the fixed
  // wait below, then the skin screen's and every other screen's while the home screen waits.
  engine::SpriteWarmer& warmer = engine::SpriteWarmer::Of();
  warmer.Want(ScreenPictures::Stage());
  warmer.Want(ScreenPictures::Skin());
  warmer.Want(ScreenPictures::All());
  // And the sounds, the music first, on a worker thread.
  engine().Get<engine::SoundPlayer>().SynthesizeAhead();
  DelayCall(kHomeDelaySeconds, [this] {
    // The bar ends full: its tweens end in this frame, and a hidden panel's tweens hold.
    engine::TweenManager& tweens = engine::TweenManager::Of();
    if (ImgProgress) tweens.KillAll(engine::Handle<engine::Object>(ImgProgress), true);
    if (ImgPregressBall)
      tweens.KillAll(engine::Handle<engine::Object>(&ImgPregressBall->gameObject()), true);
    Close();
    engine::PanelManager::Of().Open<PanelHome>(std::make_shared<PanelHomeData>());
    // Before the home screen is used, the first start asks for the data-sharing consent.
    PanelGDPR::OpenAtStart();
  });
}

void PanelPreload::InitUI() {
  if (ImgProgress) {
    ImgProgress->SetFillAmount(0);
    engine::FillTo(*ImgProgress, 1, kProgressSeconds);
  }
  if (ImgPregressBall) {
    engine::RectTransform& ball = ImgPregressBall->transform();
    engine::LocalMoveXTo(ball, kBallEndX, kProgressSeconds);
    engine::RotateTo(ball, ball.localRotation() + kBallTurnDegrees, kProgressSeconds);
  }
}

void PanelPreload::LoadManager() {
  for (const LoadItem& item : kItems) {
    item.run();
    if (engine().quitRequested()) return;  // a packaging fault: nothing after it can run
  }
}

}  // namespace game
