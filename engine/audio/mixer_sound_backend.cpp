/*
 * Plays named sounds through SDL_mixer, with channel 0 set aside for looping music. AddSamples
 * wraps raw samples in a WAV image and LoadFile reads a file; both hand the decoded chunk to Keep,
 * which owns it until it is replaced or the mixer closes. Until Open succeeds, loading fails and
 * playing does nothing.
 */
#include "engine/audio/mixer_sound_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

constexpr int kMusicVolume = MIX_MAX_VOLUME / 2;

// WAV fields are little-endian, so the low byte goes first on every host.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A mono 16-bit WAV image of `samples`: SDL_mixer converts it to the device's format.
std::vector<std::uint8_t> WavImage(const std::vector<float>& samples, int rate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  // The size field leaves out its own 8-byte RIFF prefix: 100 samples make 200 data bytes and a
  // value of 236.
  Put32(out, 36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<std::uint32_t>(rate));
  Put32(out, static_cast<std::uint32_t>(rate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  tag("data");
  Put32(out, dataBytes);
  for (float s : samples) {
    // Clamping keeps the cast in range: 1.5 becomes 32767 and -1 becomes -32767.
    auto v = static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(out, static_cast<std::uint16_t>(v));
  }
  return out;
}

}  // namespace

void MixerSoundBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
  Mix_FreeChunk(chunk);
}

MixerSoundBackend::~MixerSoundBackend() {
  Close();
}

bool MixerSoundBackend::Open(std::string& error) {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = Mix_GetError();
    // open_ is still false here, so Close would not undo the subsystem start.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(1);  // the music's channel never plays an effect
  Mix_Volume(kMusicChannel, kMusicVolume);
  open_ = true;
  return true;
}

void MixerSoundBackend::Close() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  // Chunks must be freed while the mixer is still open, and after their channels were halted.
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

void MixerSoundBackend::Keep(const std::string& name, Chunk chunk) {
  // NOTE: a chunk may be playing; halt its channels before it is freed.
  auto it = chunks_.find(name);
  if (it != chunks_.end()) {
    for (int c = 0; c < kChannels; ++c) {
      if (Mix_GetChunk(c) == it->second.get()) Mix_HaltChannel(c);
    }
  }
  chunks_[name] = std::move(chunk);
}

float MixerSoundBackend::LengthOf(const Mix_Chunk* chunk) const {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // Loading converts a chunk to the device's format, so its length follows from the device's spec:
  // 176400 bytes of 16-bit stereo at 44100 Hz last 1 second.
  if (!Mix_QuerySpec(&freq, &format, &channels)) return 0;
  int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  return frameBytes > 0 && freq > 0
             ? static_cast<float>(chunk->alen) / static_cast<float>(frameBytes * freq)
             : 0;
}

bool MixerSoundBackend::AddSamples(const std::string& name, const std::vector<float>& samples,
                                   int rate) {
  if (!open_) return false;
  std::vector<std::uint8_t> image = WavImage(samples, rate);
  // The final 1 makes SDL_mixer close the reader; image only has to outlive this call.
  Chunk chunk(Mix_LoadWAV_RW(SDL_RWFromConstMem(image.data(), static_cast<int>(image.size())), 1));
  if (!chunk) return false;
  Keep(name, std::move(chunk));
  return true;
}

std::optional<float> MixerSoundBackend::LoadFile(const std::string& name,
                                                 const std::filesystem::path& path) {
  if (!open_) return std::nullopt;
  Chunk chunk(Mix_LoadWAV(path.c_str()));
  if (!chunk) return std::nullopt;
  // Measured before Keep, since the move leaves chunk empty.
  float length = LengthOf(chunk.get());
  Keep(name, std::move(chunk));
  return length;
}

void MixerSoundBackend::Play(const std::string& name) {
  auto it = chunks_.find(name);
  if (!open_ || it == chunks_.end()) return;
  // -1 picks a free unreserved channel; when all 15 are busy, the sound is dropped.
  Mix_PlayChannel(-1, it->second.get(), 0);
}

void MixerSoundBackend::StopSounds() {
  if (!open_) return;
  for (int c = 0; c < kChannels; ++c) {
    // Halting -1 would stop the music too.
    if (c != kMusicChannel) Mix_HaltChannel(c);
  }
}

void MixerSoundBackend::PlayMusic(const std::string& name) {
  auto it = chunks_.find(name);
  if (!open_ || it == chunks_.end()) return;
  Mix_PlayChannel(kMusicChannel, it->second.get(), -1);
}

void MixerSoundBackend::StopMusic() {
  if (open_) Mix_HaltChannel(kMusicChannel);
}

}  // namespace engine
