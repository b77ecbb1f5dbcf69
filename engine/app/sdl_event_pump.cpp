/*
 * Drains SDL's queue and passes what it finds on to the engine's input, keyboard, device and
 * renderer objects. Controller events are offered to the gamepads first and go no further once
 * taken. Mouse and finger events meet in Touch, which maps them to the game's screen, so the game
 * sees one kind of touch. The one state kept here is whether the left mouse button is down, which
 * ties moves and releases to a press.
 */
#include "engine/app/sdl_event_pump.h"

#include <optional>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/keyboard.h"
#include "engine/platform/device.h"
#include "engine/render/sdl_renderer.h"

namespace engine {

namespace {

enum TouchKind { kDown, kMove, kUp };

}  // namespace

void SdlEventPump::Poll() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
}

void SdlEventPump::Handle(const SDL_Event& event) {
  if (gamepads_.Handle(event)) return;
  switch (event.type) {
    case SDL_QUIT:
      engine_.RequestQuit();
      break;
    case SDL_KEYDOWN:
      // Back goes to the game's screens (close a pop-up, pause a level, ask before quitting);
      // only the window's close quits at once. A held key's repeats are not presses.
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
        if (!event.key.repeat) engine_.Get<Input>().InjectBack();
      } else {
        KeyDown(event.key);
      }
      break;
    case SDL_WINDOWEVENT:
      HandleWindow(event.window);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also makes mouse events out of finger touches, marked with SDL_TOUCH_MOUSEID. The
      // finger cases below handle those touches, so without this test one tap would press twice.
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        mouseDown_ = true;
        Touch(kDown, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      // Moving the mouse with no button held is hovering, not a touch, and is dropped.
      if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID)
        Touch(kMove, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      // A release whose press was not taken here is ignored, so the game gets no touch up without
      // a touch down from the mouse.
      if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        Touch(kUp, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are 0..1 of the window.
      Vec2 size = renderer_.outputSize();
      int kind = event.type == SDL_FINGERDOWN ? kDown : event.type == SDL_FINGERUP ? kUp : kMove;
      // Scales the fraction to output pixels, the unit Touch takes: x = 0.25 on an output 1080
      // wide gives 270.
      Touch(kind, event.tfinger.x * size.x, event.tfinger.y * size.y);
      break;
    }
    case SDL_APP_WILLENTERBACKGROUND:
      engine_.Get<Device>().NotifyPause(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      engine_.Get<Device>().NotifyPause(false);
      break;
    default:
      break;
  }
}

void SdlEventPump::HandleWindow(const SDL_WindowEvent& event) {
  // Events of another window must not resize, pause or quit this game.
  if (event.windowID != renderer_.windowId()) return;
  switch (event.event) {
    // SDL sends SIZE_CHANGED whether the user or the program changed the size, so the viewport
    // follows both.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      renderer_.OnWindowResized(event.data1, event.data2);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      engine_.Get<Device>().NotifyPause(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      engine_.Get<Device>().NotifyPause(false);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      engine_.RequestQuit();
      break;
    default:
      break;
  }
}

// Main and keypad keys for the same digit, or for Enter, give the same engine key; keys not listed
// are dropped. Unlike Escape and Back, a held key's repeats are passed on.
void SdlEventPump::KeyDown(const SDL_KeyboardEvent& event) {
  std::optional<engine::Key> key;
  switch (event.keysym.sym) {
    case SDLK_LEFT:
      key = engine::Key::Left;
      break;
    case SDLK_RIGHT:
      key = engine::Key::Right;
      break;
    case SDLK_UP:
      key = engine::Key::Up;
      break;
    case SDLK_DOWN:
      key = engine::Key::Down;
      break;
    case SDLK_SPACE:
      key = engine::Key::Space;
      break;
    case SDLK_TAB:
      key = engine::Key::Tab;
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      key = engine::Key::Enter;
      break;
    case SDLK_1:
    case SDLK_KP_1:
      key = engine::Key::Digit1;
      break;
    case SDLK_2:
    case SDLK_KP_2:
      key = engine::Key::Digit2;
      break;
    case SDLK_3:
    case SDLK_KP_3:
      key = engine::Key::Digit3;
      break;
    case SDLK_4:
    case SDLK_KP_4:
      key = engine::Key::Digit4;
      break;
    default:
      break;
  }
  if (key) engine_.Get<Keyboard>().InjectKeyDown(*key, (event.keysym.mod & KMOD_SHIFT) != 0);
}

// `kind` is a TouchKind; anything but kDown and kUp counts as a move.
void SdlEventPump::Touch(int kind, float outputX, float outputY) {
  Vec2 screen = renderer_.OutputToScreen({outputX, outputY});
  Input& input = engine_.Get<Input>();
  if (kind == kDown)
    input.InjectTouchDown(screen);
  else if (kind == kUp)
    input.InjectTouchUp(screen);
  else
    input.InjectTouchMove(screen);
}

}  // namespace engine
