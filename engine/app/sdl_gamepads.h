#pragma once

#include <SDL.h>

#include <unordered_map>

namespace engine {

class Engine;

// The window's gamepads through SDL's game controller interface: opens every controller SDL
// reports (those in at the start and those plugged in while the game runs), closes those
// pulled out, and turns their buttons and left stick into the engine's Gamepad events (A, B,
// the D-pad, the shoulders, the stick's x). SDL's game controller subsystem must be on while
// this object lives.
class SdlGamepads {
 public:
  explicit SdlGamepads(Engine& engine) : engine_(engine) {}
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Takes the game controller events (true); leaves every other event (false).
  bool Handle(const SDL_Event& event);
  std::size_t openCount() const { return open_.size(); }

 private:
  void Add(int deviceIndex);
  void Remove(SDL_JoystickID id);

  Engine& engine_;
  std::unordered_map<SDL_JoystickID, SDL_GameController*> open_;
};

}  // namespace engine
