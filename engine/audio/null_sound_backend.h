#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/audio/sound_backend.h"
#include "engine/core/recent_calls.h"

namespace engine {

// The silent backend of headless runs and of windows without an audio device: keeps the names
// it was given and records the latest plays it was asked for (plays(), "music:NAME" for
// music), so tests can see the player's decisions; a long run keeps a count, not every name.
class NullSoundBackend : public SoundBackend {
 public:
  bool isAudible() const override { return false; }
  bool AddSamples(const std::string& name, const std::vector<float>& samples, int rate) override;
  // WAV files report their true length; other formats are accepted with length 0 (unknown).
  std::optional<float> LoadFile(const std::string& name,
                                const std::filesystem::path& path) override;
  void Play(const std::string& name) override;
  void StopSounds() override {}
  void PlayMusic(const std::string& name) override;
  void StopMusic() override { music_.clear(); }

  const std::vector<std::string>& plays() const { return plays_.latest(); }
  std::uint64_t playCount() const { return plays_.total(); }
  const std::string& music() const { return music_; }
  bool Has(const std::string& name) const { return names_.count(name) > 0; }

 private:
  std::set<std::string> names_;
  RecentCalls plays_;
  std::string music_;
};

}  // namespace engine
