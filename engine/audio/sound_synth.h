#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The synthesized sounds: a small retro-style synth of tone and noise voices with an envelope,
// a pitch sweep and vibrato, and a step sequencer for the music loops. Output is mono floats
// clipped to [-1, 1]. Rendering is deterministic (noise comes from a fixed seed).

enum class Wave { Square, Saw, Triangle, Sine, Noise };

// One voice of a sound: a tone (or noise) shaped by an attack/sustain/decay envelope.
struct SynthVoice {
  Wave wave = Wave::Square;
  float frequency = 440;    // Hz at the start
  float slide = 0;          // pitch sweep in octaves per second (negative falls)
  float minFrequency = 20;  // the sweep stops here
  float attack = 0.005f;    // seconds
  float sustain = 0.05f;    // seconds at full level
  float decay = 0.1f;       // seconds to silence
  float punch = 0;          // extra level at the start of the sustain, fading over it
  float vibratoDepth = 0;   // semitones
  float vibratoRate = 0;    // Hz
  float duty = 0.5f;        // square waves: the high part of a period
  float lowPass = 1;        // 0..1 smoothing per sample (1 = none, small = dull)
  float volume = 0.5f;      // 0..1 (more overdrives and gets clipped)
  float delay = 0;          // seconds before this voice starts
  float Length() const { return delay + attack + sustain + decay; }
};

// A sound: voices mixed together.
struct SoundRecipe {
  std::vector<SynthVoice> voices;
  float Length() const;
};

// One line of a music loop: `instrument` played at the notes of `steps` (semitones from A4,
// kRest for silence), each step a sixteenth note; `gate` is how many steps a note lasts.
struct MusicTrack {
  static constexpr int kRest = -100;
  SynthVoice instrument;
  std::vector<int> steps;
  float gate = 1;
};

// A music loop: tracks of equal step counts at `bpm`; notes ringing past the end wrap to the
// start, so the loop repeats without a seam.
struct MusicRecipe {
  float bpm = 120;
  std::vector<MusicTrack> tracks;
  float StepSeconds() const { return 15.0f / bpm; }
  float Length() const;
};

class SoundSynth {
 public:
  static constexpr int kSampleRate = 44100;

  // Renders a sound (its full length) at `rate` Hz.
  static std::vector<float> Render(const SoundRecipe& recipe, int rate = kSampleRate);
  // Renders one period of a music loop at `rate` Hz.
  static std::vector<float> Render(const MusicRecipe& recipe, int rate = kSampleRate);
  // The same voice `semitones` higher (lower when negative).
  static SynthVoice Transposed(SynthVoice voice, float semitones);

 private:
  // Adds `voice` into `out` from sample `start`, wrapping past the end when `wrap` is set.
  static void Mix(const SynthVoice& voice, std::vector<float>& out, std::size_t start, int rate,
                  bool wrap, std::uint32_t seed);
  static void Clip(std::vector<float>& samples);
};

}  // namespace engine
