#pragma once

// The end-of-stage screens over the real level screen: the level (stage 1 of the shipped
// levels) is up and started, the meta-game screens are plugged into it, and the record is
// set per test. Counts the records the screens send to the level.

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/core/game_object.h"
#include "engine/events/event_bus.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/text.h"
#include "game/data/language_manager.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/data/text_utils.h"
#include "game/level/level_events.h"
#include "game/level/panel_game.h"
#include "game/review/level_scene.h"
#include "game/screens/level_screen_link.h"
#include "screens_test.h"

namespace screens_test {

class EndScreensTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    level = game::BuildLevelScene(*engine, 1);
    ASSERT_NE(level, nullptr);
    game::LevelScreenLink::Connect();
    engine->TickFrames(3);
    auto& bus = engine::EventBus::Of();
    bus.Register<game::NextLevelEvent>(this, [this](game::NextLevelEvent&) { ++nextLevels; });
    bus.Register<game::OnGameReBirthEvent>(this, [this](game::OnGameReBirthEvent&) { ++revives; });
    bus.Register<game::OnBallSkinEvent>(this, [this](game::OnBallSkinEvent&) { ++skinEvents; });
  }

  void TearDown() override {
    engine::EventBus::Of().UnregisterAll(this);
    ScreensTest::TearDown();
  }

  // The record in memory, as the level leaves it.
  void SetRecord(int stage, int coins = 0, int boxlevel = 0, int streak = 0) {
    game::GameDatas& data = game::SaveManager::Status().gameData;
    data.level = stage;
    data.coin = coins;
    data.boxlevel = boxlevel;
    data.boosterLevel = streak;
  }

  template <class P>
  P* Open(std::shared_ptr<engine::PanelData> data = nullptr) {
    P* panel = engine::PanelManager::Of().Open<P>(std::move(data));
    engine->TickFrames(1);
    return panel;
  }
  template <class P>
  bool IsOpen() const {
    return engine::PanelManager::Of().IsOpen<P>();
  }

  static engine::GameObject* Widget(engine::PanelBase& panel, std::string_view name) {
    return panel.gameObject().Find(name);
  }
  static bool Shown(engine::PanelBase& panel, std::string_view name) {
    engine::GameObject* g = Widget(panel, name);
    return g && g->activeInHierarchy();
  }
  static std::string TextOf(engine::PanelBase& panel, std::string_view name) {
    engine::GameObject* g = Widget(panel, name);
    engine::Text* t = g ? g->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  // A tap on the named button of `panel`, then one frame.
  void Press(engine::PanelBase& panel, std::string_view name) {
    engine::GameObject* g = Widget(panel, name);
    ASSERT_NE(g, nullptr) << name;
    engine::Button* button = g->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(g->activeInHierarchy()) << name << " is hidden";
    button->Click();
    engine->TickFrames(1);
  }

  // A finger on the middle of the named widget of `panel` (see TapWidget).
  void Tap(engine::PanelBase& panel, std::string_view name) {
    engine::GameObject* g = Widget(panel, name);
    ASSERT_NE(g, nullptr) << name;
    TapWidget(g);
  }

  static std::string Localised(std::string_view key) {
    return game::LanguageManager::Instance().GetText(key);
  }
  static std::string Localised(std::string_view key, int value) {
    return game::TextUtils::FormatMulitText(key, value);
  }

  game::PanelGame* level = nullptr;
  int nextLevels = 0;
  int revives = 0;
  int skinEvents = 0;
};

}  // namespace screens_test
