/*
 * Turns sound names into backend calls, loading each name at its first use. Ensure is the common
 * gate: it tries a file, then the synth recipe, and caches the outcome in loaded_. A worker thread
 * can render recipes ahead; it passes them through ready_ under readyMutex_, and the main thread
 * gives them to the backend at frame starts. Completion callbacks wait in pending_ until the clock
 * passes their due time, whatever the backend does. The worker has to be joined before the player
 * goes away.
 */
#include "engine/audio/sound_player.h"

#include <algorithm>

#include "engine/audio/mixer_sound_backend.h"
#include "engine/audio/null_sound_backend.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Plays of a climbing sound closer together than this continue the climb.
constexpr double kClimbGap = 0.6;
// The length given to a file whose length the backend cannot tell.
constexpr float kUnknownLength = 1.0f;

// Headless is tested first, so such an engine never tries to open a device. A mixer that fails to
// open is dropped for the null backend.
std::unique_ptr<SoundBackend> DefaultBackend(const Engine& engine) {
  if (engine.options().headless) return std::make_unique<NullSoundBackend>();
  auto mixer = std::make_unique<MixerSoundBackend>();
  std::string error;
  if (mixer->Open(error)) return mixer;
  Log::Warning("SoundPlayer: no audio device (", error, "), playing silently");
  return std::make_unique<NullSoundBackend>();
}

}  // namespace

SoundPlayer::SoundPlayer(Engine& engine) : SoundPlayer(engine, DefaultBackend(engine)) {}

// A null `backend` becomes the null backend, so backend_ is set from here on and the other methods
// call it without a check.
SoundPlayer::SoundPlayer(Engine& engine, std::unique_ptr<SoundBackend> backend)
    : engine_(engine),
      backend_(backend ? std::move(backend) : std::make_unique<NullSoundBackend>()),
      soundsDir_(engine.options().assetsDir / "sounds") {}

// A std::thread that is still joinable when destroyed ends the program, and the worker uses
// members of this object.
SoundPlayer::~SoundPlayer() {
  StopWorker();
}

// Completion times and the climb gap both use this clock, so slowing or pausing scaled time
// stretches neither.
double SoundPlayer::Now() const {
  return engine_.time().unscaledTime();
}

bool SoundPlayer::isAudible() const {
  return backend_->isAudible();
}

// Tries .wav before .ogg. A file the backend cannot read is logged and the next extension tried;
// the default result, Missing, sends Ensure on to the synth.
SoundPlayer::Loaded SoundPlayer::LoadFile(const std::string& name) {
  for (const char* ext : {".wav", ".ogg"}) {
    std::filesystem::path path = soundsDir_ / (name + ext);
    // With an error_code, a failed lookup counts as no file instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    std::optional<float> length = backend_->LoadFile(name, path);
    if (length) return {Source::File, *length};
    Log::Warning("SoundPlayer: cannot read ", path.string(), ", using the built-in sound");
  }
  return {};
}

// Static and free of player state, so the worker can run it beside the main thread. Without
// samples the variants keep their names but hold empty vectors; a name with no recipe gives
// nullopt.
std::optional<SoundPlayer::Rendered> SoundPlayer::Render(const std::string& name,
                                                         bool withSamples) {
  const SoundBank& bank = SoundBank::Default();
  Rendered out;
  out.name = name;
  if (const MusicRecipe* music = bank.FindMusic(name)) {
    out.length = music->Length();
    out.variants.emplace_back(name,
                              withSamples ? SoundSynth::Render(*music) : std::vector<float>{});
    return out;
  }
  const SoundRecipe* sound = bank.FindSound(name);
  if (!sound) return std::nullopt;
  out.length = sound->Length();
  // A climbing sound gets one pitched copy per step ("hit_brick#3").
  int steps = bank.RisingSteps(name);
  // With 3 steps this makes "x", "x#1" and "x#2", raised by 0, 1 and 2 semitones. VariantFor
  // builds the same names, so the two must stay in step. Transposing leaves the timing alone, so
  // one length serves them all.
  for (int i = 0; i < steps; ++i) {
    SoundRecipe pitched = *sound;
    for (SynthVoice& v : pitched.voices) v = SoundSynth::Transposed(v, static_cast<float>(i));
    out.variants.emplace_back(i == 0 ? name : name + "#" + std::to_string(i),
                              withSamples ? SoundSynth::Render(pitched) : std::vector<float>{});
  }
  return out;
}

