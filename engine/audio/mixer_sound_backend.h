#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/sound_backend.h"

struct Mix_Chunk;

namespace engine {

// The SDL_mixer backend: sounds as chunks on a pool of channels, the music as a chunk looped
// on a channel of its own (quieter, under the effects). Open() fails without an audio device;
// SDL_AUDIODRIVER=dummy gives a silent device that still consumes audio.
class MixerSoundBackend : public SoundBackend {
 public:
  MixerSoundBackend() = default;
  ~MixerSoundBackend() override;
  MixerSoundBackend(const MixerSoundBackend&) = delete;
  MixerSoundBackend& operator=(const MixerSoundBackend&) = delete;

  // Opens the audio device; false (with `error` set) when there is none.
  bool Open(std::string& error);
  bool isOpen() const { return open_; }

  bool isAudible() const override { return open_; }
  bool AddSamples(const std::string& name, const std::vector<float>& samples, int rate) override;
  std::optional<float> LoadFile(const std::string& name,
                                const std::filesystem::path& path) override;
  void Play(const std::string& name) override;
  void StopSounds() override;
  void PlayMusic(const std::string& name) override;
  void StopMusic() override;

 private:
  static constexpr int kMusicChannel = 0;
  static constexpr int kChannels = 16;

  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  using Chunk = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

  void Keep(const std::string& name, Chunk chunk);
  float LengthOf(const Mix_Chunk* chunk) const;
  void Close();

  std::map<std::string, Chunk> chunks_;
  bool open_ = false;
};

}  // namespace engine
