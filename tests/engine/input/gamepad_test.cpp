/*
 * Feeds button and stick changes into a pad and checks what comes out as key presses from the
 * keyboard and as the back action from the input. Injected changes are taken up by the next tick,
 * and the fixture writes each ticked frame as a few characters, so timing can be compared as text.
 * A test injects, runs some frames, then injects again, with held buttons and leans carrying over
 * from one run to the next.
 */
#include "engine/input/gamepad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/keyboard.h"
#include "support/engine_test.h"

namespace {

using engine::Gamepad;
using engine::Key;
using engine::PadButton;

class GamepadTest : public testing_support::EngineTest {
 protected:
  Gamepad& pad() { return engine->Get<Gamepad>(); }
  // The keys of each of the next `frames` frames, "L" / "l" for Left with and without Shift,
  // "R" / "r" likewise, "U" "D" "<" ">" for the Pad keys, "E" Enter, "B" Back; "." a frame
  // with none.
  std::string Frames(int frames) {
    // A frame with several presses adds several characters, so a position in the string is a frame
    // number only while no frame has more than one. An unexpected key becomes a question mark and
    // spoils the comparison.
    std::string out;
    for (int i = 0; i < frames; ++i) {
      engine->Tick(1.0 / 60.0);
      std::string keys;
      for (const engine::KeyPress& p : engine->Get<engine::Keyboard>().presses()) {
        switch (p.key) {
          case Key::Left:
            keys += p.shift ? "L" : "l";
            break;
          case Key::Right:
            keys += p.shift ? "R" : "r";
            break;
          case Key::PadUp:
            keys += "U";
            break;
          case Key::PadDown:
            keys += "D";
            break;
          case Key::PadLeft:
            keys += "<";
            break;
          case Key::PadRight:
            keys += ">";
            break;
          case Key::Enter:
            keys += "E";
            break;
          default:
            keys += "?";
        }
      }
      if (engine->Get<engine::Input>().backPressed()) keys += "B";
      out += keys.empty() ? "." : keys;
    }
    return out;
  }
  int Count(const std::string& frames, char key) {
    return static_cast<int>(std::count(frames.begin(), frames.end(), key));
  }
};

// A press and release between two frames must still give one press. Left and right injected before
// the same frame both show in it, hence "<>" followed by one empty frame.
TEST_F(GamepadTest, AIsEnterBIsBackAndTheDpadRepeatsWhileHeld) {
  pad().InjectButton(0, PadButton::A, true);
  pad().InjectButton(0, PadButton::A, false);
  EXPECT_EQ(Frames(2), "E.");
  pad().InjectButton(0, PadButton::B, true);
  EXPECT_EQ(Frames(2), "B.");
  pad().InjectButton(0, PadButton::B, false);
  // Held: one press, a wait of 0.4 s (24 frames), then one every 0.12 s.
  pad().InjectButton(0, PadButton::DpadDown, true);
  // After the press at frame 0, repeats come from 0.4 s on: 0.52, 0.64, 0.76, 0.88 and about 1.0
  // s, which makes six or seven presses in 60 frames. The prefix stops at 23 frames to leave the
  // repeat a frame of slack.
  const std::string held = Frames(60);
  EXPECT_EQ(held.substr(0, 23), "D" + std::string(22, '.'));
  EXPECT_NEAR(Count(held, 'D'), 1 + 6, 1);
  pad().InjectButton(0, PadButton::DpadDown, false);
  EXPECT_EQ(Frames(30), std::string(30, '.'));
  pad().InjectButton(0, PadButton::DpadLeft, true);
  pad().InjectButton(0, PadButton::DpadLeft, false);
  pad().InjectButton(0, PadButton::DpadRight, true);
  EXPECT_EQ(Frames(2), "<>.");
}

TEST_F(GamepadTest, TheStickStepsTheAimFasterTheFurtherItLeansAndFinerWithAShoulder) {
  pad().InjectStickX(0, 0.25f);  // inside the dead zone
  EXPECT_EQ(Frames(30), std::string(30, '.'));
  pad().InjectStickX(0, -0.4f);
  const std::string gentle = Frames(60);
  EXPECT_EQ(gentle[0], 'l') << "a lean steps at once";
  pad().InjectStickX(0, -1.0f);
  const std::string full = Frames(60);
  // Only lower-case letters are counted, so fine steps with Shift would not pass for ordinary
  // ones.
  EXPECT_GT(Count(full, 'l'), 2 * Count(gentle, 'l'));
  EXPECT_NEAR(Count(full, 'l'), 25, 1) << "one step each 0.04 s";
  pad().InjectButton(0, PadButton::RightShoulder, true);
  pad().InjectStickX(0, 1.0f);
  EXPECT_EQ(Frames(1), "R") << "with a shoulder held, the fine step";
  pad().InjectButton(0, PadButton::RightShoulder, false);
  pad().InjectStickX(0, 0);
  EXPECT_EQ(Frames(30), std::string(30, '.'));
  // A pad pulled out while leaning lets go.
  pad().InjectStickX(3, 1.0f);
  EXPECT_EQ(Frames(1), "r");
  // No release or centred stick is injected for this pad, so disconnecting alone has to end its
  // lean.
  pad().Disconnect(3);
  EXPECT_EQ(Frames(30), std::string(30, '.'));
}

}  // namespace
