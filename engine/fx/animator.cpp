/*
 * Plays one state per layer and writes the sampled tracks to the object and its descendants.
 * Advance moves each layer's clock and gathers the events passed, then samples the layers, then
 * calls the listeners, so listeners see objects already posed for this frame. Layers are sampled
 * in order, so when two drive the same property the later one wins. Layer states point into the
 * controller, which `controller_` keeps alive; replacing it therefore resets every layer.
 */
#include "engine/fx/animator.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/skeleton_graphic.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

void SetAlpha(GameObject& target, float a) {
  for (size_t i = 0; i < target.componentCount(); ++i) {
    Component* c = target.component(i);
    if (auto* g = dynamic_cast<Graphic*>(c))
      g->SetAlpha(a);
    else if (auto* p = dynamic_cast<ParticleSystem*>(c))
      p->SetAlpha(a);
    else if (auto* l = dynamic_cast<LineRenderer*>(c))
      l->SetAlpha(a);
    else if (auto* s = dynamic_cast<SkeletonGraphic*>(c))
      s->SetAlpha(a);
  }
}

}  // namespace

std::int32_t Animator::StringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  // The unsigned char keeps bytes above 127 from being sign-extended, which would change the hash
  // where char is signed. The multiplication wraps modulo 2^32.
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return static_cast<std::int32_t>(h);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  layers_.assign(controller_ ? controller_->layers.size() : 0, LayerState{});
  for (size_t i = 0; i < layers_.size(); ++i) {
    const AnimatorLayer& L = controller_->layers[i];
    // A default name that matches no state leaves the layer without one; it is then skipped when
    // advancing and sampling.
    const AnimatorState* s = L.defaultState.empty() ? (L.states.empty() ? nullptr : &L.states[0])
                                                    : L.Find(L.defaultState);
    StartState(layers_[i], s, 0);
  }
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (!controller_ || layer < 0 || layer >= layerCount()) {
    Log::Warning("Animator on '", gameObject().name(), "': no layer ", layer, " to play '", state,
                 "'");
    return;
  }
  const AnimatorState* s = controller_->layers[layer].Find(state);
  if (!s) {
    Log::Warning("Animator on '", gameObject().name(), "': no state '", state, "' on layer ",
                 layer);
    return;
  }
  StartState(layers_[layer], s, normalizedTime);
  // Shows the new pose at once. Events at the starting time wait for the next Advance.
  Sample();
}

void Animator::StartState(LayerState& layer, const AnimatorState* state, float normalizedTime) {
  layer.state = state;
  // Half of a 2 second clip starts at 1 second.
  layer.time = state ? normalizedTime * state->clip->length : 0;
  layer.fresh = true;
  layer.done = false;
}

void Animator::Awake() {
  Sample();
}

void Animator::Update() {
  const Time& t = engine().time();
  Advance(unscaledTime ? t.unscaledDeltaTime() : t.deltaTime());
}

void Animator::Advance(float seconds) {
  // Holds copies of the events, so a listener may switch states or add events to a clip while the
  // list is being fired.
  std::vector<AnimationEvent> fired;
  for (LayerState& layer : layers_) AdvanceLayer(layer, seconds, fired);
  Sample();
  Fire(fired);
}

void Animator::AdvanceLayer(LayerState& layer, float dt, std::vector<AnimationEvent>& fired) {
  if (!layer.state || layer.done) return;
  float step = dt * speed_ * layer.state->speed;
  // A speed of zero pauses the layer and a negative one does not run it backwards; the time simply
  // stays put.
  if (step <= 0) return;
  const AnimationClip& clip = *layer.state->clip;
  float len = clip.length, from = layer.time, to = from + step;
  if (!clip.loop) {
    // Time beyond the end is dropped, not passed to the next state: at 0.9 of a 1 second clip, a
    // step of 0.3 stops at 1.0 and the successor starts at 0.
    to = std::min(to, len);
    CollectEvents(clip, from, to, layer.fresh, fired);
    layer.time = to;
    layer.fresh = false;
    if (to >= len) {
      // Stays set if there is no successor or its name is not found, which stops the clock while
      // Sample goes on writing the last frame. StartState clears it.
      layer.done = true;
      // The clip's last frame is written before its successor takes over, whatever the
      // frame's step; a successor without tracks for these objects leaves them there.
      for (const AnimationTrack& track : clip.tracks) ApplyTrack(track, len);
      if (const AnimatorState* next =
              layer.state->next.empty()
                  ? nullptr
                  : controller_->layers[&layer - layers_.data()].Find(layer.state->next)) {
        StartState(layer, next, 0);
      }
    }
    return;
  }
  // Splits the step at each loop boundary so no event is missed. With length 1, going from 0.8 to
  // 1.3 collects 0.8 to 1.0, then 0 to 0.3. Starting a cycle at local 0 includes events at 0, as
  // the previous window ended at the clip's length.
  for (float a = from; a < to;) {
    float cycleStart = std::floor(a / len) * len;
    float local = a - cycleStart, end = std::min(to, cycleStart + len);
    CollectEvents(clip, local, end - cycleStart, layer.fresh || local == 0, fired);
    layer.fresh = false;
    a = end;
  }
  layer.time = to;
}

