/*
 * Checks that a controller's buttons and stick reach the engine as key presses and a back action,
 * with a virtual joystick standing in for hardware. The test changes the device's state, Pump
 * turns that into SDL events, feeds them to the pads and ticks the engine, and the results are
 * read after that. A change therefore needs a Pump before its effect can be checked.
 */
#include "engine/app/sdl_gamepads.h"

#include <gtest/gtest.h>

#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/input/keyboard.h"
#include "support/engine_test.h"

namespace {

// A controller plugged in while the game runs, through SDL's own virtual joystick: SDL reports
// it, pressed and leaned, and pulled out, as it would a real one.
class SdlGamepadsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  void TearDown() override {
    // Runs even when an assertion ended the test early. -1 means nothing is attached, and the
    // detach comes while the subsystem is still up.
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    EngineTest::TearDown();
  }
  // Hands SDL's pending events to `pads`, then runs a frame.
  void Pump(engine::SdlGamepads& pads) {
    SDL_JoystickUpdate();
    SDL_Event event;
    while (SDL_PollEvent(&event)) pads.Handle(event);
    engine->Tick(1.0 / 60.0);
  }
  const engine::KeyPress* Pressed(engine::Key key) {
    return engine->Get<engine::Keyboard>().Pressed(key);
  }

  int device_ = -1;
};

TEST_F(SdlGamepadsTest, AControllerPluggedInIsOpenedItsButtonsAndStickPlayAndPulledOutItGoes) {
  // Built before the attach so the controller arrives as an event, and local so it is destroyed
  // before TearDown quits the subsystem.
  engine::SdlGamepads pads(*engine);
  device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device_, 0) << SDL_GetError();
  Pump(pads);
  ASSERT_EQ(pads.openCount(), 1u);
  // SDL finds only opened joysticks by instance ID, so this has to follow the Pump in which `pads`
  // opened it.
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
  ASSERT_NE(joystick, nullptr);

  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  Pump(pads);
  EXPECT_NE(Pressed(engine::Key::Enter), nullptr) << "A";
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
  Pump(pads);
  EXPECT_TRUE(engine->Get<engine::Input>().backPressed()) << "B";
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
  Pump(pads);
  EXPECT_NE(Pressed(engine::Key::PadRight), nullptr) << "the D-pad";
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32767);
  Pump(pads);
  const engine::KeyPress* left = Pressed(engine::Key::Left);
  ASSERT_NE(left, nullptr) << "the stick leaning left";
  EXPECT_TRUE(left->shift) << "a shoulder held: the fine step";

  ASSERT_EQ(SDL_JoystickDetachVirtual(device_), 0);
  // Keeps TearDown from detaching the same index twice.
  device_ = -1;
  Pump(pads);
  EXPECT_EQ(pads.openCount(), 0u);
  EXPECT_EQ(engine->Get<engine::Gamepad>().padCount(), 0u) << "what it held is let go";
  Pump(pads);
  EXPECT_EQ(Pressed(engine::Key::Left), nullptr);
}

}  // namespace
