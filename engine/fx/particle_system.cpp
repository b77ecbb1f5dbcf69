#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/art/sprite_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/quad_writer.h"

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr int kMaxQuads = 16000;         // 16-bit indices
constexpr int kMaxCyclesPerStep = 1000;  // a longer step skips the cycles past these
constexpr const char* kDefaultSprite = "eff_hx_glow_001";

Vec2 Direction(float degrees) {
  return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)};
}

// Exactly +0: a particle whose velocity and spin are all such moves by adding +0, which the
// still path below does without keeping them.
bool PlusZero(float x) {
  return x == 0 && !std::signbit(x);
}

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

float AverageScale(const Affine& m) {
  return 0.5f * (std::sqrt(m.a * m.a + m.b * m.b) + std::sqrt(m.c * m.c + m.d * m.d));
}

const Sprite* SpriteOf(const ParticleSettings& s) {
  return SpriteLibrary::Of().Get(s.sprite.empty() ? kDefaultSprite : s.sprite);
}

// Width over height of each particle: the settings' aspect on top of the sprite's own shape.
float ParticleAspect(const ParticleSettings& s, const Sprite* sprite = nullptr) {
  if (!sprite) sprite = SpriteOf(s);
  return s.aspect * (sprite->size.y > 0 ? sprite->size.x / sprite->size.y : 1.0f);
}

}  // namespace

void ParticleSystem::SetSettings(ParticleSettings settings) {
  settings_ = std::move(settings);
  sprite_ = nullptr;
}

void ParticleSystem::SetSortingOrder(int order) {
  settings_.sortingOrder = order;
  settings_.hasSortingOrder = true;
}

void ParticleSystem::Awake() {
  if (settings_.playOnAwake) Play();
}

void ParticleSystem::Update() {
  const Time& t = engine().time();
  Simulate(settings_.useUnscaledTime ? t.unscaledDeltaTime() : t.deltaTime());
}

void ParticleSystem::Play() {
  if (playing_ && emitting_) return;
  elapsed_ = 0;
  cycleTime_ = 0;
  rateCarry_ = 0;
  playing_ = emitting_ = true;
  if (settings_.prewarm && settings_.looping) {
    const float step = 1.0f / 30.0f;
    for (float done = 0; done < settings_.duration; done += step) Simulate(step);
  }
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
  if (playing_ && particles_.empty()) Finish();
}

void ParticleSystem::Clear() {
  particles_.clear();
  motion_.clear();
  advanced_ = 0;
}

void ParticleSystem::Emit(int count) {
  const Affine toWorld = EmitterToWorld();
  const float scale = AverageScale(toWorld);
  Random& random = engine().looksRandom();
  for (int i = 0; i < count; ++i) EmitOne(toWorld, scale, random);
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0) return;
  Advance(seconds);
  if (emitting_) {
    float before = elapsed_ - settings_.startDelay;
    elapsed_ += seconds;
    float after = elapsed_ - settings_.startDelay;
    if (after > 0) {
      float from = std::max(0.0f, before), dur = settings_.duration;
      if (settings_.looping) {
        // Walked on the time within the cycle, which stays small: cycle starts worked out from
        // the whole time since Play round badly once it is a few seconds long (2.1 s over
        // cycles of 0.1 s gave a cycle that ended where the window began, for ever).
        float left = after - from;
        for (int cycles = 0; left > 0 && cycles < kMaxCyclesPerStep; ++cycles) {
          const float rest = dur - cycleTime_;
          if (left < rest) {
            EmitInWindow(cycleTime_, cycleTime_ + left);
            cycleTime_ += left;
            break;
          }
          EmitInWindow(cycleTime_, dur);
          left -= rest;
          cycleTime_ = 0;
        }
      } else {
        EmitInWindow(from, std::min(after, dur));
        if (after >= dur) emitting_ = false;
      }
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) Finish();
}

// Bursts whose time falls in [from, to) of the current cycle, and the rate over the window.
void ParticleSystem::EmitInWindow(float from, float to) {
  if (to <= from) return;
  // Where the emitter stands is worked out once, and only in a window that emits: a trail
  // emits in about every other frame, and its ball has moved since the last.
  std::optional<Affine> toWorld;
  float scale = 1;
  Random& random = engine().looksRandom();
  auto emit = [&](int count) {
    if (count <= 0) return;
    if (!toWorld) {
      toWorld = EmitterToWorld();
      scale = AverageScale(*toWorld);
    }
    for (int i = 0; i < count; ++i) EmitOne(*toWorld, scale, random);
  };
  for (const Burst& b : settings_.bursts) {
    for (int c = 0; c < std::max(1, b.cycles); ++c) {
      float at = b.time + static_cast<float>(c) * b.interval;
      if (at < from || at >= to) continue;
      emit(b.countMin == b.countMax ? b.countMin : random.Range(b.countMin, b.countMax + 1));
    }
  }
  rateCarry_ += settings_.rateOverTime * (to - from);
  int n = static_cast<int>(rateCarry_);
  rateCarry_ -= static_cast<float>(n);
  emit(n);
}

