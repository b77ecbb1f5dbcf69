#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/engine_system.h"

namespace engine {

class Engine;
class SoundBackend;

// Plays the game's named sounds and its looping music.
//
// Every name of the sound bank (sound_bank.h) is synthesized on first use (or all at once by
// Preload); a file assets/sounds/NAME.wav or NAME.ogg replaces the synthesized sound of that
// name. Completion callbacks run on the main thread at a frame start, once the sound's length
// has passed on the unscaled clock — also with sound switched off, without a sound card, or
// with the null backend, so flows that wait for a sound never stall. An unknown name writes
// one diagnostic line (once per name) and completes at the next frame.
//
// The backend: a windowed engine opens SDL_mixer and falls back to the silent null backend
// when there is no audio device (SDL_AUDIODRIVER=dummy works without a sound card); a
// headless engine uses the null backend unless one is given. Main thread only.
class SoundPlayer : public EngineSystem {
 public:
  enum class Source { Synthesized, File, Missing };

  explicit SoundPlayer(Engine& engine);
  // Uses `backend` (e.g. a MixerSoundBackend in a test).
  SoundPlayer(Engine& engine, std::unique_ptr<SoundBackend> backend);
  ~SoundPlayer() override;

  // Plays `name` once. `onComplete` (optional) runs when the sound has finished.
  void PlaySound(const std::string& name, std::function<void()> onComplete = {});
  // Loops `name` as the music, replacing the music playing; the same music again keeps
  // playing without restarting. With music off it only becomes the music to resume.
  void PlayMusic(const std::string& name);
  // Stops the music and forgets it (turning music on again resumes nothing).
  void StopMusic();

  bool musicOn() const { return musicOn_; }
  // Off stops the music; on resumes the last music asked for.
  void SetMusicOn(bool on);
  bool soundOn() const { return soundOn_; }
  // Off silences the sounds playing and the ones to come (their callbacks still run).
  void SetSoundOn(bool on);

  // The music asked for last ("" after StopMusic), and whether it is audible now.
  const std::string& currentMusic() const { return music_; }
  bool isMusicPlaying() const { return musicPlaying_; }

  // Where `name` comes from, and its length in seconds (0 for a missing name).
  Source SourceOf(const std::string& name);
  float LengthOf(const std::string& name);
  // Makes every sound of the bank ready now (start-up), so no first play pays for it.
  void Preload();
  // Synthesizes every sound of the bank that has no file on a worker thread, the music first,
  // so that no first play pays for it in a frame: each is handed to the backend at a frame
  // start once ready (a play before that synthesizes it then, as without). Nothing to do for a
  // silent backend; a second call adds nothing.
  void SynthesizeAhead();
  // Sounds the worker has still to hand over (0 once all are in, or without a worker).
  std::size_t synthesizingAhead() const { return aheadLeft_; }
  // False with the null backend or after the device failed to open.
  bool isAudible() const;
  SoundBackend& backend() { return *backend_; }

  void OnFrameStart() override;
  void OnShutdown() override;

 private:
  struct Loaded {
    Source source = Source::Missing;
    float length = 0;
  };
  struct Pending {
    double due;
    std::function<void()> callback;
  };
  // A name's samples: the sound and its pitched copies ("hit_brick#3"), or one music loop.
  struct Rendered {
    std::string name;
    float length = 0;
    std::vector<std::pair<std::string, std::vector<float>>> variants;
  };
  static std::optional<Rendered> Render(const std::string& name, bool withSamples);
  void HandOverSynthesized();
  void StopWorker();

  const Loaded& Ensure(const std::string& name);
  Loaded LoadFile(const std::string& name);
  Loaded Synthesize(const std::string& name);
  static float RecipeLength(const std::string& name);
  std::string VariantFor(const std::string& name);
  void StartMusic();
  double Now() const;

  Engine& engine_;
  std::unique_ptr<SoundBackend> backend_;
  std::filesystem::path soundsDir_;
  std::map<std::string, Loaded> loaded_;
  std::vector<Pending> pending_;
  std::string music_;
  bool musicPlaying_ = false;
  bool musicOn_ = true;
  bool soundOn_ = true;
  int hitStreak_ = 0;
  double lastHitTime_ = -1;
  // The worker of SynthesizeAhead and what it has rendered for the main thread to take.
  std::thread worker_;
  std::atomic<bool> stopWorker_{false};
  std::mutex readyMutex_;
  std::vector<Rendered> ready_;
  std::size_t aheadLeft_ = 0;  // names asked of the worker and not yet handed over
  bool aheadAsked_ = false;
};

}  // namespace engine
