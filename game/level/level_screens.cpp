/*
 * Keeps one opener per screen role and runs it on request, so the level can open screens whose
 * classes it does not know. When a role has no opener, the closing callback runs before Open
 * returns, so callers must be ready for it at once.
 */
#include "game/level/level_screens.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace game {

LevelScreens& LevelScreens::Of() {
  return engine::Engine::Current().Get<LevelScreens>();
}

bool LevelScreens::Open(LevelScreen screen, std::shared_ptr<engine::PanelData> data,
                        std::function<void()> onClosed) {
  auto it = openers_.find(screen);
  if (it == openers_.end()) {
    engine::Log::Info("[PanelGame] no ", LevelScreenName(screen),
                      " yet; the level goes on without it");
    if (onClosed) onClosed();
    return false;
  }
  // A copy: the opener may register screens itself.
  Opener opener = it->second;
  opener(std::move(data), std::move(onClosed));
  return true;
}

const char* LevelScreenName(LevelScreen screen) {
  switch (screen) {
    case LevelScreen::Pause:
      return "PanelPause";
    case LevelScreen::Skin:
      return "PanelSkin";
    case LevelScreen::ReBirth:
      return "PanelReBirth";
    case LevelScreen::Booster:
      return "PanelBooster";
    case LevelScreen::GameOver:
      return "PanelGameOver";
    case LevelScreen::Preview:
      return "PanelPreview";
  }
  // Reached only by a value outside the enum, since every listed role returns above.
  return "?";
}

}  // namespace game