void ParticleSystem::EmitOne(const Affine& toWorld, float worldScale, Random& random) {
  if (static_cast<int>(particles_.size()) >= std::min(settings_.maxParticles, kMaxQuads)) return;
  const EmitterShape& sh = settings_.shape;
  Vec2 pos;
  float dir = sh.rotation;
  switch (sh.type) {
    case EmitShape::Point:
      dir += random.Range(-sh.arc / 2, sh.arc / 2);
      break;
    case EmitShape::Circle: {
      dir += random.Range(-sh.arc / 2, sh.arc / 2);
      float r = sh.fromEdge ? sh.radius : sh.radius * std::sqrt(random.Value());
      pos = Direction(dir) * r;
      break;
    }
    case EmitShape::Box:
      pos = {(random.Value() - 0.5f) * sh.box.x, (random.Value() - 0.5f) * sh.box.y};
      break;
    case EmitShape::Edge:
      pos = Direction(sh.rotation - 90) * ((random.Value() - 0.5f) * sh.length);
      break;
    case EmitShape::Cone:
      pos = Direction(sh.rotation - 90) * ((random.Value() - 0.5f) * 2 * sh.radius);
      dir += random.Range(-sh.angle, sh.angle);
      break;
  }
  if (sh.randomDirection) dir = random.Range(0.0f, 360.0f);
  Particle p;
  p.position = pos;
  // A particle that starts still (a trail's) needs no direction: zero either way.
  const float speed = settings_.startSpeed.Pick(random);
  Motion m;
  m.velocity = speed == 0 ? Vec2{} : Direction(dir) * speed;
  p.rotation = settings_.startRotation.Pick(random);
  m.angularVelocity = settings_.angularVelocity.Pick(random);
  p.size = settings_.startSize.Pick(random);
  p.lifetime = std::max(0.001f, settings_.startLifetime.Pick(random));
  p.color = Color::Lerp(settings_.startColor, settings_.startColor2, random.Value());
  if (settings_.space == SimulationSpace::World) {
    p.position = toWorld.Apply(p.position);
    m.velocity = toWorld.ApplyVector(m.velocity);
    p.size *= worldScale;
  }
  const bool still =
      PlusZero(m.velocity.x) && PlusZero(m.velocity.y) && PlusZero(m.angularVelocity);
  if (!still || !motion_.empty()) {
    // The particles before the first that moves all stood still.
    motion_.resize(particles_.size());
    motion_.push_back(m);
  }
  particles_.push_back(p);
}

void ParticleSystem::Advance(float dt) {
  const Vec2 pull = settings_.gravity * dt;
  if (motion_.empty() && PlusZero(pull.x) && PlusZero(pull.y)) {
    AdvanceStill(dt);
    return;
  }
  // One pass: each particle moves and, if it lives on, is packed down over the dead before it.
  const float keep = std::max(0.0f, 1.0f - settings_.drag * dt);
  Particle* out = particles_.data();
  if (motion_.empty()) motion_.assign(particles_.size(), Motion{});
  Motion* moveOut = motion_.data();
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    Motion& m = motion_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    m.velocity = (m.velocity + pull) * keep;
    p.position += m.velocity * dt;
    p.rotation += m.angularVelocity * dt;
    if (out != &p) {
      *out = p;
      *moveOut = m;
    }
    ++out;
    ++moveOut;
  }
  particles_.Shrink(static_cast<std::size_t>(out - particles_.data()));
  advanced_ = particles_.size();
  // With no particle left, the next ones start still again.
  motion_.resize(particles_.empty() ? 0 : particles_.size());
}

