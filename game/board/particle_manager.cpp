/*
 * Plays particle effects in two ways. Break effects are taken from the pool of the current skin,
 * restarted, and given back after a fixed delay; the PlayParticle overloads make a fresh copy each
 * time and may destroy it later. Both ways get their copies from MakeCopy, which refuses a layout
 * without a particle system, and both set the sorting order through CollectSystems. lastError_
 * keeps the latest failure and is not cleared by a later success.
 */
#include "game/board/particle_manager.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/fx/particle_system.h"
#include "engine/res/resource_loader.h"
#include "game/data/save_manager.h"
#include "game/data/template_manager.h"

namespace game {

namespace {

// The particle systems of `obj` and of its children that are themselves shown (the object
// itself may be hidden: pooled effects are set up before they show).
void CollectSystems(engine::GameObject& obj, std::vector<engine::ParticleSystem*>& out) {
  for (std::size_t i = 0; i < obj.componentCount(); ++i) {
    if (auto* ps = dynamic_cast<engine::ParticleSystem*>(obj.component(i));
        ps && !ps->isBeingDestroyed()) {
      out.push_back(ps);
    }
  }
  for (std::size_t i = 0; i < obj.childCount(); ++i) {
    // The test is made on the child, never on the object passed in, so a hidden root still gives
    // its systems while a hidden child cuts off everything below it.
    if (obj.child(i)->activeSelf()) CollectSystems(*obj.child(i), out);
  }
}

}  // namespace

void ParticleManager::Fail(std::string message) {
  lastError_ = std::move(message);
  engine::Log::Error("[ParticleManager] ", lastError_);
}

void ParticleManager::Init() {
  if (initialised_) {
    engine::Log::Warning("[ParticleManager] Init called twice; the pools stay as they are");
    return;
  }
  // Set before the pools are filled, so a later call returns early even when the effect table had
  // no rows.
  initialised_ = true;
  for (const EfxTemplate& row : TemplateManager::Instance().GetEfxTemplate()) {
    std::string layout = row.efx;
    int32_t skin = row.id;
    // The factory runs long after this loop, so it holds its own copies of the layout name and
    // skin id.
    auto factory = [this, layout, skin]() -> engine::GameObject* {
      engine::GameObject* copy = MakeCopy(layout, nullptr);
      if (!copy) {
        // MakeCopy has already logged the cause and left it in lastError_; this wraps it with the
        // skin id, so one failure writes two log lines.
        Fail("break effect of skin " + std::to_string(skin) + ": " + lastError_);
        return nullptr;
      }
      copy->SetActive(false);
      return copy;
    };
    // emplace keeps the first pool when two rows share an id.
    breakPools.emplace(skin, engine::ObjectPool<engine::GameObject>(
                                 factory, [](engine::GameObject& o) { RecycleBreakEfxEvent(o); }));
  }
}

engine::GameObject* ParticleManager::MakeCopy(std::string_view effName,
                                              engine::GameObject* parent) {
  std::string error;
  engine::GameObject* copy =
      engine::ResourceLoader::Of().InstantiateEffect(effName, parent, &error);
  if (!copy) {
    Fail("effect '" + std::string(effName) + "': " + error);
    return nullptr;
  }
  // The PlayParticle overloads use the system they find without a null test, and this check is
  // what allows it.
  if (!copy->GetComponentInChildren<engine::ParticleSystem>(true)) {
    Fail("effect '" + std::string(effName) + "' has no particle system");
    copy->SetActive(false);
    copy->scene().Destroy(*copy);
    return nullptr;
  }
  return copy;
}

void ParticleManager::DestroyLater(engine::GameObject& copy, double seconds) {
  // The copy may be destroyed before the delay ends. A handle then gives null, where a plain
  // pointer would dangle.
  engine::Handle<engine::GameObject> h(&copy);
  DelayCall(seconds, [h] {
    if (engine::GameObject* o = h.Get()) o->scene().Destroy(*o);
  });
}

engine::GameObject* ParticleManager::PlayBlockBreakEfx(engine::Vec2 pos) {
  // The first break effect makes the pools if nobody has called Init yet.
  if (!initialised_) Init();
  const int skin = SaveManager::GetEfxSkin();
  auto it = breakPools.find(skin);
  if (it == breakPools.end()) {
    Fail("effect skin " + std::to_string(skin) + " has no row in the effect table");
    return nullptr;
  }
  engine::GameObject* efx = it->second.Take();
  if (!efx) return nullptr;
  // Works while the effect is still hidden, because CollectSystems does not test the root. Order,
  // place and scale are thus set before anything shows.
  ChangeSortingOrder(*efx, kBoardOrder, false);
  efx->transform().SetPosition(pos);
  efx->transform().SetLocalScale({0.5f, 0.5f});
  efx->SetActive(true);
  std::vector<engine::ParticleSystem*> systems;
  CollectSystems(*efx, systems);
  // A pooled effect has usually played before, so particles and playing state from its last run
  // are reset before it starts again.
  for (engine::ParticleSystem* ps : systems) {
    ps->Clear();
    ps->Stop(true);
    ps->Play();
  }
  engine::Handle<engine::GameObject> h(efx);
  // The skin is the one in use when the effect started, so a change of skin within the delay still
  // sends the object back to its own pool. The pool is looked up afresh when the delay ends.
  DelayCall(kBreakEfxSeconds, [this, h, skin] {
    engine::GameObject* o = h.Get();
    if (!o) return;
    auto pool = breakPools.find(skin);
    if (pool != breakPools.end()) pool->second.Give(*o);
  });
  return efx;
}

engine::RectTransform* ParticleManager::PlayParticle(std::string_view effName, bool autoDsetroy,
                                                     float destoryTime, int sortingOrder) {
  engine::GameObject* copy = MakeCopy(effName, nullptr);
  if (!copy) return nullptr;
  const auto* ps = copy->GetComponentInChildren<engine::ParticleSystem>(true);
  ChangeSortingOrder(*copy, sortingOrder, false);
  // A duration of 1.5 with destoryTime 0.5 removes the copy after 2 s. Looping is not tested here,
  // so a looping effect is removed as well, unlike in the overload with showInMask.
  if (autoDsetroy) DestroyLater(*copy, ps->settings().duration + destoryTime);
  return &copy->transform();
}

engine::RectTransform* ParticleManager::PlayParticle(std::string_view effName, bool autoDsetroy,
                                                     float destoryTime, int sortingOrder,
                                                     bool showInMask) {
  engine::GameObject* copy = MakeCopy(effName, nullptr);
  if (!copy) return nullptr;
  const auto* ps = copy->GetComponentInChildren<engine::ParticleSystem>(true);
  ChangeSortingOrder(*copy, sortingOrder, showInMask);
  if (autoDsetroy && !ps->settings().looping)
    DestroyLater(*copy, ps->settings().duration + destoryTime);
  return &copy->transform();
}

engine::GameObject* ParticleManager::PlayParticle(std::string_view effName,
                                                  engine::GameObject* parent, engine::Vec2 position,
                                                  float scale, int sortingOrder, bool destory) {
  engine::GameObject* copy = MakeCopy(effName, parent);
  if (!copy) return nullptr;
  copy->transform().SetLocalPosition(position);
  copy->transform().SetLocalScale({scale, scale});
  const auto* ps = copy->GetComponentInChildren<engine::ParticleSystem>(true);
  ChangeSortingOrder(*copy, sortingOrder, false);
  // The extra second is fixed: an effect with duration 2 is destroyed after 3 s.
  if (destory && !ps->settings().looping) DestroyLater(*copy, ps->settings().duration + 1.0);
  return copy;
}

void ParticleManager::ChangeSortingOrder(engine::GameObject& obj, int sortingOrder,
                                         bool showInMask) {
  std::vector<engine::ParticleSystem*> systems;
  CollectSystems(obj, systems);
  for (engine::ParticleSystem* ps : systems) {
    ps->SetSortingOrder(sortingOrder);
    // False leaves the mask setting as it was; it does not turn it off.
    if (showInMask) ps->SetShowInMask(true);
  }
}

void ParticleManager::RecycleBreakEfx(engine::GameObject& efx) {
  efx.SetActive(false);
}

void ParticleManager::RecycleBreakEfxEvent(engine::GameObject& efx) {
  efx.SetActive(false);
}

}  // namespace game
