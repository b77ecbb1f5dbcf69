/*
 * Renders recipes to mono samples by adding voices into one buffer. Each Render sizes the buffer
 * from the recipe's length, calls Mix per voice or note, then Clip once at the end, so overlapping
 * voices sum at full range before being limited. Within Mix a sample goes from oscillator through
 * the low-pass to the envelope and volume. Music uses the same path with wrapping turned on.
 */
#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// With attack 0.1, sustain 0.2, decay 0.4 and punch 0.5, the level is 0.5 at 0.05 s, 1.25 at 0.2 s
// and 0.5 at 0.5 s. A stage of zero length is skipped, without dividing by it.
float Envelope(const SynthVoice& v, float t) {
  if (t < v.attack) return v.attack > 0 ? t / v.attack : 1;
  t -= v.attack;
  if (t < v.sustain) return 1 + v.punch * (1 - t / v.sustain);
  t -= v.sustain;
  return v.decay > 0 ? std::max(0.0f, 1 - t / v.decay) : 0;
}

// One sample of `wave` at `phase` in [0, 1).
float Oscillator(Wave wave, float phase, float duty, std::uint32_t& noise) {
  switch (wave) {
    case Wave::Square:
      return phase < duty ? 1.0f : -1.0f;
    case Wave::Saw:
      return 2 * phase - 1;
    case Wave::Triangle:
      return phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
    case Wave::Sine:
      return std::sin(2 * kPi * phase);
    case Wave::Noise:
      noise = noise * 1664525u + 1013904223u;
      // The top 24 bits divided by 2^23 give 0 up to just under 2, shifted to [-1, 1).
      return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1;
  }
  return 0;
}

}  // namespace

float SoundRecipe::Length() const {
  float length = 0;
  for (const SynthVoice& v : voices) length = std::max(length, v.Length());
  return length;
}

// The longest track sets the length: 64 steps at 120 bpm are 64 * 0.125 = 8 seconds.
float MusicRecipe::Length() const {
  std::size_t steps = 0;
  for (const MusicTrack& t : tracks) steps = std::max(steps, t.steps.size());
  return static_cast<float>(steps) * StepSeconds();
}

// Twelve semitones double the frequency. minFrequency is not moved, so the sweep keeps its floor.
SynthVoice SoundSynth::Transposed(SynthVoice voice, float semitones) {
  voice.frequency *= std::pow(2.0f, semitones / 12);
  return voice;
}

void SoundSynth::Mix(const SynthVoice& v, std::vector<float>& out, std::size_t start, int rate,
                     bool wrap, std::uint32_t seed) {
  // The delay is taken out of the count because `first` already skips it.
  const auto count = static_cast<std::size_t>((v.Length() - v.delay) * static_cast<float>(rate));
  const float dt = 1.0f / static_cast<float>(rate);
  const std::size_t first = start + static_cast<std::size_t>(v.delay * static_cast<float>(rate));
  float phase = 0, smoothed = 0, held = 0;
  std::uint32_t noise = seed;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t at = first + i;
    if (at >= out.size()) {
      // An empty buffer must stop here, before the modulo by its size.
      if (!wrap || out.empty()) break;
      at %= out.size();
    }
    float t = static_cast<float>(i) * dt;
    // A slide of -1 takes 440 Hz to 220 Hz after one second. Vibrato comes after the floor, so it
    // can dip below minFrequency.
    float freq = std::max(v.minFrequency, v.frequency * std::exp2(v.slide * t));
    if (v.vibratoDepth > 0)
      freq *= std::exp2(v.vibratoDepth / 12 * std::sin(2 * kPi * v.vibratoRate * t));
    float before = phase;
    // Accumulating the phase keeps the wave continuous while the frequency changes.
    phase = std::fmod(phase + freq * dt, 1.0f);
    // Noise is held for one period, so its frequency sets how rough it sounds.
    if (v.wave != Wave::Noise)
      held = Oscillator(v.wave, phase, v.duty, noise);
    else if (phase < before || i == 0)
      held = Oscillator(Wave::Noise, 0, 0, noise);
    // The lower bound keeps a lowPass of 0 from freezing the output at silence.
    smoothed += (held - smoothed) * std::clamp(v.lowPass, 0.001f, 1.0f);
    out[at] += smoothed * Envelope(v, t) * v.volume;
  }
}

void SoundSynth::Clip(std::vector<float>& samples) {
  // Clamping would let a NaN through, hence the separate test for finite values.
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}

std::vector<float> SoundSynth::Render(const SoundRecipe& recipe, int rate) {
  // The extra sample keeps the buffer from being empty, even for a recipe with no voices.
  std::vector<float> out(static_cast<std::size_t>(recipe.Length() * static_cast<float>(rate)) + 1,
                         0);
  // Each voice gets its own seed, so two noise voices differ, while a new call starts over and
  // repeats the same result.
  std::uint32_t seed = 0x5EED;
  for (const SynthVoice& v : recipe.voices) Mix(v, out, 0, rate, false, seed++);
  Clip(out);
  return out;
}

std::vector<float> SoundSynth::Render(const MusicRecipe& recipe, int rate) {
  std::vector<float> out(static_cast<std::size_t>(recipe.Length() * static_cast<float>(rate)), 0);
  const float step = recipe.StepSeconds();
  std::uint32_t seed = 0xB0B;
  for (const MusicTrack& track : recipe.tracks) {
    for (std::size_t i = 0; i < track.steps.size(); ++i) {
      if (track.steps[i] == MusicTrack::kRest) continue;
      SynthVoice note = Transposed(track.instrument, static_cast<float>(track.steps[i]));
      // Replaces the instrument's own sustain so that attack and sustain fill the gate; the decay
      // rings on after it. A gate of 2 at 0.125 s per step with a 0.005 s attack sustains for
      // 0.245 s.
      note.sustain = std::max(0.0f, track.gate * step - note.attack);
      auto start =
          static_cast<std::size_t>(static_cast<float>(i) * step * static_cast<float>(rate));
      Mix(note, out, start, rate, true, seed++);
    }
  }
  Clip(out);
  return out;
}

}  // namespace engine
