/*
 * Runs the start-up in a fixed order: the resource loader, the canvas scaling, then the loading
 * screen, which therefore opens on a canvas already fitted.
 */
#include "game/screens/enter_manager.h"

#include "engine/core/engine.h"
#include "engine/platform/device.h"
#include "engine/res/resource_loader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel_manager.h"
#include "game/data/test_manager.h"
#include "game/screens/panel_preload.h"

namespace game {

void EnterManager::TotalInit() {
  InitSDK();
  InitGUI();
}

void EnterManager::InitSDK() {
  // The result is not used; the call is there to bring the loader up.
  engine().Get<engine::ResourceLoader>();
}

float EnterManager::MatchFor(engine::Vec2 pixels) {
  // 1080 x 2400 gives 2.22 and so 0; 1080 x 1920 gives 1.78 and so 1. A width of zero skips the
  // division and gives 1.
  const bool fit = pixels.x > 0 && static_cast<double>(pixels.y) / pixels.x >= kTallScreenRatio;
  return fit ? 0.0f : 1.0f;
}

void EnterManager::InitGUI() {
  engine::PanelManager& panels = engine::PanelManager::Of();
  engine::Canvas& canvas = panels.rootCanvas();
  canvas.SetReferenceResolution(kReferenceResolution);
  canvas.SetMatchWidthOrHeight(MatchFor(engine().Get<engine::Device>().screenSize()));
  panels.Open<PanelPreload>();
  // The loading screen has already run its start-up here; the switch governs what follows.
  if (TestManager* test = TestManager::Instance()) test->ShowLogCheck();
}

}  // namespace game
