/*
 * Owns the top-level tweens, hands out their ids and advances them once per late frame. tweens_
 * holds ownership, while index_ maps ids to cores, nested ones included, so that references can
 * find them. stepping_ is above 0 while tween callbacks may run; removal waits until it is back at
 * 0, which keeps raw core pointers usable during a step. RemoveDead then closes the gaps and drops
 * the ids.
 */
#include "engine/tween/tween_manager.h"

#include <cmath>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/tween/sequence_core.h"
#include "engine/tween/tweener.h"

namespace engine {

namespace {

// Process-wide, so a reference kept from an earlier engine never names a newer tween.
std::uint64_t gNextTweenId = 0;

// A transform is tweened on behalf of its object: both name the same target.
Handle<Object> NormaliseTarget(Handle<Object> target) {
  // Without this, a tween made on the transform and a KillAll given the object would compare
  // different ids.
  if (auto* rt = dynamic_cast<RectTransform*>(target.Get()))
    return Handle<Object>(&rt->gameObject());
  return target;
}

// A tween holds while its target object is inactive in the hierarchy: it does not advance
// until the object shows again, as the object's own steps do not run while it is hidden.
bool TargetHidden(const TweenCore& core) {
  if (!core.hasTarget) return false;
  Object* target = core.target.Get();
  auto* object = dynamic_cast<GameObject*>(target);
  if (!object) {
    if (auto* component = dynamic_cast<Component*>(target)) object = &component->gameObject();
  }
  return object && !object->activeInHierarchy();
}

}  // namespace

TweenManager::TweenManager(Engine& engine) : engine_(engine) {}

TweenManager::~TweenManager() {
  KillEverything();
}

TweenManager& TweenManager::Of() {
  return Engine::Current().Get<TweenManager>();
}

TweenManager* TweenManager::Find() {
  return Engine::HasCurrent() ? Engine::Current().Find<TweenManager>() : nullptr;
}

std::uint64_t TweenManager::Add(std::unique_ptr<TweenCore> core) {
  core->id = ++gNextTweenId;
  // The raw pointer stays valid when tweens_ grows or a sequence adopts the tween, since the core
  // itself does not move in memory.
  index_[core->id] = core.get();
  tweens_.push_back(std::move(core));
  return gNextTweenId;
}

template <class T>
Tween TweenManager::MakeTweener(Handle<Object> target, std::function<T()> get,
                                std::function<void(T)> set, T endValue, float duration) {
  auto core = std::make_unique<Tweener<T>>(std::move(get), std::move(set), endValue,
                                           duration > 0 ? duration : 0);
  core->target = NormaliseTarget(target);
  // A null handle leaves the tween unbound. A handle whose object is already gone still counts as
  // a target, so the tween is dropped without callbacks.
  core->hasTarget = core->target.id().generation != 0;
  return Tween(Add(std::move(core)));
}

Tween TweenManager::To(Handle<Object> target, std::function<float()> get,
                       std::function<void(float)> set, float endValue, float duration) {
  return MakeTweener<float>(target, std::move(get), std::move(set), endValue, duration);
}

Tween TweenManager::To(Handle<Object> target, std::function<Vec2()> get,
                       std::function<void(Vec2)> set, Vec2 endValue, float duration) {
  return MakeTweener<Vec2>(target, std::move(get), std::move(set), endValue, duration);
}

Tween TweenManager::To(Handle<Object> target, std::function<Color()> get,
                       std::function<void(Color)> set, Color endValue, float duration) {
  return MakeTweener<Color>(target, std::move(get), std::move(set), endValue, duration);
}

Tween TweenManager::Float(float from, float to, float duration,
                          std::function<void(float)> onUpdate) {
  return MakeTweener<float>(
      nullptr, [from] { return from; }, std::move(onUpdate), to, duration);
}

Tween TweenManager::Int(int from, int to, float duration, std::function<void(int)> onUpdate) {
  auto set = [fn = std::move(onUpdate)](float v) {
    // Rounds to nearest, halves away from zero: 2.5 gives 3 and -2.5 gives -3. The ends pass
    // through float, which holds whole numbers exactly up to 16777216.
    if (fn) fn(static_cast<int>(std::lround(v)));
  };
  return MakeTweener<float>(
      nullptr, [from] { return static_cast<float>(from); }, std::move(set), static_cast<float>(to),
      duration);
}

Sequence TweenManager::NewSequence() {
  return Sequence(Add(std::make_unique<SequenceCore>()));
}

TweenCore* TweenManager::Lookup(std::uint64_t id) const {
  auto it = index_.find(id);
  if (it == index_.end() || it->second->IsStopped()) return nullptr;
  return it->second;
}

std::unique_ptr<TweenCore> TweenManager::Adopt(std::uint64_t id) {
  for (auto& owned : tweens_) {
    // Leaves a null slot instead of erasing, so the indices of a running OnLateFrame loop stay
    // right; loops over tweens_ must therefore test for null.
    if (owned && owned->id == id) return std::move(owned);  // the slot is compacted later
  }
  return nullptr;
}

void TweenManager::Kill(TweenCore& core, bool complete) {
  if (core.nested) {
    // The slot remains, so later items keep their times; `complete` has no effect here and no
    // callback runs.
    core.stopped = true;
    return;
  }
  // Callbacks in Complete or Finish may call Kill again; the counter keeps the inner call from
  // freeing `core` while it is in use here.
  ++stepping_;
  if (complete) core.Complete();
  core.Finish();
  --stepping_;
  if (stepping_ == 0) RemoveDead();
}

bool TweenManager::IsTweening(Handle<Object> target) const {
  Handle<Object> t = NormaliseTarget(target);
  if (!t) return false;
  for (const auto& c : tweens_) {
    // Targets() also searches nested tweens, so an object moved by a sequence counts; paused
    // tweens count as well.
    if (c && !c->IsStopped() && c->Targets(t.id())) return true;
  }
  return false;
}

int TweenManager::KillAll(Handle<Object> target, bool complete) {
  Handle<Object> t = NormaliseTarget(target);
  if (!t) return 0;
  // Collected first, because the callbacks below may make tweens and invalidate an iterator over
  // tweens_.
  std::vector<TweenCore*> victims;
  for (const auto& c : tweens_) {
    if (!c || c->IsStopped()) continue;
    if (c->hasTarget && c->target.id() == t.id()) {
      victims.push_back(c.get());
    } else {
      // Only the matching children stop; the sequence plays on, and they are left out of the
      // result: two tweens on the object plus one inside a sequence return 2.
      c->StopNested(t.id());
    }
  }
  ++stepping_;
  for (TweenCore* c : victims) {
    if (complete) c->Complete();
    c->Finish();
  }
  --stepping_;
  if (stepping_ == 0) RemoveDead();
  return static_cast<int>(victims.size());
}

void TweenManager::KillEverything() {
  for (const auto& c : tweens_) {
    // Marked directly instead of through Finish(), so no OnKill runs, also when the manager is
    // destroyed.
    if (c) c->dead = true;
  }
  if (stepping_ == 0) RemoveDead();
}

std::size_t TweenManager::activeCount() const {
  std::size_t n = 0;
  for (const auto& c : tweens_) n += (c && !c->IsStopped()) ? 1 : 0;
  return n;
}

void TweenManager::OnLateFrame() {
  float scaled = engine_.time().deltaTime();
  float real = engine_.time().unscaledDeltaTime();
  ++stepping_;
  // NOTE: callbacks may make tweens; those wait for the next frame.
  std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    TweenCore* c = tweens_[i].get();
    // A paused or hidden tween collects no elapsed time, so it later goes on from where it was.
    if (!c || c->dead || c->paused || TargetHidden(*c)) continue;
    if (!c->Advance(c->unscaled ? real : scaled)) c->Finish();
  }
  --stepping_;
  RemoveDead();
}

void TweenManager::RemoveDead() {
  std::vector<std::unique_ptr<TweenCore>> gone;
  std::size_t keep = 0;
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    auto& c = tweens_[i];
    // Lost targets are tested here too, because a paused tween never reaches Advance.
    if (c && !c->dead && !c->TargetLost()) {
      if (keep != i) tweens_[keep] = std::move(c);
      ++keep;
    } else if (c) {
      gone.push_back(std::move(c));
    }
  }
  tweens_.resize(keep);
  std::vector<std::uint64_t> ids;
  for (const auto& c : gone) {
    ids.push_back(c->id);
    // Nested ids must go with their sequence, or Lookup would follow pointers to freed cores.
    if (auto* seq = dynamic_cast<SequenceCore*>(c.get())) seq->CollectIds(ids);
  }
  for (std::uint64_t id : ids) index_.erase(id);
  // `gone` is freed here, after the bookkeeping: its callbacks may own captured state only.
}

}  // namespace engine