SoundPlayer::Loaded SoundPlayer::Synthesize(const std::string& name) {
  // Nobody hears a silent backend: it gets the names without the work of rendering.
  std::optional<Rendered> rendered = Render(name, backend_->isAudible());
  if (!rendered) return {};
  for (const auto& [as, samples] : rendered->variants)
    backend_->AddSamples(as, samples, SoundSynth::kSampleRate);
  return {Source::Synthesized, rendered->length};
}

// Sets aheadLeft_ before the thread starts, and gives the thread its own list of names. From then
// on the two threads share just ready_, under its mutex, and the atomic stopWorker_.
void SoundPlayer::SynthesizeAhead() {
  if (aheadAsked_ || !backend_->isAudible()) return;
  aheadAsked_ = true;
  const SoundBank& bank = SoundBank::Default();
  std::vector<std::string> names;
  for (const std::string& name : bank.Names()) {
    if (loaded_.count(name)) continue;
    bool file = false;
    for (const char* ext : {".wav", ".ogg"}) {
      std::error_code ec;
      file = file || std::filesystem::is_regular_file(soundsDir_ / (name + ext), ec);
    }
    if (!file) names.push_back(name);  // a file is read at its first play, quickly
  }
  // Names() lists effects first, so the music has to be moved forward; the stable form keeps the
  // sorted order within each group.
  std::stable_partition(names.begin(), names.end(),
                        [&bank](const std::string& n) { return bank.FindMusic(n) != nullptr; });
  aheadLeft_ = names.size();
  worker_ = std::thread([this, names = std::move(names)] {
    for (const std::string& name : names) {
      if (stopWorker_) return;
      std::optional<Rendered> rendered = Render(name, true);
      // A name without a recipe is still passed on, with no variants, so that the count in
      // aheadLeft_ can reach zero.
      if (!rendered) rendered = Rendered{name, 0, {}};
      // Taken after rendering, so the main thread waits at most for a push, not for a render.
      std::lock_guard<std::mutex> lock(readyMutex_);
      ready_.push_back(std::move(*rendered));
    }
  });
}

// Backend calls and loaded_ stay on the main thread; the lock covers just taking the oldest entry
// out.
void SoundPlayer::HandOverSynthesized() {
  if (aheadLeft_ == 0) return;
  // One name a frame: handing a long music loop to the backend converts all of its samples.
  std::optional<Rendered> next;
  {
    std::lock_guard<std::mutex> lock(readyMutex_);
    if (ready_.empty()) return;
    next = std::move(ready_.front());
    ready_.erase(ready_.begin());
  }
  --aheadLeft_;
  // Played meanwhile: synthesized then, and the backend has it already.
  if (!loaded_.count(next->name) && !next->variants.empty()) {
    for (auto& [as, samples] : next->variants)
      backend_->AddSamples(as, samples, SoundSynth::kSampleRate);
    loaded_[next->name] = {Source::Synthesized, next->length};
  }
  // The last name is in, so the worker has no more to render and the join is short.
  if (aheadLeft_ == 0) StopWorker();
}

// The worker looks at the flag between names, so the join may wait for the render in progress. A
// repeated call finds nothing to join.
void SoundPlayer::StopWorker() {
  stopWorker_ = true;
  if (worker_.joinable()) worker_.join();
}

float SoundPlayer::RecipeLength(const std::string& name) {
  const SoundBank& bank = SoundBank::Default();
  if (const MusicRecipe* music = bank.FindMusic(name)) return music->Length();
  if (const SoundRecipe* sound = bank.FindSound(name)) return sound->Length();
  return kUnknownLength;
}

