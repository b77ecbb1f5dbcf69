/*
 * Renders the sound recipes to float samples and judges them by length, loudness and peak, without
 * any audio device. The built-in bank is checked first for its names, then each of its recipes is
 * rendered. The remaining tests build small recipes by hand to reach the edges: clipping, notes
 * that ring past the loop's end, and sweeps that hit their floor.
 */
#include "engine/audio/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/sound_bank.h"

namespace {

using engine::SoundBank;
using engine::SoundSynth;

// Root mean square, a measure of average loudness. It sums in double so that long music does not
// lose precision, and gives 0 for an empty buffer instead of dividing by zero.
float Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

float Peak(const std::vector<float>& s) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::abs(v));
  return peak;
}

TEST(SoundBank, HoldsEveryNameTheGamePlays) {
  const char* names[] = {"alert",      "bgm_gameplay", "bgm_home",   "bomb",       "click",
                         "dead",       "double_ball",  "earthquake", "get_reward", "get_star",
                         "hit_brick2", "hit_brick",    "lose",       "ray",        "remove"};
  const SoundBank& bank = SoundBank::Default();
  for (const char* name : names) {
    EXPECT_TRUE(bank.FindSound(name) || bank.FindMusic(name)) << name;
  }
  EXPECT_TRUE(bank.IsMusic("bgm_home"));
  EXPECT_TRUE(bank.IsMusic("bgm_gameplay"));
  EXPECT_FALSE(bank.IsMusic("click"));
  // The sizes must match as well, so a sound added to the bank also has to be added to the list
  // above.
  EXPECT_EQ(bank.Names().size(), std::size(names));
}

TEST(SoundSynth, EverySoundIsAudibleAndInRange) {
  const SoundBank& bank = SoundBank::Default();
  for (const std::string& name : bank.Names()) {
    SCOPED_TRACE(name);
    std::vector<float> samples;
    float length = 0;
    if (const auto* music = bank.FindMusic(name)) {
      samples = SoundSynth::Render(*music);
      length = music->Length();
    } else {
      samples = SoundSynth::Render(*bank.FindSound(name));
      length = bank.FindSound(name)->Length();
    }
    EXPECT_NEAR(static_cast<float>(samples.size()) / SoundSynth::kSampleRate, length, 0.01f);
    EXPECT_GT(Rms(samples), 0.01f);
    EXPECT_LE(Peak(samples), 1.0f);
    // Effects end in silence, so they never click when cut off.
    if (!bank.IsMusic(name)) {
      EXPECT_LT(std::abs(samples.back()), 0.05f);
    }
  }
}

TEST(SoundSynth, OverdriveIsClippedNotWrapped) {
  for (engine::Wave wave : {engine::Wave::Square, engine::Wave::Saw, engine::Wave::Triangle,
                            engine::Wave::Sine, engine::Wave::Noise}) {
    engine::SynthVoice loud;
    loud.wave = wave;
    loud.volume = 4;
    loud.sustain = 0.1f;
    engine::SoundRecipe recipe{{loud, loud}};
    auto samples = SoundSynth::Render(recipe);
    // Two voices at volume 4 go far past full scale, so the peak must land exactly on 1.
    EXPECT_EQ(Peak(samples), 1.0f) << static_cast<int>(wave);
    EXPECT_GT(Rms(samples), 0.3f) << static_cast<int>(wave);
  }
}

TEST(SoundSynth, MusicNotesWrapAroundTheLoop) {
  // One long note on the last step must ring on at the start of the loop.
  engine::MusicRecipe m;
  m.bpm = 120;
  engine::MusicTrack t;
  t.instrument.wave = engine::Wave::Sine;
  t.instrument.decay = 0.5f;
  t.steps.assign(16, engine::MusicTrack::kRest);
  // 0 is a note here, not a rest, and it is the only one in the track.
  t.steps.back() = 0;
  m.tracks.push_back(t);
  auto samples = SoundSynth::Render(m);
  // The ringing tail must not lengthen the loop, or the repeat would come late.
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(m.Length() * SoundSynth::kSampleRate));
  // The first tenth of a second holds only rests, so anything heard in it is the last note's tail
  // carried round.
  std::vector<float> head(samples.begin(), samples.begin() + SoundSynth::kSampleRate / 10);
  EXPECT_GT(Rms(head), 0.05f);
}

TEST(SoundSynth, TransposeAndSweep) {
  engine::SynthVoice v;
  // Twelve steps are an octave, which doubles the frequency: the default voice's 440 becomes 880.
  EXPECT_FLOAT_EQ(SoundSynth::Transposed(v, 12).frequency, 880);
  // A falling sweep stops at its floor instead of going negative.
  v.wave = engine::Wave::Sine;
  v.slide = -20;
  v.minFrequency = 50;
  v.sustain = 0.5f;
  auto samples = SoundSynth::Render(engine::SoundRecipe{{v}});
  EXPECT_LE(Peak(samples), 1.0f);
  // The sweep must stay audible at its floor; falling silent there would also keep the peak in
  // range.
  EXPECT_GT(Rms(samples), 0.05f);
}

}  // namespace
