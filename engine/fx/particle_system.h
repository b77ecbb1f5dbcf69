#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/affine.h"
#include "engine/core/sliding_vector.h"
#include "engine/fx/particle_settings.h"
#include "engine/render/renderable.h"

namespace engine {

struct Sprite;

// Emits, moves and draws particles as its settings say.
//
// Simulated in Update, on scaled time unless settings().useUnscaledTime; drawn as one batch of
// quads (the sprite's texture, the settings' blend) at the settings' sorting order when it has
// one, else at its canvas's. A system plays on Awake when playOnAwake is set. A one-shot system
// stops emitting after `duration`, and finishes (isPlaying false, the on-finished callback
// runs once) when its last particle dies; a looping one plays until stopped.
class ParticleSystem : public Renderable {
 public:
  // What is drawn of a particle. How it moves is kept apart (Motion), and only while one of
  // the particles moves: a trail's particles stand still, and a frame then reads and packs
  // only these.
  struct Particle {
    Vec2 position;  // emitter space (local simulation) or world
    float rotation = 0;
    float size = 0;
    float age = 0;
    float lifetime = 1;
    Color color;
  };
  struct Motion {
    Vec2 velocity;
    float angularVelocity = 0;
  };

  const ParticleSettings& settings() const { return settings_; }
  // Replaces the settings; particles alive keep flying.
  void SetSettings(ParticleSettings settings);
  ParticleSettings& mutableSettings() { return settings_; }

  // Starts playing from the beginning of the cycle (after the start delay); a system already
  // playing and emitting is left alone. Prewarmed looping systems start one cycle in.
  void Play();
  // Stops emitting; particles alive live out their lives unless `clear`.
  void Stop(bool clear = false);
  // Removes every particle at once.
  void Clear();
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  // Advances the system by `seconds` (Update does this each frame).
  void Simulate(float seconds);

  // The largest (width, height) in world units a particle of these settings can grow to: the
  // biggest start size on the peak of the size curve, shaped by the sprite and the aspect and
  // scaled as the emitter scales it when drawn.
  Vec2 LargestParticle() const;

  // Emitting, or particles still alive.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  // Seconds since Play, start delay included.
  float time() const { return elapsed_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Oldest first.
  const SlidingVector<Particle>& particles() const { return particles_; }

  // Called once each time the system finishes (never for a looping system still emitting).
  void SetOnFinished(std::function<void()> fn) { onFinished_ = std::move(fn); }

  void SetSortingOrder(int order);
  int sortingOrder() const { return settings_.sortingOrder; }
  void SetShowInMask(bool on) { settings_.showInMask = on; }
  // A multiplier on every particle's alpha (animations fade whole effects with it).
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }

  void Awake() override;
  void Update() override;
  void Draw(DrawList& list) override;

 private:
  Affine EmitterToWorld() const;
  // One particle born where `toWorld` (whose average scale is `worldScale`) places it.
  void EmitOne(const Affine& toWorld, float worldScale, Random& random);
  void EmitInWindow(float from, float to);
  void Advance(float dt);
  // Advance for a system whose particles all stand still (motion_ empty, no gravity).
  void AdvanceStill(float dt);
  void Finish();

  // What a frame reads first, together. Oldest first: a trail's die first, and dropping them
  // moves none of the others.
  SlidingVector<Particle> particles_;
  // Empty while every particle alive stands still (no velocity, no spin); else one a particle.
  std::vector<Motion> motion_;
  // The particles before this one have been through a step since they were born.
  std::size_t advanced_ = 0;
  float elapsed_ = 0;
  float cycleTime_ = 0;  // time within the current cycle of a looping system
  float rateCarry_ = 0;
  float alpha_ = 1;
  bool playing_ = false;
  bool emitting_ = false;
  ParticleSettings settings_;
  std::function<void()> onFinished_;
  const Sprite* sprite_ = nullptr;
};

}  // namespace engine
