#include "game/review/skin_scenes.h"

#include <memory>

#include "engine/app/scene_catalog.h"
#include "engine/core/engine.h"
#include "engine/ui/panel_manager.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/data/template_manager.h"
#include "game/review/start_scenes.h"
#include "game/screens/panel_skin.h"
#include "game/screens/panel_skin_preview.h"

namespace game {

namespace {

constexpr int kShowFrames = 30;        // a panel's show animation, with margin
constexpr int kReplayFrames = 100;     // a preview's effects start again after 1.5 s
constexpr int kFirstDemoFrames = 130;  // the demo's first 2 s wait and a few frames of its effect

// The home screen with the skin screen open over it, for a player with 600 diamonds who has
// bought the football (so the cells show every state: in use, owned, for sale, locked).
PanelSkin* OpenSkinScreen(engine::Engine& e, const StartOptions& options) {
  BuildHomeScene(e, options);
  SaveManager::Status().gameData.coin = 600;
  SaveManager::Status().SetBallId(205);
  SaveManager::Status().SetEfxId(205);
  SaveManager::Status().SetBallId(201);
  SaveManager::Status().SetEfxId(201);
  PanelSkin* skin = engine::PanelManager::Of().Open<PanelSkin>();
  e.TickFrames(kShowFrames);
  return skin;
}

void OpenPreview(engine::Engine& e, SkinType type, int id) {
  auto data = std::make_shared<PanelSkinPreviewData>();
  data->skinType = type;
  TemplateManager& tables = TemplateManager::Instance();
  if (const BallTemplate* ball = tables.GetBallTemplate().Find(id)) data->ballParam = *ball;
  if (const EfxTemplate* efx = tables.GetEfxTemplate().Find(id)) data->efxParam = *efx;
  engine::PanelManager::Of().Open<PanelSkinPreview>(data);
  e.TickFrames(kReplayFrames);
}

}  // namespace

void AddSkinScenes(engine::SceneCatalog& catalog, const StartOptions& options) {
  catalog.Add(
      "skin-balls", [options](engine::Engine& e) { OpenSkinScreen(e, options); },
      "the skin screen's ball tab (600 diamonds, the football owned)");
  catalog.Add(
      "skin-effects",
      [options](engine::Engine& e) {
        if (PanelSkin* skin = OpenSkinScreen(e, options)) skin->OnEfxUnSelect();
        e.TickFrames(kFirstDemoFrames);
      },
      "the skin screen's effect tab, its demo playing the first effect");
  catalog.Add(
      "skin-preview-ball",
      [options](engine::Engine& e) {
        OpenSkinScreen(e, options);
        OpenPreview(e, SkinType::Ball, 203);
      },
      "the preview of the basketball, for sale and to try");
  catalog.Add(
      "skin-preview-efx",
      [options](engine::Engine& e) {
        if (PanelSkin* skin = OpenSkinScreen(e, options)) skin->OnEfxUnSelect();
        OpenPreview(e, SkinType::Efx, 212);
      },
      "the preview of the dragon-fruit break effect");
}

}  // namespace game