void Animator::CollectEvents(const AnimationClip& clip, float from, float to, bool includeFrom,
                             std::vector<AnimationEvent>& fired) const {
  for (const AnimationEvent& e : clip.events) {
    // The window excludes its start and includes its end, so an event at 0.5 fires in 0.4 to 0.5
    // and not again in 0.5 to 0.6. `includeFrom` admits events exactly at the start of a pass.
    if ((e.time > from || (includeFrom && e.time == from)) && e.time <= to) fired.push_back(e);
  }
}

void Animator::Sample() {
  for (const LayerState& layer : layers_) {
    if (!layer.state) continue;
    const AnimationClip& clip = *layer.state->clip;
    // A looping clip exactly at its length wraps to its first frame, while one that does not loop
    // stays on its last.
    float t = clip.loop ? std::fmod(layer.time, clip.length) : std::min(layer.time, clip.length);
    for (const AnimationTrack& track : clip.tracks) ApplyTrack(track, t);
  }
}

void Animator::ApplyTrack(const AnimationTrack& track, float t) {
  GameObject* target = track.path.empty() ? &gameObject() : gameObject().Find(track.path);
  // A path that matches no object is skipped. It is looked up on every call, so a child added
  // later is picked up.
  if (!target) return;
  float v = track.Evaluate(t);
  RectTransform& rt = target->transform();
  const std::string& p = track.property;
  if (p == "position.x")
    rt.SetAnchoredPosition({v, rt.anchoredPosition().y});
  else if (p == "position.y")
    rt.SetAnchoredPosition({rt.anchoredPosition().x, v});
  else if (p == "scale")
    rt.SetLocalScale({v, v});
  else if (p == "scale.x")
    rt.SetLocalScale({v, rt.localScale().y});
  else if (p == "scale.y")
    rt.SetLocalScale({rt.localScale().x, v});
  else if (p == "rotation")
    rt.SetLocalRotation(v);
  else if (p == "alpha")
    SetAlpha(*target, v);
  else if (p == "active" && target->activeSelf() != (v > 0.5f))
    target->SetActive(v > 0.5f);
}

void Animator::Fire(const std::vector<AnimationEvent>& fired) {
  for (const AnimationEvent& e : fired) {
    // The copy is taken per event: a listener removed during an event may still get that one, but
    // not the next.
    auto listeners = listeners_;  // a listener may add or remove listeners
    for (const auto& [id, fn] : listeners) {
      if (isBeingDestroyed()) return;
      fn(e);
    }
  }
}

Animator::StateInfo Animator::GetCurrentStateInfo(int layer) const {
  StateInfo info;
  if (layer < 0 || layer >= layerCount() || !layers_[layer].state) return info;
  const LayerState& L = layers_[layer];
  info.name = L.state->name;
  info.shortNameHash = StringToHash(info.name);
  info.length = L.state->clip->length;
  info.loop = L.state->clip->loop;
  // Loops are counted in: 3 seconds into a 2 second loop gives 1.5.
  info.normalizedTime = L.time / info.length;
  return info;
}

bool Animator::IsPlaying(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[layer].state && !layers_[layer].done;
}

int Animator::AddEventListener(EventListener fn) {
  // Ids only count up, so an old id cannot remove a newer listener.
  listeners_.emplace_back(nextListener_, std::move(fn));
  return nextListener_++;
}

void Animator::RemoveEventListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

}  // namespace engine
