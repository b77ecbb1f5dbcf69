/*
 * Records names and play requests without making sound, and uses SDL only to measure WAV files.
 */
#include "engine/audio/null_sound_backend.h"

#include <SDL.h>

namespace engine {

bool NullSoundBackend::AddSamples(const std::string& name, const std::vector<float>&, int) {
  names_.insert(name);
  return true;
}

std::optional<float> NullSoundBackend::LoadFile(const std::string& name,
                                                const std::filesystem::path& path) {
  // With an error code, a path that cannot be checked yields nothing instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  float length = 0;
  if (path.extension() == ".wav") {
    SDL_AudioSpec wavFormat;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &wavFormat, &buffer, &bytes)) return std::nullopt;
    // Bytes over frame size times rate: 88200 bytes of 16-bit mono at 44100 Hz give 1 second.
    int frameBytes = SDL_AUDIO_BITSIZE(wavFormat.format) / 8 * wavFormat.channels;
    if (frameBytes > 0 && wavFormat.freq > 0)
      length = static_cast<float>(bytes) / static_cast<float>(frameBytes * wavFormat.freq);
    SDL_FreeWAV(buffer);
  }
  names_.insert(name);
  return length;
}

void NullSoundBackend::Play(const std::string& name) {
  plays_.Add(name);
}

void NullSoundBackend::PlayMusic(const std::string& name) {
  music_ = name;
  plays_.Add("music:" + name);
}

}  // namespace engine
