#pragma once

#include <SDL.h>

#include "engine/app/sdl_gamepads.h"

namespace engine {

class Engine;
class SdlRenderer;

// Turns the window's SDL events into the engine's: mouse and finger presses into injected
// touches (window pixels mapped into the game's viewport), focus and minimise into the
// device's pause and resume, Escape and the Android Back key into the input's Back, the window
// closing into a quit request, resizes into a new viewport, game controllers into the engine's
// Gamepad (see SdlGamepads).
class SdlEventPump {
 public:
  SdlEventPump(Engine& engine, SdlRenderer& renderer)
      : engine_(engine), renderer_(renderer), gamepads_(engine) {}

  // Handles every pending event; call once per frame before the engine's tick.
  void Poll();
  // Handles one event (tests feed events directly).
  void Handle(const SDL_Event& event);

 private:
  void HandleWindow(const SDL_WindowEvent& event);
  // Arrows, Space, Enter, Tab and the digits 1 to 4 go to the Keyboard, with Shift.
  void KeyDown(const SDL_KeyboardEvent& event);
  void Touch(int kind, float outputX, float outputY);

  Engine& engine_;
  SdlRenderer& renderer_;
  SdlGamepads gamepads_;
  bool mouseDown_ = false;
};

}  // namespace engine
