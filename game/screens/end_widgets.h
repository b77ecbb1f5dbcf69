#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/res/resource_loader.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_tweens.h"
#include "game/data/language_manager.h"
#include "game/screens/btn_coin.h"

namespace game {

// Small lookups shared by the end-of-level screens.
namespace end_widgets {

// The component T on the first object called `name` below `body`, or null.
template <class T>
T* Find(engine::GameObject& body, std::string_view name) {
  engine::GameObject* g = body.Find(name);
  return g ? g->GetComponent<T>() : nullptr;
}

// The first T on the named object or inside it (a button's caption text, say), or null.
template <class T>
T* FindInside(engine::GameObject& body, std::string_view name) {
  engine::GameObject* g = body.Find(name);
  return g ? g->GetComponentInChildren<T>(true) : nullptr;
}

inline void SetActive(engine::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

template <class C>
void SetActive(C* c, bool on) {
  if (c) c->gameObject().SetActive(on);
}

// Puts a diamond counter (layout "btncoin") into the pop-up's "PanelBase/CoinSlot", so the
// total stays readable over the veil. Null when the layout has no slot.
inline BtnCoin* AttachCoinCounter(engine::GameObject& body) {
  engine::GameObject* slot = body.Find("PanelBase/CoinSlot");
  if (!slot) return nullptr;
  engine::GameObject* counter = engine::ResourceLoader::Of().Instantiate("btncoin", slot);
  return counter ? counter->GetComponent<BtnCoin>() : nullptr;
}

// A pop-up opened again: its counter shows today's total and follows changes again (hiding
// the pop-up stopped it listening).
inline void WakeCoinCounter(BtnCoin* coin) {
  if (!coin) return;
  coin->UpDataCoins();
  coin->RegiestLisenter();
}

inline std::string Text(std::string_view key) {
  return LanguageManager::Instance().GetText(key);
}

// Fades every picture and text below `root` to `alpha` over `seconds` of real time: how a
// whole pop-up fades out.
inline void FadeAll(engine::GameObject& root, float alpha, float seconds) {
  std::vector<engine::Graphic*> graphics;
  root.GetComponentsInChildren<engine::Graphic>(graphics, true);
  for (engine::Graphic* g : graphics) engine::FadeTo(*g, alpha, seconds).SetUpdate(true);
}

// The alpha of every picture and text below `root`, to put back with RestoreAlphas.
inline std::vector<std::pair<engine::Graphic*, float>> Alphas(engine::GameObject& root);

// Puts back the alphas FadeAll took away (a pop-up opened again starts opaque).
inline void RestoreAlphas(const std::vector<std::pair<engine::Graphic*, float>>& alphas) {
  for (auto& [g, a] : alphas) g->SetAlpha(a);
}

inline std::vector<std::pair<engine::Graphic*, float>> Alphas(engine::GameObject& root) {
  std::vector<engine::Graphic*> graphics;
  root.GetComponentsInChildren<engine::Graphic>(graphics, true);
  std::vector<std::pair<engine::Graphic*, float>> out;
  for (engine::Graphic* g : graphics) out.emplace_back(g, g->alpha());
  return out;
}

}  // namespace end_widgets

}  // namespace game