// Missing names are cached too, which is why the warning comes once. The map keeps its references
// valid as later names are added.
const SoundPlayer::Loaded& SoundPlayer::Ensure(const std::string& name) {
  auto it = loaded_.find(name);
  if (it != loaded_.end()) return it->second;
  Loaded found = LoadFile(name);
  if (found.source == Source::Missing) found = Synthesize(name);
  // A file that reports no length borrows the recipe's, or one second if there is no recipe, so
  // its callback is not due at once.
  if (found.source == Source::File && found.length <= 0) found.length = RecipeLength(name);
  if (found.source == Source::Missing) Log::Warning("SoundPlayer: no sound named \"", name, "\"");
  return loaded_[name] = found;
}

SoundPlayer::Source SoundPlayer::SourceOf(const std::string& name) {
  return Ensure(name).source;
}

float SoundPlayer::LengthOf(const std::string& name) {
  return Ensure(name).length;
}

void SoundPlayer::Preload() {
  for (const std::string& name : SoundBank::Default().Names()) Ensure(name);
}

// A name loaded from a file has no pitched copies, so it is played as it is. With 3 steps, plays
// at 0, 0.2, 0.4 and 0.6 s give the base, #1, #2 and #2 again; one at 1.5 s starts over. The
// streak is shared by all climbing names, and the cap keeps it within the steps of the current
// one.
std::string SoundPlayer::VariantFor(const std::string& name) {
  int steps = SoundBank::Default().RisingSteps(name);
  if (steps <= 1 || SourceOf(name) != Source::Synthesized) return name;
  double now = Now();
  hitStreak_ =
      lastHitTime_ >= 0 && now - lastHitTime_ < kClimbGap ? std::min(hitStreak_ + 1, steps - 1) : 0;
  lastHitTime_ = now;
  return hitStreak_ == 0 ? name : name + "#" + std::to_string(hitStreak_);
}

// With sound off VariantFor is not called, so the climb stands still, but the callback is queued
// all the same. A missing name has length 0 and is due at the next frame start.
void SoundPlayer::PlaySound(const std::string& name, std::function<void()> onComplete) {
  const Loaded& sound = Ensure(name);
  if (soundOn_ && sound.source != Source::Missing) backend_->Play(VariantFor(name));
  if (onComplete) pending_.push_back({Now() + sound.length, std::move(onComplete)});
}

void SoundPlayer::PlayMusic(const std::string& name) {
  // With music off, the same name is already the one to resume. If music is on but not playing,
  // the call goes through and tries again.
  if (name == music_ && (musicPlaying_ || !musicOn_)) return;
  if (musicPlaying_) backend_->StopMusic();
  // Must be cleared before StartMusic, which returns early while it is set.
  musicPlaying_ = false;
  music_ = name;
  StartMusic();
}

void SoundPlayer::StartMusic() {
  if (!musicOn_ || music_.empty() || musicPlaying_) return;
  if (Ensure(music_).source == Source::Missing) return;
  backend_->PlayMusic(music_);
  musicPlaying_ = true;
}

void SoundPlayer::StopMusic() {
  if (musicPlaying_) backend_->StopMusic();
  musicPlaying_ = false;
  music_.clear();
}

// music_ is kept when switching off, which is what lets StartMusic resume it.
void SoundPlayer::SetMusicOn(bool on) {
  musicOn_ = on;
  if (on) {
    StartMusic();
  } else if (musicPlaying_) {
    backend_->StopMusic();
    musicPlaying_ = false;
  }
}

void SoundPlayer::SetSoundOn(bool on) {
  soundOn_ = on;
  if (!on) backend_->StopSounds();
}

void SoundPlayer::OnFrameStart() {
  HandOverSynthesized();
  if (pending_.empty()) return;
  // Callbacks may play sounds (and so add to pending_): take the due ones out first.
  double now = Now();
  std::vector<Pending> due, waiting;
  // Callbacks run in the order they were queued, not by due time. One that queues a zero-length
  // sound sees it complete a frame later, since `due` is already fixed.
  for (Pending& p : pending_) (p.due <= now ? due : waiting).push_back(std::move(p));
  pending_ = std::move(waiting);
  for (Pending& p : due) p.callback();
}

// Callbacks still waiting are dropped without being run.
void SoundPlayer::OnShutdown() {
  StopWorker();
  pending_.clear();
  StopMusic();
  backend_->StopSounds();
}

}  // namespace engine
