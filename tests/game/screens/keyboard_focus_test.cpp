// The keyboard focus over the real screens and layouts: a stage played, paused and left for
// home by keys alone, and each screen's focus starting on the button a player wants first.

#include <string>

#include <gtest/gtest.h>

#include "end_screens_test.h"
#include "engine/events/event_bus.h"
#include "engine/input/keyboard.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigator.h"
#include "game/level/level_events.h"
#include "game/screens/panel_home.h"
#include "game/screens/panel_pause.h"
#include "game/screens/panel_pop_quit.h"
#include "game/screens/panel_preview.h"

namespace screens_test {
namespace {

using engine::Key;

class KeyboardFocusTest : public EndScreensTest {
 protected:
  void SetUp() override {
    EndScreensTest::SetUp();
    engine::EventBus::Of().Register<game::ShootStartEvent>(
        this, [this](game::ShootStartEvent&) { ++shots; });
  }

  // One key, then time for the screens it opens to show.
  void Hit(engine::Key key, bool shift = false) {
    engine->Get<engine::Keyboard>().InjectKeyDown(key, shift);
    engine->Tick();
    engine->TickSeconds(engine::PanelBase::kShowSeconds + 0.1);
  }
  std::string Focused() {
    engine::Button* b = engine->Get<engine::FocusNavigator>().focused();
    return b ? b->gameObject().name() : "none";
  }
  std::string Top() {
    engine::PanelBase* top = engine::PanelManager::Of().Top();
    return top ? top->panelName() : "none";
  }
  // Space until the stage takes a shot (it takes none while the board comes in).
  bool FireBySpace() {
    const int before = shots;
    for (int i = 0; i < 600 && shots == before; ++i) {
      engine->Get<engine::Keyboard>().InjectKeyDown(Key::Space);
      engine->Tick();
    }
    return shots > before;
  }

  int shots = 0;
};

TEST_F(KeyboardFocusTest, AStageIsPlayedPausedAndLeftForHomeByKeysAlone) {
  ASSERT_TRUE(FireBySpace());
  EXPECT_EQ(Focused(), "none") << "the level takes Space and Enter itself";
  Hit(Key::Tab);
  EXPECT_EQ(Focused(), "BtnPause") << "the first button of the level in reading order";
  Hit(Key::Enter);
  ASSERT_EQ(Top(), game::PanelPause::kPanelName);
  EXPECT_EQ(Focused(), "BtnPlay") << "the pause screen's focus starts on going on";
  // Play, Restart, Home: the bottom row after Play, left to right.
  Hit(Key::Tab);
  EXPECT_EQ(Focused(), "BtnRestart");
  Hit(Key::Right);
  ASSERT_EQ(Focused(), "BtnHome");
  Hit(Key::Enter);
  ASSERT_EQ(Top(), game::PanelHome::kPanelName);
  EXPECT_EQ(Focused(), "BtnPlay");
  Hit(Key::Enter);
  ASSERT_EQ(Top(), game::PanelPreview::kPanelName);
  EXPECT_EQ(Focused(), "BtnPlay");
  Hit(Key::Enter);
  ASSERT_EQ(Top(), game::PanelGame::kPanelName);
  EXPECT_EQ(Focused(), "none");
  EXPECT_TRUE(FireBySpace()) << "Enter and Space fire again on the new stage";
}

TEST_F(KeyboardFocusTest, TheQuestionBeforeQuittingStartsOnNo) {
  engine::PanelManager::Of().CloseAll();
  Open<game::PanelHome>();
  Hit(Key::Tab);
  ASSERT_EQ(Focused(), "BtnPlay");
  engine->Get<engine::Input>().InjectBack();
  engine->TickSeconds(engine::PanelBase::kShowSeconds + 0.1);
  ASSERT_EQ(Top(), game::PanelPopQuit::kPanelName);
  EXPECT_EQ(Focused(), "BtnNo");
  Hit(Key::Enter);
  EXPECT_EQ(Top(), game::PanelHome::kPanelName);
  EXPECT_EQ(Focused(), "BtnPlay") << "home gets its focus back";
}

}  // namespace
}  // namespace screens_test
