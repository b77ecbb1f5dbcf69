/*
 * Keeps the open controllers in a map keyed by joystick instance id and turns their SDL events
 * into calls on the engine's Gamepad under that same id. A device event adds or removes a map
 * entry; button and stick events pass straight through without consulting the map. The destructor
 * closes whatever is still open.
 */
#include "engine/app/sdl_gamepads.h"

#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/gamepad.h"

namespace engine {

namespace {

// Buttons the engine has no name for give nullopt.
std::optional<PadButton> ToPadButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::B;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DpadRight;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::RightShoulder;
    default:
      return std::nullopt;
  }
}

}  // namespace

SdlGamepads::~SdlGamepads() {
  for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
}

bool SdlGamepads::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Add(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Remove(event.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // A button without an engine counterpart injects nothing but still counts as handled, so the
      // caller does not look at it again.
      if (auto button = ToPadButton(event.cbutton.button))
        engine_.Get<Gamepad>().InjectButton(event.cbutton.which, *button,
                                            event.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      // Other axes are taken and dropped. The value is scaled to about -1..1: 16384 gives 0.5,
      // 32767 gives 1.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        engine_.Get<Gamepad>().InjectStickX(event.caxis.which,
                                            static_cast<float>(event.caxis.value) / 32767.0f);
      return true;
    default:
      return false;
  }
}

// ADDED names a device index; every later event names the joystick's instance id.
void SdlGamepads::Add(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Warning("Gamepad: cannot open controller ", deviceIndex, ": ", SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // Opening a controller that is already open raises SDL's reference count on it. The close below
  // gives back that extra reference, and the stored handle stays open.
  if (open_.contains(id)) {
    // SDL reports a controller in at the start once more when the subsystem comes up.
    SDL_GameControllerClose(controller);
    return;
  }
  open_[id] = controller;
  // SDL may know no name for the controller and return null.
  const char* name = SDL_GameControllerName(controller);
  Log::Info("Gamepad: connected ", name ? name : "a controller");
}

void SdlGamepads::Remove(SDL_JoystickID id) {
  auto it = open_.find(id);
  // A controller that could not be opened was never stored, so its removal has nothing to undo.
  if (it == open_.end()) return;
  SDL_GameControllerClose(it->second);
  open_.erase(it);
  engine_.Get<Gamepad>().Disconnect(id);
  Log::Info("Gamepad: disconnected");
}

}  // namespace engine