void ParticleSystem::AdvanceStill(float dt) {
  Particle* const first = particles_.begin();
  Particle* const end = particles_.end();
  // A velocity of +0 stays +0 through the pull and the drag, and moving by it changes a
  // particle only the first time (a -0 becomes +0): only the particles born since the last
  // step take that.
  for (Particle* p = first + advanced_; p < end; ++p) {
    p->position += Vec2{};
    p->rotation += 0.0f;
  }
  // When all live as long (a trail's), the oldest die first: the dead are a run at the front,
  // dropped without moving the living.
  Particle* p = first;
  while (p < end && (p->age += dt) >= p->lifetime) ++p;
  const auto dead = static_cast<std::size_t>(p - first);
  if (p < end) ++p;
  while (p < end && (p->age += dt) < p->lifetime) ++p;
  if (p < end) {
    // One died among the living: those after it are packed down over it one by one.
    Particle* out = p++;
    for (; p < end; ++p) {
      if ((p->age += dt) >= p->lifetime) continue;
      *out++ = *p;
    }
    particles_.Shrink(static_cast<std::size_t>(out - first));
  }
  particles_.DropFront(dead);
  advanced_ = particles_.size();
}

void ParticleSystem::Finish() {
  playing_ = false;
  if (onFinished_) {
    auto fn = onFinished_;  // the callback may replace itself
    fn();
  }
}

Vec2 ParticleSystem::LargestParticle() const {
  float curve = settings_.sizeOverLifetime.keys.empty() ? 1.0f : 0.0f;
  for (const auto& [t, v] : settings_.sizeOverLifetime.keys) curve = std::max(curve, std::abs(v));
  const float start =
      std::max(std::abs(settings_.startSize.min), std::abs(settings_.startSize.max));
  const float height = start * curve * AverageScale(EmitterToWorld());
  return {height * std::abs(ParticleAspect(settings_)), height};
}

Affine ParticleSystem::EmitterToWorld() const {
  // Parents' scales are left out on purpose: effects keep their size under a scaled canvas.
  return Affine::FromTRS(transform().position(), transform().rotation(), transform().localScale());
}

void ParticleSystem::Draw(DrawList& list) {
  if (particles_.empty()) return;
  if (!sprite_) sprite_ = SpriteOf(settings_);
  bool local = settings_.space == SimulationSpace::Local;
  Affine toWorld = local ? EmitterToWorld() : Affine{};
  float scale = local ? AverageScale(toWorld) : 1.0f;
  float spin = local ? transform().rotation() : 0.0f;
  float aspect = ParticleAspect(settings_, sprite_);
  const Rect& uv = sprite_->uv;
  const Vec2 uvs[4] = {{uv.x, uv.y + uv.height},
                       {uv.x, uv.y},
                       {uv.x + uv.width, uv.y},
                       {uv.x + uv.width, uv.y + uv.height}};
  if (settings_.hasSortingOrder) list.SetSortingOrder(settings_.sortingOrder);
  // Written straight into the system's own draw command, in one pass that also takes the
  // box around the quads. Empty curves are 1 (white): leaving them out multiplies by nothing.
  const FloatCurve& sizeCurve = settings_.sizeOverLifetime;
  const ColorGradient& colorCurve = settings_.colorOverLifetime;
  const bool sized = !sizeCurve.keys.empty(), coloured = !colorCurve.keys.empty();
  // Particles of one burst share their age: the curves are read once for them.
  float lastLife = -1, lastSize = 1;
  Color lastColor = Color::White();
  const std::size_t n = particles_.size();
  DrawList::Batch batch = list.AddBatch(sprite_->texture, n * 4, n * 6, settings_.blend);
  QuadWriter quads(batch, uvs);
  // Held here: the vertices written might otherwise be taken to change it.
  const float alpha = alpha_;
  for (const Particle& p : particles_) {
    if (sized || coloured) {
      float life = p.age / p.lifetime;
      if (life != lastLife) {
        lastLife = life;
        if (sized) lastSize = sizeCurve.Evaluate(life);
        if (coloured) lastColor = colorCurve.Evaluate(life);
      }
    }
    float size = sized ? p.size * lastSize * scale : p.size * scale;
    Color c = coloured ? Multiply(p.color, lastColor) : p.color;
    c.a *= alpha;
    Vec2 centre = local ? toWorld.Apply(p.position) : p.position;
    // Both half axes turn by the same angle: one cosine and sine for the two (none when the
    // particle is upright), with Vec2::Rotated's arithmetic.
    Vec2 hx{size * aspect * 0.5f, 0}, hy{0, size * 0.5f};
    float turn = p.rotation + spin;
    float cs = 1, sn = 0;
    if (turn != 0) {
      float r = turn * 3.14159265358979f / 180.0f;
      cs = std::cos(r);
      sn = std::sin(r);
    }
    Vec2 ax{hx.x * cs - hx.y * sn, hx.x * sn + hx.y * cs};
    Vec2 ay{hy.x * cs - hy.y * sn, hy.x * sn + hy.y * cs};
    quads.Add(centre, ax, ay, c);
  }
  list.CloseBatch(quads.lower(), quads.upper(), quads.boundless(), quads.plain());
}

}  // namespace engine
