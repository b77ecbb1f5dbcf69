#pragma once

#include <string>

#include "game/data/stage_in_play.h"

namespace game {

class PanelGame;

// What of a level in play goes into the saves at the start of each turn, and whether a saved
// one can be put back. The level screen saves and resumes through it (PanelGame::KeepStage,
// PanelGame::ResumeStage).
struct StageKeeper {
  // The level of `panel` as it stands: everything its current turn starts from.
  static SavedStage Capture(const PanelGame& panel);
  // Why the game cannot put `saved` back ("" when it can): a brick the brick table lacks, a
  // random state that does not read.
  static std::string Problem(const SavedStage& saved);
  // A short fingerprint of an entry's text (16 hex digits), for the log.
  static std::string Digest(const std::string& text);
};

}  // namespace game
