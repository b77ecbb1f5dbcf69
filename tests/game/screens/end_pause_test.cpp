/*
 * Runs the revive offer and the pause screen over the real level screen and checks what each
 * choice leaves behind. Most tests write a record with SetRecord, open a screen through
 * LevelScreens, press widgets by name, then read the save data, the open panels and the event
 * counters of the base fixture. Time moves only when a test ticks the engine, so countdowns and
 * delays are checked at exact moments. The record has to be set before a screen opens, because
 * stage, diamonds and streak decide what that screen shows and where its buttons lead.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "end_screens_test.h"
#include "engine/audio/sound_player.h"
#include "engine/core/rect_transform.h"
#include "engine/platform/device.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/level/game_controller.h"
#include "game/level/level_screens.h"
#include "game/screens/btn_coin.h"
#include "game/screens/btn_setting.h"
#include "game/screens/data_manager.h"
#include "game/screens/panel_booster.h"
#include "game/screens/panel_game_over.h"
#include "game/screens/panel_home.h"
#include "game/screens/panel_pause.h"
#include "game/screens/panel_pop_affirm.h"
#include "game/screens/panel_pop_guide.h"
#include "game/screens/panel_rebirth.h"

namespace screens_test {
namespace {

using game::PanelGameOver;
using game::PanelPause;
using game::PanelPopAffirm;
using game::PanelReBirth;
using game::SaveManager;

// Opens both screens the way the level does, through LevelScreens, so the connections made by the
// base fixture are exercised along with the panels.
class RevivePauseTest : public EndScreensTest {
 protected:
  // The revive offer as the level screen opens it after a first loss.
  PanelReBirth& OfferRevive() {
    game::LevelScreens::Of().Open(game::LevelScreen::ReBirth);
    engine->TickFrames(1);
    auto* offer = engine::PanelManager::Of().Get<PanelReBirth>();
    EXPECT_TRUE(offer && offer->isOpen());
    return *offer;
  }
  // Counterpart of OfferRevive for the pause screen. The single frame lets the panel come up but
  // uses almost none of the delays that tests measure afterwards.
  PanelPause& Pause() {
    game::LevelScreens::Of().Open(game::LevelScreen::Pause);
    engine->TickFrames(1);
    auto* pause = engine::PanelManager::Of().Get<PanelPause>();
    EXPECT_TRUE(pause && pause->isOpen());
    return *pause;
  }
  // Looks the panel up by name and treats one that was not found as closed, so the check also
  // works before the home screen has ever been opened.
  bool HomeOpen() const {
    engine::PanelBase* home = engine::PanelManager::Of().Find(game::PanelHome::kPanelName);
    return home && home->isOpen();
  }
  // A missing icon or sprite gives a readable placeholder, so a comparison fails with a message
  // and does not dereference null.
  static std::string IconOf(game::BtnSetting& toggle) {
    return toggle.ImgIcon && toggle.ImgIcon->sprite() ? toggle.ImgIcon->sprite()->name : "<none>";
  }
};

TEST_F(RevivePauseTest, ARevivePaysTwoHundredDiamondsOrDoesNothing) {
  struct Case {
    int coins;
    bool revives;
    int left;
  };
  // The two cases sit on either side of the price: 199 is one diamond short and stays 199, while
  // 200 pays exactly and leaves 0.
  for (const Case& c : {Case{199, false, 199}, Case{200, true, 0}}) {
    SCOPED_TRACE(c.coins);
    SetRecord(7, c.coins);
    // The counter belongs to the fixture and keeps growing within a test, so each case starts it
    // from zero.
    revives = 0;
    PanelReBirth& offer = OfferRevive();
    EXPECT_EQ(TextOf(offer, "TextReBirthNum"), "200");
    // Before the tap, the offer says whether the diamonds pay for it.
    const engine::Sprite* look =
        offer.gameObject().Find("BtnCoinReBitrh")->GetComponent<engine::Image>()->sprite();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->name, c.revives ? "button_primary" : "button_grey");
    engine::GameObject* why = offer.gameObject().Find("TextNoDiamond");
    ASSERT_NE(why, nullptr);
    EXPECT_EQ(why->activeSelf(), !c.revives);
    if (!c.revives) {
      EXPECT_EQ(TextOf(offer, "TextNoDiamond"), Localised("common_no_diamond"));
    }
    // The button stays pressable even when grey. With 199 diamonds the tap must neither charge,
    // nor send a revive, nor close the offer.
    Press(offer, "BtnCoinReBitrh");
    EXPECT_EQ(SaveManager::GetCoins(), c.left);
    EXPECT_EQ(revives, c.revives ? 1 : 0);
    EXPECT_EQ(offer.isOpen(), !c.revives);
    if (!c.revives) {
      // Refused, the countdown goes on.
      engine->TickSeconds(1.0);
      // The countdown starts at 8, so one second later it reads 7. A refused tap neither stops nor
      // restarts it.
      EXPECT_EQ(TextOf(offer, "TextTimer"), "7");
      engine::PanelManager::Of().Close(offer);
    }
  }
}

TEST_F(RevivePauseTest, TheCountdownShowsEightToOneThenDeclines) {
  // Stage 4 has no streak at stake even with a streak level of 2, so the expired offer leads
  // straight to the result with no streak screen between.
  SetRecord(4, 0, 0, 2);
  PanelReBirth& offer = OfferRevive();
  engine::GameObject* boom = Widget(offer, "efx_game_defeatboom");
  ASSERT_NE(boom, nullptr);
  // Each pass reads the number first and then lets its second run out. The eighth tick ends the 1,
  // so the defeat effect must stay hidden during all eight reads.
  for (int n = 8; n >= 1; --n) {
    EXPECT_EQ(TextOf(offer, "TextTimer"), std::to_string(n));
    EXPECT_EQ(offer.Timer, n);
    EXPECT_FALSE(boom->activeSelf());
    engine->TickSeconds(1.0);
  }
  // At eight seconds the effect appears while the offer is still open. The decline comes with the
  // ninth second, which leaves time for the effect to be seen.
  EXPECT_TRUE(boom->activeSelf());
  EXPECT_TRUE(offer.isOpen());
  engine->TickSeconds(1.0);
  EXPECT_FALSE(offer.isOpen());
  EXPECT_TRUE(IsOpen<PanelGameOver>());

  // Opened again at the next loss, it counts from eight again.
  engine::PanelManager::Of().Close<PanelGameOver>();
  PanelReBirth& again = OfferRevive();
  EXPECT_EQ(TextOf(again, "TextTimer"), "8");
  // The same widget pointer is checked after reopening, so the panel object is kept between offers
  // and has to hide the effect of its previous run.
  EXPECT_FALSE(boom->activeSelf());
  // Four whole seconds have passed after 4.5 s, so 8 has dropped to 4. The half second keeps the
  // check away from the moment the number changes.
  engine->TickSeconds(4.5);
  EXPECT_EQ(TextOf(again, "TextTimer"), "4");
}

// Stage 4 has no streak at stake whatever its level; stage 5 with level 2 has.
TEST_F(RevivePauseTest, DecliningGoesThroughTheStreakLossOnlyWhenAStreakIsAtStake) {
  struct Case {
    int stage;
    bool streakScreen;
  };
  for (const Case& c : {Case{4, false}, Case{5, true}}) {
    SCOPED_TRACE(c.stage);
    SetRecord(c.stage, 0, 0, 2);
    // The score is put on the controller before the offer opens. It has to travel through the
    // decline, and in the second case through the streak screen too, to reach the result.
    level->controller->Score = 260;
    PanelReBirth& offer = OfferRevive();
    Press(offer, "BtnClose");
    EXPECT_FALSE(offer.isOpen());
    EXPECT_EQ(IsOpen<game::PanelBooster>(), c.streakScreen);
    EXPECT_EQ(IsOpen<PanelGameOver>(), !c.streakScreen);
    // With a streak at stake the result waits behind the streak screen. Closing that screen and
    // ticking a frame is what brings the result up, so both cases meet again at the next
    // assertion.
    if (c.streakScreen) {
      auto* booster = engine::PanelManager::Of().Get<game::PanelBooster>();
      const auto& data = booster->DataAs<game::PanelBoosterData>();
      EXPECT_EQ(data.boosterType, game::BoosterType::Lose);
      engine::PanelManager::Of().Close(*booster);
      engine->TickFrames(1);
    }
    ASSERT_TRUE(IsOpen<PanelGameOver>());
    auto* result = engine::PanelManager::Of().Get<PanelGameOver>();
    const auto& data = result->DataAs<game::PanelGameOverData>();
    EXPECT_FALSE(data.GameWin);
    EXPECT_EQ(data.StarCount, 0);
    EXPECT_EQ(data.Score, 260) << "the lost run's score reaches the result";
    // A lost run counts for the stage's best score as well. Each case uses a different stage, so
    // the value read was saved by that case.
    EXPECT_EQ(SaveManager::GetBestScore(c.stage), 260);
    EXPECT_EQ(result->level, c.stage);
    EXPECT_EQ(revives, 0);
    engine::PanelManager::Of().Close(*result);
  }
}

// The level screen's own defeat, through the screens it is connected to.
TEST_F(RevivePauseTest, TheFirstDefeatOffersARevivePlayGoesOnAndTheSecondEndsTheStage) {
  SetRecord(1, 250);
  game::GameController* controller = level->controller;
  ASSERT_NE(controller, nullptr);
  level->GameDead();
  // Two ticks bracket the delay between the defeat and the offer: still closed at 0.4 s, open by
  // 0.6 s.
  engine->TickSeconds(0.4);
  EXPECT_FALSE(engine::PanelManager::Of().IsOpen<PanelReBirth>());
  engine->TickSeconds(0.2);
  ASSERT_TRUE(engine::PanelManager::Of().IsOpen<PanelReBirth>());
  Press(*engine::PanelManager::Of().Get<PanelReBirth>(), "BtnCoinReBitrh");
  // The revive costs 200 of the 250 diamonds, which leaves 50. The level is then the top panel
  // again and play can go on.
  EXPECT_EQ(SaveManager::GetCoins(), 50);
  EXPECT_EQ(controller->ReBirthTimes, 1);
  EXPECT_EQ(engine::PanelManager::Of().Top(), level);

  // ReBirthTimes is now 1, so the same call skips the offer and goes to the result. The streak is
  // 0, so no streak screen comes between.
  level->GameDead();
  engine->TickSeconds(0.6);
  EXPECT_FALSE(engine::PanelManager::Of().IsOpen<PanelReBirth>());
  ASSERT_TRUE(IsOpen<PanelGameOver>());
  auto* result = engine::PanelManager::Of().Get<PanelGameOver>();
  EXPECT_FALSE(result->DataAs<game::PanelGameOverData>().GameWin);
  EXPECT_EQ(result->level, 1);
}

// The real level screen under the pause screen, not a stand-in: the stage still counts as
// running, so quitting there loses the streak.
TEST_F(RevivePauseTest, QuittingWhilePausedMidStageLosesTheStreak) {
  engine->scene().CreateObject("Managers").AddComponent<game::DataManager>();
  // A streak of 2 makes the loss visible, since the saved level has to change to reach the 0
  // expected after the quit.
  SetRecord(7, 0, 0, 2);
  Pause();
  engine->Get<engine::Device>().NotifyQuit();
  EXPECT_EQ(SaveManager::GetBooseterLevel(), 0);
}

// The level screen mutes its counter while another panel opens over it: a change then does not
// count up or burst on it, and it shows the new total once the level is on top again.
TEST_F(RevivePauseTest, ADiamondChangeAsAPanelOpensDoesNotAnimateTheLevelsCounter) {
  SetRecord(7, 500);
  ASSERT_TRUE(IsOpen<game::PanelGame>());
  engine::GameObject* counter = FindObject("BtnCoin");  // the only counter before the pause opens
  ASSERT_NE(counter, nullptr);
  game::LevelScreens::Of().refreshCoins(*counter);  // as when the level comes on top
  auto* coin = counter->GetComponentInChildren<game::BtnCoin>(true);
  ASSERT_NE(coin, nullptr) << "the level's counter is a diamond counter";
  // Reads the label afresh on each call, so the same check serves before, during and after the
  // pause.
  auto shown = [&] {
    return coin->gameObject().Find("TxtCoin")->GetComponent<engine::Text>()->text();
  };
  ASSERT_EQ(shown(), "500");

  PanelPause& pause = Pause();
  SaveManager::AddCoin(40);  // within 0.3 s of the pause screen opening
  // Waits well past the 0.3 s of muting, so an animation that was only postponed would show up in
  // the checks that follow.
  engine->TickSeconds(1.2);
  EXPECT_EQ(shown(), "500");
  EXPECT_EQ(coin->diamondsSent(), 0);
  EXPECT_TRUE(coin->isListening()) << "listening again 0.3 s after the panel opened";

  Press(pause, "BtnPlay");
  engine->TickSeconds(0.5);
  ASSERT_FALSE(pause.isOpen());
  // The 40 diamonds were saved all along. The label catches up from 500 to 540 once the pause
  // screen has closed and the level is on top.
  EXPECT_EQ(shown(), "540");
}

TEST_F(RevivePauseTest, HomeWithoutAStreakAtStakeLeavesAtOnce) {
  // Stage 7 could have a streak at stake, but the streak level is 0, so there is nothing to warn
  // about. One frame after the press, the pause and level screens are gone and home is open.
  SetRecord(7, 0, 0, 0);
  PanelPause& pause = Pause();
  EXPECT_EQ(TextOf(pause, "TxtStage"), Localised("common_stage", 7));
  Press(pause, "BtnHome");
  EXPECT_FALSE(IsOpen<PanelPopAffirm>());
  EXPECT_FALSE(pause.isOpen());
  EXPECT_FALSE(IsOpen<game::PanelGame>());
  EXPECT_TRUE(HomeOpen());
}

TEST_F(RevivePauseTest, HomeWithAStreakAsksAndNoKeepsEverything) {
  SetRecord(7, 0, 0, 2);
  PanelPause& pause = Pause();
  Press(pause, "BtnHome");
  ASSERT_TRUE(IsOpen<PanelPopAffirm>());
  auto* affirm = engine::PanelManager::Of().Get<PanelPopAffirm>();
  // The gauge starts at level 2 (a frame has passed) and drains to empty within a second.
  EXPECT_TRUE(Shown(*affirm, "BoosterWheel"));
  // The tolerance of one degree allows for the frame Press has already ticked, during which the
  // needle has started to move.
  EXPECT_NEAR(affirm->ObjArrow->transform().localRotation(), -54, 1);
  EXPECT_NEAR(affirm->ImgWheelGray->fillAmount(), 0.4f, 0.01f);
  // Together with the frame already ticked this stops just about the end of the one-second drain,
  // hence the wider tolerance around zero.
  engine->TickSeconds(0.97);
  EXPECT_NEAR(affirm->ObjArrow->transform().localRotation(), 0, 2);
  EXPECT_NEAR(affirm->ImgWheelGray->fillAmount(), 0, 0.02f);
  EXPECT_EQ(TextOf(*affirm, "TextTitle"), Localised("win_streak_alert_title"));

  // No closes only the question. The pause screen, the level below it and the streak of 2 must all
  // survive.
  Press(*affirm, "BtnNo");
  engine->TickSeconds(0.5);
  EXPECT_FALSE(affirm->isOpen());
  EXPECT_TRUE(pause.isOpen());
  EXPECT_TRUE(IsOpen<game::PanelGame>());
  EXPECT_EQ(SaveManager::GetBooseterLevel(), 2);
  EXPECT_FALSE(HomeOpen());

  // Asked again, Yes goes home a tenth of a second later and ends the streak.
  Press(pause, "BtnHome");
  Press(*affirm, "BtnYes");
  // Press ticks a single frame, which is shorter than the delay before leaving, so the pause
  // screen is still open here and closed 0.15 s later.
  EXPECT_TRUE(pause.isOpen());
  engine->TickSeconds(0.15);
  EXPECT_FALSE(pause.isOpen());
  EXPECT_FALSE(IsOpen<game::PanelGame>());
  EXPECT_TRUE(HomeOpen());
  EXPECT_EQ(SaveManager::GetBooseterLevel(), 0);
}

TEST_F(RevivePauseTest, RestartEndsTheStreakAfterYesOrAtOnceWhenNothingIsAtStake) {
  struct Case {
    int stage;
    bool asks;
  };
  // Both records hold a streak level of 2. Only the stage differs: stage 4 restarts without a
  // question, stage 7 asks first.
  for (const Case& c : {Case{4, false}, Case{7, true}}) {
    SCOPED_TRACE(c.stage);
    SetRecord(c.stage, 0, 0, 2);
    nextLevels = 0;
    PanelPause& pause = Pause();
    Press(pause, "BtnRestart");
    EXPECT_EQ(IsOpen<PanelPopAffirm>(), c.asks);
    if (c.asks) {
      // While the question is open no restart may have been sent. Yes then sends it within the
      // frame of the press, unlike the way home, which takes a moment longer.
      EXPECT_EQ(nextLevels, 0);
      Press(*engine::PanelManager::Of().Get<PanelPopAffirm>(), "BtnYes");
    }
    EXPECT_EQ(nextLevels, 1);
    // The streak is cleared in both cases, including stage 4 where no question was asked. The
    // stage number stays, so the same stage is played again.
    EXPECT_EQ(SaveManager::GetBooseterLevel(), 0);
    EXPECT_FALSE(pause.isOpen());
    EXPECT_TRUE(IsOpen<game::PanelGame>());
    EXPECT_EQ(SaveManager::GetLevel(), c.stage);
  }
}

TEST_F(RevivePauseTest, TheSwitchesAreTheSavedOnesAndReachTheSoundPlayer) {
  SetRecord(7);
  PanelPause& pause = Pause();
  auto& sound = engine->Get<engine::SoundPlayer>();
  // The toggles are dereferenced from here on, so a missing one has to end the test.
  ASSERT_TRUE(pause.BtnMusic && pause.BtnSound && pause.BtnVibration);
  EXPECT_TRUE(pause.BtnMusic->On());
  EXPECT_EQ(IconOf(*pause.BtnMusic), "pop_ic_music_1");

  Press(pause, "BtnMusic");
  Press(pause, "BtnSound");
  Press(pause, "BtnVibration");
  EXPECT_FALSE(SaveManager::GetMusic());
  EXPECT_FALSE(SaveManager::GetSound());
  EXPECT_FALSE(SaveManager::GetVibrate());
  // Music and sound must reach the player as well as the save data. Vibration is checked in the
  // save data and by its icon.
  EXPECT_FALSE(sound.musicOn());
  EXPECT_FALSE(sound.soundOn());
  EXPECT_EQ(IconOf(*pause.BtnMusic), "pop_ic_music_2");
  EXPECT_EQ(IconOf(*pause.BtnSound), "pop_ic_voice_2");
  EXPECT_EQ(IconOf(*pause.BtnVibration), "pop_ic_vibration_2");

  // Another screen (the settings) turns sound back on: the pause screen shows it next time.
  Press(pause, "BtnPlay");
  EXPECT_FALSE(pause.isOpen());
  // Writes the saved value behind the pause screen's back, so the reopened screen can only be
  // right if it reads the save data again.
  SaveManager::SetSound(true);
  PanelPause& again = Pause();
  EXPECT_TRUE(again.BtnSound->On());
  EXPECT_EQ(IconOf(*again.BtnSound), "pop_ic_voice_1");
  EXPECT_FALSE(again.BtnMusic->On());
  // Pressing once more must turn sound off. A toggle that had kept its old off state would switch
  // it on here.
  Press(again, "BtnSound");
  EXPECT_FALSE(SaveManager::GetSound());
}

// Nothing of the layouts lies over the buttons: real taps reach them.
TEST_F(RevivePauseTest, TheSwitchesReviveAndCloseTakeTaps) {
  SetRecord(7, 300);
  PanelPause& pause = Pause();
  // Tap puts a finger on the widget's position, while Press calls the button's click directly and
  // would not notice something covering it.
  for (const char* toggle : {"BtnMusic", "BtnSound", "BtnVibration"}) Tap(pause, toggle);
  EXPECT_FALSE(SaveManager::GetMusic());
  EXPECT_FALSE(SaveManager::GetSound());
  EXPECT_FALSE(SaveManager::GetVibrate());
  Tap(pause, "BtnClose");
  EXPECT_FALSE(pause.isOpen());
  PanelReBirth& offer = OfferRevive();
  Tap(offer, "BtnCoinReBitrh");
  EXPECT_EQ(revives, 1);
  // 300 diamonds less the price of 200 leave 100, so the tap bought exactly one revive.
  EXPECT_EQ(SaveManager::GetCoins(), 100);
}

TEST_F(RevivePauseTest, TheHelpListsTheFourProps) {
  SetRecord(7);
  PanelPause& pause = Pause();
  Press(pause, "BtnInfo");
  auto* guide = engine::PanelManager::Of().Get<game::PanelPopGuide>();
  ASSERT_TRUE(guide && guide->isOpen());
  EXPECT_EQ(TextOf(*guide, "TextTitle"), Localised("common_help"));
  // The size is asserted before the loop, as the loop indexes four entries. The keys are compared
  // in order, so the order of the props on screen is fixed too.
  ASSERT_EQ(guide->CellGuideList.size(), 4u);
  const char* keys[] = {"help_golden_aim", "help_add_ball", "help_remove", "help_rocket"};
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(guide->CellGuideList[i]->text(), Localised(keys[i])) << i;
  Press(*guide, "BtnClose");
  EXPECT_FALSE(guide->isOpen());
  EXPECT_TRUE(pause.isOpen());
}

}  // namespace
}  // namespace screens_test
