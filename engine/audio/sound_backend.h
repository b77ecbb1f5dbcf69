#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where the sound player's samples go: a mixer with an audio device, or nowhere.
// Names are the player's (a pitched variant has its own name). Main thread only.
class SoundBackend {
 public:
  virtual ~SoundBackend() = default;

  // Whether anything can be heard through this backend.
  virtual bool isAudible() const = 0;
  // Keeps mono `samples` in [-1, 1] at `rate` Hz under `name`, replacing an earlier one.
  // A backend that is not audible is given the name with no samples.
  virtual bool AddSamples(const std::string& name, const std::vector<float>& samples, int rate) = 0;
  // Loads a sound file under `name`; its length in seconds, or nothing when it cannot be read.
  virtual std::optional<float> LoadFile(const std::string& name,
                                        const std::filesystem::path& path) = 0;
  // Plays `name` once (no-op for an unknown name).
  virtual void Play(const std::string& name) = 0;
  // Stops every sound started by Play.
  virtual void StopSounds() = 0;
  // Loops `name` until StopMusic.
  virtual void PlayMusic(const std::string& name) = 0;
  virtual void StopMusic() = 0;
};

}  // namespace engine
