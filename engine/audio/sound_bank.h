#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/sound_synth.h"

namespace engine {

// The game's sounds as synth recipes, by the names the game plays them by: short effects
// (hits, blasts, rewards, the button tick) and the two music loops, calm "bgm_home" and
// lively "bgm_gameplay". Built once; read-only.
class SoundBank {
 public:
  static const SoundBank& Default();

  // The recipe of an effect or of a music loop, or null for a name of the other kind or none.
  const SoundRecipe* FindSound(const std::string& name) const;
  const MusicRecipe* FindMusic(const std::string& name) const;
  bool IsMusic(const std::string& name) const { return FindMusic(name) != nullptr; }
  // Every name of the bank, effects then music, sorted within each.
  std::vector<std::string> Names() const;
  // How many semitone steps `name` climbs when played in quick succession (1: it never
  // climbs). Brick hits climb within a volley.
  int RisingSteps(const std::string& name) const;

 private:
  SoundBank();

  std::map<std::string, SoundRecipe> sounds_;
  std::map<std::string, MusicRecipe> music_;
};

}  // namespace engine
