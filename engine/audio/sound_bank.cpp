#include "engine/audio/sound_bank.h"

namespace engine {

namespace {

// Helpers that keep the recipes below readable: one line per voice.
SynthVoice Tone(Wave wave, float freq, float attack, float sustain, float decay, float volume) {
  SynthVoice v;
  v.wave = wave;
  v.frequency = freq;
  v.attack = attack;
  v.sustain = sustain;
  v.decay = decay;
  v.volume = volume;
  return v;
}

SynthVoice With(SynthVoice v, float slide, float lowPass = 1, float delay = 0) {
  v.slide = slide;
  v.lowPass = lowPass;
  v.delay = delay;
  return v;
}

SynthVoice Vibrato(SynthVoice v, float depth, float rate) {
  v.vibratoDepth = depth;
  v.vibratoRate = rate;
  return v;
}

std::map<std::string, SoundRecipe> Effects() {
  using W = Wave;
  std::map<std::string, SoundRecipe> s;
  // A soft click; played in a run it climbs (RisingSteps).
  s["hit_brick"] = {{With(Tone(W::Triangle, 660, 0.002f, 0.01f, 0.06f, 0.45f), -1.5f),
                     With(Tone(W::Noise, 6000, 0.001f, 0.004f, 0.01f, 0.08f), 0, 0.5f)}};
  s["hit_brick2"] = {{With(Tone(W::Square, 990, 0.002f, 0.008f, 0.05f, 0.22f), -2, 0.25f)}};
  // Whoosh: rough noise swelling and fading, dulled so it never hisses.
  s["remove"] = {{With(Tone(W::Noise, 3000, 0.08f, 0.06f, 0.25f, 0.5f), -2, 0.12f),
                  With(Tone(W::Sine, 300, 0.05f, 0.05f, 0.2f, 0.15f), 1.5f)}};
  // Beam: a falling zap with a shimmer.
  s["ray"] = {
      {Vibrato(With(Tone(W::Saw, 1400, 0.004f, 0.05f, 0.16f, 0.25f), -3, 0.35f), 0.6f, 30)}};
  // Bomb: a low thump with a dull crack on top.
  s["bomb"] = {{With(Tone(W::Sine, 140, 0.002f, 0.06f, 0.35f, 0.9f), -2.5f),
                With(Tone(W::Noise, 1200, 0.002f, 0.03f, 0.25f, 0.35f), -1, 0.08f)}};
  s["earthquake"] = {{With(Tone(W::Noise, 400, 0.05f, 0.5f, 0.4f, 0.6f), 0, 0.05f),
                      Vibrato(Tone(W::Sine, 55, 0.05f, 0.5f, 0.4f, 0.5f), 2, 8)}};
  // Chime: two bell partials with a faint wobble.
  s["get_star"] = {{Vibrato(Tone(W::Sine, 1318.5f, 0.003f, 0.02f, 0.6f, 0.4f), 0.08f, 6),
                    With(Tone(W::Sine, 1975.5f, 0.003f, 0.01f, 0.4f, 0.2f), 0, 1, 0.03f)}};
  s["get_reward"] = {{Tone(W::Triangle, 523.3f, 0.004f, 0.05f, 0.12f, 0.35f),
                      With(Tone(W::Triangle, 659.3f, 0.004f, 0.05f, 0.12f, 0.35f), 0, 1, 0.08f),
                      With(Tone(W::Triangle, 784.0f, 0.004f, 0.05f, 0.12f, 0.35f), 0, 1, 0.16f),
                      With(Tone(W::Sine, 1046.5f, 0.004f, 0.1f, 0.4f, 0.4f), 0, 1, 0.24f)}};
  s["double_ball"] = {
      {With(Tone(W::Square, 392, 0.004f, 0.06f, 0.1f, 0.18f), 1.5f, 0.3f),
       With(Tone(W::Square, 587.3f, 0.004f, 0.06f, 0.16f, 0.18f), 1.5f, 0.3f, 0.09f)}};
  // Tick: a tiny dulled square blip.
  s["click"] = {{With(Tone(W::Square, 1800, 0.001f, 0.006f, 0.025f, 0.25f), -1, 0.3f)}};
  s["alert"] = {{With(Tone(W::Square, 880, 0.005f, 0.1f, 0.05f, 0.18f), 0, 0.3f),
                 With(Tone(W::Square, 660, 0.005f, 0.1f, 0.08f, 0.18f), 0, 0.3f, 0.17f)}};
  s["dead"] = {{Vibrato(With(Tone(W::Triangle, 440, 0.01f, 0.15f, 0.45f, 0.4f), -1.2f), 0.3f, 7)}};
  s["lose"] = {
      {Tone(W::Triangle, 392.0f, 0.01f, 0.14f, 0.06f, 0.35f),
       With(Tone(W::Triangle, 349.2f, 0.01f, 0.14f, 0.06f, 0.35f), 0, 1, 0.22f),
       Vibrato(With(Tone(W::Triangle, 311.1f, 0.01f, 0.3f, 0.4f, 0.35f), 0, 1, 0.44f), 0.2f, 5)}};
  return s;
}

constexpr int R = MusicTrack::kRest;

// Four bars of sixteen steps, one chord a bar; `pattern` picks chord tones per step
// (0 root, 1 third, 2 fifth, 3 octave; R rest), `octave` shifts the whole line.
std::vector<int> ChordLine(const std::vector<std::vector<int>>& chords,
                           const std::vector<int>& pattern, int octave) {
  std::vector<int> steps;
  for (const auto& chord : chords) {
    for (int p : pattern) {
      if (p == R) {
        steps.push_back(R);
        continue;
      }
      int tone = p == 3 ? chord[0] + 12 : chord[static_cast<std::size_t>(p)];
      steps.push_back(tone + 12 * octave);
    }
  }
  return steps;
}

std::vector<int> Pulse(std::size_t bars, const std::vector<int>& bar) {
  std::vector<int> steps;
  for (std::size_t i = 0; i < bars; ++i) steps.insert(steps.end(), bar.begin(), bar.end());
  return steps;
}

// Calm: C, Am, F, G with a soft bass and a slow sine arpeggio.
MusicRecipe HomeLoop() {
  const std::vector<std::vector<int>> chords = {{3, 7, 10}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}};
  MusicRecipe m;
  m.bpm = 84;
  m.tracks.push_back({Tone(Wave::Triangle, 440, 0.05f, 0, 0.6f, 0.22f),
                      ChordLine(chords, {0, R, R, R, R, R, R, R, 2, R, R, R, R, R, R, R}, -2), 7});
  m.tracks.push_back({Tone(Wave::Sine, 440, 0.01f, 0, 0.45f, 0.16f),
                      ChordLine(chords, {0, R, 1, R, 2, R, 3, R, 2, R, 1, R, 2, R, 1, R}, 0), 1});
  return m;
}

// Lively: Am, F, C, G with a driving bass, a bright lead, kick and hats.
MusicRecipe PlayLoop() {
  const std::vector<std::vector<int>> chords = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}};
  MusicRecipe m;
  m.bpm = 132;
  m.tracks.push_back({With(Tone(Wave::Square, 440, 0.004f, 0, 0.08f, 0.2f), 0, 0.2f),
                      ChordLine(chords, {0, R, 3, R, 0, R, 3, R, 0, R, 3, R, 0, R, 3, R}, -2),
                      1.5f});
  m.tracks.push_back({With(Tone(Wave::Square, 440, 0.004f, 0, 0.1f, 0.1f), 0, 0.35f),
                      ChordLine(chords, {3, R, 2, R, 1, 2, R, 3, R, 2, 1, R, 0, R, 1, R}, 0), 1});
  m.tracks.push_back({With(Tone(Wave::Sine, 440, 0.002f, 0.02f, 0.12f, 0.45f), -4),
                      Pulse(4, {-27, R, R, R, -27, R, R, R, -27, R, R, R, -27, R, R, R}), 0});
  m.tracks.push_back({With(Tone(Wave::Noise, 440, 0.001f, 0.005f, 0.03f, 0.07f), 0, 0.6f),
                      Pulse(4, {R, R, 36, R, R, R, 36, R, R, R, 36, R, R, R, 36, 36}), 0});
  return m;
}

}  // namespace

const SoundBank& SoundBank::Default() {
  static const SoundBank bank;
  return bank;
}

SoundBank::SoundBank() : sounds_(Effects()) {
  music_["bgm_home"] = HomeLoop();
  music_["bgm_gameplay"] = PlayLoop();
}

const SoundRecipe* SoundBank::FindSound(const std::string& name) const {
  auto it = sounds_.find(name);
  return it == sounds_.end() ? nullptr : &it->second;
}

const MusicRecipe* SoundBank::FindMusic(const std::string& name) const {
  auto it = music_.find(name);
  return it == music_.end() ? nullptr : &it->second;
}

std::vector<std::string> SoundBank::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, recipe] : sounds_) names.push_back(name);
  for (const auto& [name, recipe] : music_) names.push_back(name);
  return names;
}

int SoundBank::RisingSteps(const std::string& name) const {
  return name == "hit_brick" ? 8 : 1;
}

}  // namespace engine
