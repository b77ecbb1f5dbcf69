/*
 * Drives the settings, rating and consent pop-ups, and the pause screen's switches, through their
 * buttons and checks what each press leaves behind. The helpers open a screen over a running
 * level, and the tests then press widgets by name and read the effect in one of four places: the
 * widgets shown, the saved values, the recorded native calls or the list of opened URLs. The last
 * two are logs that grow, so their checks compare whole lists, in order. The consent tests reopen
 * the page to tell saved state from state held by the page.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "end_screens_test.h"
#include "engine/audio/sound_player.h"
#include "engine/platform/device.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/data/android_utils.h"
#include "game/data/game_config.h"
#include "game/data/save_flags.h"
#include "game/level/level_screens.h"
#include "game/screens/btn_setting.h"
#include "game/screens/panel_gdpr.h"
#include "game/screens/panel_pause.h"
#include "game/screens/panel_pop_rate.h"
#include "game/screens/panel_pop_setting.h"

namespace screens_test {
namespace {

using game::PanelGDPR;
using game::PanelPopRate;
using game::PanelPopSetting;
using game::SaveFlags;
using game::SaveManager;

// The settings, rating and consent pop-ups over a running stage (where the pause screen with
// its own switches is at hand too). The native library stand-in is up, so its calls are seen.
class SettingsTest : public EndScreensTest {
 protected:
  // The call log is emptied last, so that nothing recorded while the level and the Android layer
  // start up can end up in a test's exact list of calls.
  void SetUp() override {
    EndScreensTest::SetUp();
    game::AndroidUtils::Instance().Init();
    Bridge().ClearCalls();
  }
  engine::NativeBridge& Bridge() { return engine->Get<engine::Device>().nativeBridge(); }
  const std::vector<std::string>& Opened() { return engine->Get<engine::Device>().openedUrls(); }

  PanelPopSetting& Settings() {
    auto* settings = Open<PanelPopSetting>();
    EXPECT_TRUE(settings && settings->isOpen());
    return *settings;
  }
  // Goes through LevelScreens, as a level does, and gives the request one frame before the panel
  // is fetched from the manager.
  game::PanelPause& Pause() {
    game::LevelScreens::Of().Open(game::LevelScreen::Pause);
    engine->TickFrames(1);
    return *engine::PanelManager::Of().Get<game::PanelPause>();
  }
  // With introduction set the page starts on its GdprDes part; otherwise it starts on the choices,
  // GdprLearn.
  PanelGDPR& Consent(bool introduction = false) {
    auto data = std::make_shared<game::PanelGDPRData>();
    data->showDes = introduction;
    return *Open<PanelGDPR>(data);
  }
  // One entry per star in list order, true where the star's ImgOn child is active, so that a
  // failed comparison prints the whole row.
  static std::vector<bool> LitStars(PanelPopRate& rate) {
    std::vector<bool> lit;
    for (engine::Button* star : rate.StarBtnList) {
      lit.push_back(star->gameObject().Find("ImgOn")->activeSelf());
    }
    return lit;
  }
  // Identifies the tick by its sprite name, for comparison with kTicked and kUnticked. A missing
  // image or sprite yields a placeholder name instead of a null dereference.
  static std::string Tick(PanelGDPR& page) {
    return page.ImgSelect && page.ImgSelect->sprite() ? page.ImgSelect->sprite()->name : "<none>";
  }
};

TEST_F(SettingsTest, SubmitOpensTheStoreOnlyForFiveStars) {
  struct Case {
    const char* what;
    std::vector<int> starsTapped;  // 1 to 5, in order
    std::vector<bool> lit;
    bool opensStore;
  };
  // A tap sets the count rather than adding to it: after 3 and then 5, all five stars are lit and
  // the store opens. With no tap the initial five stands, so submitting at once opens it too.
  const Case cases[] = {
      {"submitted at once", {}, {true, true, true, true, true}, true},
      {"third star", {3}, {true, true, true, false, false}, false},
      {"first star", {1}, {true, false, false, false, false}, false},
      {"third, then fifth", {3, 5}, {true, true, true, true, true}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, the RateUs call of the first case would still be in the log when the second
    // case expects it empty.
    Bridge().ClearCalls();
    auto* rate = Open<PanelPopRate>();
    ASSERT_EQ(rate->StarBtnList.size(), 5u);
    EXPECT_EQ(rate->_starCount, 5);  // every opening starts at five
    for (int star : c.starsTapped) Press(*rate, "Star" + std::to_string(star));
    EXPECT_EQ(LitStars(*rate), c.lit);
    Press(*rate, "BtnSubmit");
    EXPECT_FALSE(rate->isOpen());
    EXPECT_EQ(Bridge().calls(),
              c.opensStore ? std::vector<std::string>{"RateUs"} : std::vector<std::string>{});
  }
  // Later and the close button only close.
  Bridge().ClearCalls();
  for (const char* button : {"BtnCancel", "BtnClose"}) {
    auto* rate = Open<PanelPopRate>();
    Press(*rate, button);
    EXPECT_FALSE(rate->isOpen()) << button;
  }
  EXPECT_TRUE(Bridge().calls().empty());
}

TEST_F(SettingsTest, RatePopUpAsksForARating) {
  auto* rate = Open<PanelPopRate>();
  EXPECT_EQ(TextOf(*rate, "TextTitle"), Localised("common_rate"));
  EXPECT_EQ(TextOf(*rate, "TextContent"), Localised("common_rate_des"));
  EXPECT_EQ(TextOf(*rate, "TextSubmit"), Localised("common_submit"));
  EXPECT_EQ(TextOf(*rate, "TextCancel"), Localised("common_later"));
}

// The setting starts on, so the first press switches it off and must stay silent; the second
// switches it on again and must add exactly one call.
TEST_F(SettingsTest, VibrationBuzzesFiftyWhenSwitchedOnAndNotWhenOff) {
  PanelPopSetting& settings = Settings();
  ASSERT_TRUE(settings.BtnVibrate && settings.BtnVibrate->On());
  Press(settings, "BtnVibrate");
  EXPECT_FALSE(SaveManager::GetVibrate());
  EXPECT_TRUE(Bridge().calls().empty());
  Press(settings, "BtnVibrate");
  EXPECT_TRUE(SaveManager::GetVibrate());
  EXPECT_EQ(Bridge().calls(), std::vector<std::string>{"Vibrate(50)"});
}

// Music is switched off in the settings and sound on the pause screen, so each screen has to show
// a change made on the other. Vibration is left alone and must stay on throughout.
TEST_F(SettingsTest, TheSwitchesHereAndOnPauseAreOneSetting) {
  auto& sound = engine->Get<engine::SoundPlayer>();
  PanelPopSetting& settings = Settings();
  Press(settings, "BtnMusic");
  EXPECT_FALSE(SaveManager::GetMusic());
  EXPECT_FALSE(sound.musicOn());
  Press(settings, "BtnClose");

  game::PanelPause& pause = Pause();
  EXPECT_FALSE(pause.BtnMusic->On());
  EXPECT_TRUE(pause.BtnSound->On());
  Press(pause, "BtnSound");
  EXPECT_FALSE(sound.soundOn());
  Press(pause, "BtnClose");

  PanelPopSetting& again = Settings();
  EXPECT_FALSE(again.BtnMusic->On());
  EXPECT_FALSE(again.BtnSound->On());
  EXPECT_TRUE(again.BtnVibrate->On());

  // After a restart both screens show what was saved.
  Restart();
  // The level built in SetUp belonged to the engine before the restart, so a new one is built and
  // linked before Pause() needs it.
  level = game::BuildLevelScene(*engine, 1);
  ASSERT_NE(level, nullptr);
  game::LevelScreenLink::Connect();
  engine->TickFrames(3);
  game::PanelPause& pauseAfter = Pause();
  EXPECT_FALSE(pauseAfter.BtnMusic->On());
  EXPECT_FALSE(pauseAfter.BtnSound->On());
  EXPECT_TRUE(pauseAfter.BtnVibration->On());
  Press(pauseAfter, "BtnClose");
  PanelPopSetting& settingsAfter = Settings();
  EXPECT_FALSE(settingsAfter.BtnMusic->On());
  EXPECT_FALSE(settingsAfter.BtnSound->On());
}

TEST_F(SettingsTest, EntriesAreLabelledAndLeadToTheirPages) {
  PanelPopSetting& settings = Settings();
  EXPECT_EQ(TextOf(settings, "TextTitle"), Localised("setting_title"));
  EXPECT_EQ(TextOf(settings, "TextVersion"), "V " + engine->Get<engine::Device>().appVersion());
  ASSERT_TRUE(settings.BtnPrivacy && settings.BtnPrivacy->TextTitle);
  EXPECT_EQ(settings.BtnPrivacy->TextTitle->text(), Localised("setting_btn_privacy"));
  EXPECT_EQ(settings.BtnRate->TextTitle->text(), Localised("common_rate"));

  Press(settings, "BtnLikeUs");
  Press(settings, "BtnAboutUs");
  // Both presses are checked together: the list holds the two pages in the order pressed, and
  // leaving for them must not close the settings.
  EXPECT_EQ(Opened(), (std::vector<std::string>{"https://brickvolley.example/social",
                                                game::GameConfig::URL_Privacy}));
  EXPECT_TRUE(settings.isOpen());

  Press(settings, "BtnRate");
  EXPECT_TRUE(IsOpen<PanelPopRate>());
  Press(*engine::PanelManager::Of().Get<PanelPopRate>(), "BtnCancel");

  // The settings open the consent page itself, without the introduction.
  Press(settings, "BtnPrivacy");
  auto* page = engine::PanelManager::Of().Get<PanelGDPR>();
  // The manager can hand back a panel that has been closed, so a non-null pointer alone does not
  // show that the page opened.
  ASSERT_TRUE(page && page->isOpen());
  EXPECT_TRUE(Shown(*page, "GdprLearn"));
  EXPECT_FALSE(Shown(*page, "GdprDes"));
  // There is no introduction to go back to on this route, so the back button stays hidden.
  EXPECT_FALSE(Shown(*page, "BtnBack"));
}

TEST_F(SettingsTest, ConsentIsSavedOnlyBySave) {
  PanelGDPR& page = Consent();
  EXPECT_FALSE(page.Target);
  EXPECT_EQ(Tick(page), PanelGDPR::kUnticked);
  Press(page, "ButtonSelect");
  EXPECT_EQ(Tick(page), PanelGDPR::kTicked);
  Press(page, "Close");
  // The second argument is the opposite of the expected answer, so a result that merely echoed it
  // would fail the check.
  EXPECT_FALSE(SaveManager::GetBool(SaveFlags::kGdpr, true));

  // The next opening shows the saved state, not the tick left behind.
  PanelGDPR& again = Consent();
  EXPECT_EQ(Tick(again), PanelGDPR::kUnticked);
  Press(again, "ButtonSelect");
  Press(again, "AcceptLearn");
  EXPECT_FALSE(again.isOpen());
  EXPECT_TRUE(SaveManager::GetBool(SaveFlags::kGdpr, false));
  // A third opening, with no press on it, shows that the tick now comes from the saved flag.
  EXPECT_EQ(Tick(Consent()), PanelGDPR::kTicked);
}

// Looking at the choices and going back must not count as an answer. BtnAccept then saves both the
// consent and the fact that it was given, although the tick box was never pressed.
TEST_F(SettingsTest, IntroductionAcceptsOrLeadsToTheChoicesAndBack) {
  PanelGDPR& page = Consent(true);
  EXPECT_TRUE(Shown(page, "GdprDes"));
  EXPECT_FALSE(Shown(page, "GdprLearn"));
  Press(page, "BtnLearnMore");
  EXPECT_TRUE(Shown(page, "GdprLearn"));
  EXPECT_TRUE(Shown(page, "BtnBack"));
  Press(page, "BtnBack");
  EXPECT_TRUE(Shown(page, "GdprDes"));
  EXPECT_FALSE(SaveManager::GetBool(SaveFlags::kGdprAnswered, false));
  Press(page, "BtnAccept");
  EXPECT_FALSE(page.isOpen());
  EXPECT_TRUE(SaveManager::GetBool(SaveFlags::kGdpr, false));
  EXPECT_TRUE(SaveManager::GetBool(SaveFlags::kGdprAnswered, false));
}

TEST_F(SettingsTest, ConsentPageLinksOpenTheirAddresses) {
  PanelGDPR& page = Consent();
  ASSERT_EQ(page.PrivacyPolicys.size(), 19u);
  EXPECT_EQ(page.PrivacyPolicys.front(), "https://brickvolley.example/partners/01");
  ASSERT_TRUE(page.ContentLink && page.TextContentLink);
  EXPECT_EQ(page.ContentLink->links(), page.PrivacyPolicys);
  // The first address has 39 characters, so 40 take in the line break after it and show that each
  // link starts its own line at least here.
  EXPECT_EQ(page.ContentLink->PlainText().substr(0, 40),
            "https://brickvolley.example/partners/01\n");
  EXPECT_EQ(page.TextContentLink->text(), "<a href=" + std::string(game::GameConfig::URL_Privacy) +
                                              ">" + Localised("gdpr_privacy_link") + "</a>");

  // A partner's link tapped, then the privacy-policy line anywhere on it.
  engine->TickSeconds(engine::PanelBase::kShowSeconds + 0.05);
  engine::Text& list = *page.ContentLink;
  engine::Vec2 fifth{};
  // Link indices count from 0, so 4 is the fifth partner. If its text is laid out in several
  // pieces the last one is used, as a tap on any of them should do. The piece's rectangle is in
  // the list's local space and is turned into a world point here, then into a screen point for the
  // touch.
  for (const engine::Text::Piece& piece : list.Layout()) {
    if (piece.link == 4) fifth = list.transform().TransformPoint(piece.rect.center());
  }
  const engine::Vec2 at = engine->Get<engine::Camera>().WorldToScreen(fifth);
  // The touch is made by hand because a tap on the widget's middle would land on another of the 19
  // links. The frame between down and up lets the press be seen before the release.
  engine->Get<engine::Input>().InjectTouchDown(at);
  engine->Tick();
  engine->Get<engine::Input>().InjectTouchUp(at);
  engine->TickFrames(2);
  Tap(page, "TextContentLink");
  EXPECT_EQ(Opened(),
            (std::vector<std::string>{page.PrivacyPolicys[4], game::GameConfig::URL_Privacy}));
}

}  // namespace
}  // namespace screens_test
