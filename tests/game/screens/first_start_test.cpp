/*
 * Starts the game from its start scene and checks when the consent page opens, what its buttons
 * save, and how panels stack and unstack on the way through settings, rating and preview. Every
 * tap goes to the panel on top of the PanelManager stack, so each test follows the order in which
 * screens cover one another. Restart between two starts separates what was saved from what was
 * only on screen. Remote settings have to be in place before StartGame, since the consent page is
 * looked for as soon as home is up.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/device.h"
#include "engine/ui/panel_manager.h"
#include "game/data/android_utils.h"
#include "game/data/remote_config_manager.h"
#include "game/data/save_flags.h"
#include "game/data/save_manager.h"
#include "game/screens/btn_setting.h"
#include "game/screens/game_start.h"
#include "game/screens/panel_gdpr.h"
#include "game/screens/panel_home.h"
#include "game/screens/panel_pop_rate.h"
#include "game/screens/panel_pop_setting.h"
#include "game/screens/panel_preview.h"
#include "screens_test.h"

namespace screens_test {
namespace {

using namespace std::chrono_literals;
using engine::PanelManager;
using game::PanelGDPR;
using game::PanelHome;
using game::PanelPopRate;
using game::PanelPopSetting;
using game::SaveFlags;
using game::SaveManager;

// The game from its start scene, driven by touches on the widgets the screens show.
class FirstStartTest : public ScreensTest {
 protected:
  // The loading screen, then the home screen (and whatever opens over it at once).
  void StartGame() {
    game::BuildStartScene(*engine, {});
    // The limit of 400 ticks turns a loading screen that never ends into a failed assertion
    // instead of a hang.
    for (int i = 0; i < 400 && !PanelManager::Of().IsOpen<PanelHome>(); ++i) engine->Tick();
    ASSERT_TRUE(PanelManager::Of().IsOpen<PanelHome>());
    engine->TickFrames(2);
  }
  // The remote settings from a document, fetched before the game starts.
  void RemoteSettings(const std::string& json) {
    auto path = dataDir / "settings.json";
    // The temporary stream closes at the end of this statement, so the whole document is on disk
    // before InitSDK is called.
    std::ofstream(path) << json;
    auto& rc = game::RemoteConfigManager::Instance();
    rc.SetSource(path.string());
    rc.InitSDK();
    ASSERT_TRUE(rc.service()->WaitIdle(15s));
    engine->Tick();
  }
  engine::PanelBase* Top() { return PanelManager::Of().Top(); }
  bool ConsentOpen() { return PanelManager::Of().IsOpen<PanelGDPR>(); }
  // A tap on the named widget of the top panel.
  void TapTop(std::string_view name) {
    ASSERT_NE(Top(), nullptr);
    engine::GameObject* g = Top()->gameObject().Find(name);
    // A fatal assertion here leaves only this helper, not the test that called it; the message
    // names the widget and panel because later failures may just follow from this one.
    ASSERT_TRUE(g && g->activeInHierarchy()) << name << " on " << Top()->panelName();
    TapWidget(g);
  }
  void ExpectTop(std::string_view panelName) {
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->panelName(), panelName);
  }
};

TEST_F(FirstStartTest, ConsentOpensOnceAtTheFirstStartUntilAnswered) {
  struct Case {
    const char* what;
    std::vector<const char*> taps;  // on the page, in order
    bool consent;
  };
  const Case cases[] = {
      {"accepted", {"BtnAccept"}, true},
      {"saved unticked", {"BtnLearnMore", "AcceptLearn"}, false},
      {"ticked and saved", {"BtnLearnMore", "ButtonSelect", "AcceptLearn"}, true},
      {"closed", {"BtnLearnMore", "ButtonSelect", "Close"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case left its answer in the save directory, so it is emptied before Restart to
    // make this a first start again.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Restart();
    StartGame();
    ASSERT_TRUE(ConsentOpen());
    ExpectTop(PanelGDPR::kPanelName);
    EXPECT_TRUE(Top()->gameObject().Find("GdprDes")->activeInHierarchy());
    for (const char* tap : c.taps) TapTop(tap);
    EXPECT_FALSE(ConsentOpen());
    // False is also the default, so this cannot tell a saved refusal from no answer at all; the
    // second start below does, by not asking again.
    EXPECT_EQ(SaveManager::GetBool(SaveFlags::kGdpr, false), c.consent);

    // The directory is kept this time, so the answer has to come from the save.
    Restart();
    StartGame();
    EXPECT_FALSE(ConsentOpen());
  }
}

TEST_F(FirstStartTest, AStartThatEndsBeforeAnAnswerAsksAgain) {
  StartGame();
  ASSERT_TRUE(ConsentOpen());
  Restart();
  StartGame();
  EXPECT_TRUE(ConsentOpen());
}

TEST_F(FirstStartTest, NoConsentPageWhenTheRemoteSettingIsOff) {
  RemoteSettings(R"({"boolean_gdpr_show": false})");
  StartGame();
  EXPECT_FALSE(ConsentOpen());
  ExpectTop(PanelHome::kPanelName);
}

TEST_F(FirstStartTest, HomeToSettingsAndBackThroughTouches) {
  game::AndroidUtils::Instance().Init();
  auto& device = engine->Get<engine::Device>();
  StartGame();
  // The consent page covers home and has to be answered first. Saving it unticked leaves the flag
  // false, so the true expected further down can only come from the visit through settings.
  TapTop("BtnLearnMore");
  TapTop("AcceptLearn");
  ExpectTop(PanelHome::kPanelName);

  TapTop("BtnSetting");
  ExpectTop(PanelPopSetting::kPanelName);
  for (const char* toggle : {"BtnMusic", "BtnSound", "BtnVibrate"}) TapTop(toggle);
  EXPECT_FALSE(SaveManager::GetMusic());
  EXPECT_FALSE(SaveManager::GetSound());
  EXPECT_FALSE(SaveManager::GetVibrate());

  // Earlier calls are dropped because the whole list is compared below: opening the rating panel
  // and submitting must add exactly one call.
  device.nativeBridge().ClearCalls();
  TapTop("BtnRate");
  ExpectTop(PanelPopRate::kPanelName);
  TapTop("BtnSubmit");
  EXPECT_EQ(device.nativeBridge().calls(), std::vector<std::string>{"RateUs"});
  ExpectTop(PanelPopSetting::kPanelName);

  TapTop("BtnPrivacy");
  ExpectTop(PanelGDPR::kPanelName);
  // Opened from settings, the page shows its tick box at once, with no BtnLearnMore tap before it
  // as at the first start.
  TapTop("ButtonSelect");
  TapTop("AcceptLearn");
  EXPECT_TRUE(SaveManager::GetBool(SaveFlags::kGdpr, false));
  ExpectTop(PanelPopSetting::kPanelName);
  TapTop("BtnClose");
  ExpectTop(PanelHome::kPanelName);

  // Play leads to the preview and its close back home.
  TapTop("BtnPlay");
  ExpectTop(game::PanelPreview::kPanelName);
  TapTop("BtnClose");
  ExpectTop(PanelHome::kPanelName);
}

}  // namespace
}  // namespace screens_test
