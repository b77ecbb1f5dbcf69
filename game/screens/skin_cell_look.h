#pragma once

#include <functional>
#include <string>

#include "engine/core/vec2.h"

namespace engine {
class GameObject;
}

namespace game {

// Looks the skin cells and the skin preview share.
namespace skin_look {

void SetActive(engine::GameObject* g, bool on);

// Adds `fn` to the button on `g` (nothing when `g` has none).
void OnClick(engine::GameObject* g, std::function<void()> fn);

// Shows the tag the row's label asks for ("Best" or "Hot"; any other label shows none) and
// starts its swing to 15° and back, for ever on real time, unless that tag already swings.
void ShowLabel(engine::GameObject* tipBest, engine::GameObject* tipHot, const std::string& label);

// The try button's caption says how many free trials are left; with none left the button
// stays in sight but cannot be pressed.
void ShowTrialsLeft(engine::GameObject* btnTry, int left);

// Sets the text of the first text widget on or inside `holder`.
void SetText(engine::GameObject* holder, const std::string& text);

// Lights the first `size` dots of `sizeLayout` (each dot's first child is its lit picture).
void LightDots(engine::GameObject* sizeLayout, int size);

// Scale of a break effect shown on a skin screen (canvas units; the board's size of it).
inline constexpr float kEfxScale = 96;

// A copy of the break effect `name` under `parent` at `localPosition`, drawn at `order`; with
// `inMask`, only inside masks (the cell list scrolls under its viewport's clip). Null when
// missing.
engine::GameObject* MakeEfx(const std::string& name, engine::GameObject& parent,
                            engine::Vec2 localPosition, int order, bool inMask);
// Plays every particle system of `efx` from its start.
void ReplayEfx(engine::GameObject& efx);

// "Stage {0}" on a lock for `stage`, and "Get the {0} to unlock" for the ball of `ballId`.
std::string StageLockText(int stage);
std::string BallLockText(int ballId);

}  // namespace skin_look

}  // namespace game
