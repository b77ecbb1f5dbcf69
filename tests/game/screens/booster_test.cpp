/*
 * Drives the booster gauge, its help pages and the wheel's fill on a clock that the tests tick by
 * hand. A gauge test sets the streak in the saved data, opens the panel for a win, a loss or a
 * start, and steps to moments counted from that opening to read the needle, the fill, the saved
 * streak and the number of closes. The other tests cover the booster's effect on a level, the time
 * left on the help page and the angles the wheel draws.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/events/event_bus.h"
#include "engine/render/draw_list.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/text.h"
#include "game/data/data_events.h"
#include "game/data/game_config.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/data/timer_manager.h"
#include "game/level/game_controller.h"
#include "game/level/level_screens.h"
#include "game/level/panel_game.h"
#include "game/review/level_scene.h"
#include "game/screens/booster_wheel_fill.h"
#include "game/screens/level_screen_link.h"
#include "game/screens/panel_booster.h"
#include "game/screens/panel_booster_detail.h"
#include "game/screens/panel_booster_faq.h"
#include "screens_test.h"

namespace screens_test {
namespace {

using engine::PanelManager;
using game::BoosterType;
using game::PanelBooster;
using game::SaveManager;

// From the open: the show animation, the slide-in and its hold; the type's step starts then.
constexpr double kStepStarts = 0.25 + 1.0 + 0.3;
// Added to a deadline so that the frame that crosses it has certainly run before the check.
constexpr double kFrame = 1.0 / 60.0;

class BoosterTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    StartManagers();
    SaveManager::Status().gameData.level = 6;
    // Every animation of the gauge runs on real time: a stopped game must not hold it up.
    engine->time().SetTimeScale(0);
  }

  // Adds to the current streak, so it must be 0 on entry: asking for 2 at streak 2 would give 4
  // and fail the check.
  void RaiseStreakTo(int level) {
    for (int i = 0; i < level; ++i) SaveManager::AddBoosterLevel();
    ASSERT_EQ(SaveManager::GetBooseterLevel(), level);
  }

  // The panel gets the streak as it is now, so raise it before opening. Resetting elapsed_ makes
  // RunTo count from this opening.
  PanelBooster& Open(BoosterType type) {
    auto data = std::make_shared<game::PanelBoosterData>();
    data->boosterType = type;
    data->boosterlevel = SaveManager::GetBooseterLevel();
    elapsed_ = 0;
    return *PanelManager::Of().Open<PanelBooster>(data, engine::PanelLevel::Common,
                                                  [this] { ++closes_; });
  }

  // Runs the clock to `seconds` after the last open.
  void RunTo(double seconds) {
    // Ticks only the part not yet run: RunTo(1.0) and then RunTo(1.55) adds 0.55 s. Times must
    // therefore rise between two opens.
    engine->TickSeconds(seconds - elapsed_);
    elapsed_ = seconds;
  }

  float Needle(PanelBooster& p) { return p.arrow->transform().localRotation(); }
  float FillOf(PanelBooster& p) { return p.WheelGray->fillAmount(); }
  game::TimerManager& Timers() { return engine->Get<game::TimerManager>(); }
  // The end time shows whether a timer was restarted, as a restart would move it. Without a
  // booster timer the result is -1.
  float BoosterTimerEnd() {
    for (const auto& t : Timers().timerList()) {
      if (t.timerKey == "BOOSTER") return t.attackTime;
    }
    return -1;
  }

  // Counts the close callbacks, so a panel that closes twice shows up as 2. It is not reset by
  // Open; a test that opens several panels resets it itself.
  int closes_ = 0;
  double elapsed_ = 0;
};

TEST_F(BoosterTest, AWinMovesTheNeedleToTheNextSegmentAndRaisesTheStreak) {
  struct Case {
    int level;
    // Level n rests in the middle of its 36-degree segment, at -(2n - 1) * 18, and fills n fifths:
    // level 2 gives -54 and 0.4, level 3 gives -90 and 0.6. Level 0 rests at 0.
    float needleFrom, fillFrom, needleTo, fillTo;
  };
  // Level 0 is the first win of stage 5; level 2 wins with the streak's timer running.
  for (Case c : {Case{0, 0, 0, -18, 0.2f}, Case{2, -54, 0.4f, -90, 0.6f}}) {
    SCOPED_TRACE("streak " + std::to_string(c.level));
    // The case before leaves its raised streak behind, and RaiseStreakTo counts up from zero.
    SaveManager::ClearBooseterLevel();
    RaiseStreakTo(c.level);
    engine->TickSeconds(5);  // the running timer moves on, so a restart would show
    const float timerEnd = BoosterTimerEnd();
    closes_ = 0;
    PanelBooster& p = Open(BoosterType::Win);
    RunTo(1.0);
    EXPECT_FLOAT_EQ(Needle(p), c.needleFrom);
    EXPECT_FLOAT_EQ(FillOf(p), c.fillFrom);
    EXPECT_EQ(SaveManager::GetBooseterLevel(), c.level) << "unchanged during the slide-in";
    EXPECT_EQ(p.TextCenter->text(), "Win Streak");

    RunTo(kStepStarts + kFrame);
    // The streak is saved as the step starts, before the needle has arrived, so a panel closed
    // during the movement has already counted the win.
    EXPECT_EQ(SaveManager::GetBooseterLevel(), c.level + 1);
    ASSERT_TRUE(Timers().HaveTimer("BOOSTER"));
    if (c.level == 0) {
      EXPECT_NEAR(Timers().timerList().front().delayTime, 86400, 0.1)
          << "the first raise starts 24 hours";
    } else {
      EXPECT_FLOAT_EQ(BoosterTimerEnd(), timerEnd) << "the timer keeps its end";
    }

    RunTo(kStepStarts + 0.8 + kFrame);
    EXPECT_NEAR(Needle(p), c.needleTo, 1e-3);
    EXPECT_NEAR(FillOf(p), c.fillTo, 1e-4);
    EXPECT_TRUE(p.isOpen()) << "a second's hold, then the fade";
    // From the step on: 0.8 s of movement, 1 s of hold and 0.3 s of fade, which ends 3.65 s after
    // the open. The two frames absorb the rounding of each stage to whole frames.
    RunTo(kStepStarts + 0.8 + 1.0 + 0.3 + 2 * kFrame);
    EXPECT_FALSE(p.isOpen());
    EXPECT_EQ(closes_, 1);
  }
}

TEST_F(BoosterTest, AWinAtTheTopLevelShakesTheNeedleAndKeepsTheStreak) {
  RaiseStreakTo(5);
  PanelBooster& p = Open(BoosterType::Win);
  RunTo(kStepStarts - kFrame);
  EXPECT_NEAR(Needle(p), -162, 1e-4) << "k = 9 half segments";
  EXPECT_FLOAT_EQ(FillOf(p), 1);
  EXPECT_FALSE(p.eff_booster_sweat->activeSelf());
  // Both start beyond the far end of the needle's range, so the first sample replaces them.
  float lowest = 0, highest = -360;
  // Samples each frame of the 1.8 s shake, since its extremes fall between any two fixed checks.
  // The needle swings from its rest at -162 to 15 degrees further, -177, and never back past the
  // rest.
  for (double t = kStepStarts; t < kStepStarts + 6 * 0.3; t += kFrame) {
    RunTo(t + kFrame);
    lowest = std::min(lowest, Needle(p));
    highest = std::max(highest, Needle(p));
  }
  EXPECT_TRUE(p.eff_booster_sweat->activeSelf());
  EXPECT_NEAR(lowest, -177, 0.05);
  EXPECT_NEAR(highest, -162, 0.5);
  EXPECT_EQ(SaveManager::GetBooseterLevel(), 5);
  EXPECT_TRUE(SaveManager::GetBool(game::GameConfig::SKIPBOOSTER, false));
}

TEST_F(BoosterTest, ALossAtLevelFourDropsTheNeedleToZeroAndEndsTheStreak) {
  RaiseStreakTo(4);
  // A stored skill ball gives the loss something to remove; without it the empty check below would
  // prove nothing.
  SaveManager::SetSkillBall(1);
  PanelBooster& p = Open(BoosterType::Lose);
  RunTo(1.0);
  EXPECT_FLOAT_EQ(Needle(p), -126);
  EXPECT_FLOAT_EQ(FillOf(p), 0.8f);
  EXPECT_EQ(p.TextCenter->text(), "Streak Lost");
  EXPECT_EQ(SaveManager::GetBooseterLevel(), 4);

  RunTo(kStepStarts + kFrame);
  // Streak, skill balls and timer are all gone one frame into the step, while the needle still has
  // 1.4 s to fall.
  EXPECT_EQ(SaveManager::GetBooseterLevel(), 0);
  EXPECT_TRUE(SaveManager::GetSkillBalls().empty());
  EXPECT_FALSE(Timers().HaveTimer("BOOSTER"));
  RunTo(kStepStarts + 1.3);
  EXPECT_LT(Needle(p), -1) << "still falling before 1.4 s";
  EXPECT_GT(FillOf(p), 0);
  RunTo(kStepStarts + 1.4 + kFrame);
  EXPECT_NEAR(Needle(p), 0, 1e-3);
  EXPECT_NEAR(FillOf(p), 0, 1e-4);
  // A loss closes right after the hold, without the 0.3 s fade a win has: 1.55 + 1.4 + 1.0 = 3.95
  // s after the open.
  RunTo(kStepStarts + 1.4 + 1.0 + 2 * kFrame);
  EXPECT_FALSE(p.isOpen());
  EXPECT_EQ(closes_, 1);
}

TEST_F(BoosterTest, TheStartAtLevelOneAnnouncesItsBoosterAndPopsItsIcon) {
  RaiseStreakTo(1);
  PanelBooster& p = Open(BoosterType::Start);
  RunTo(1.0);
  EXPECT_EQ(p.TextCenter->text(), "Booster Ready!");
  RunTo(kStepStarts + kFrame);
  EXPECT_EQ(CountObjects("efx_booster_lighting_1"), 1);
  EXPECT_EQ(CountObjects("efx_booster_lighting_2"), 0);
  // The start sweeps the needle up from 0 at 0.2 s per half segment. Level 1 lies one half segment
  // in, so it arrives after 0.2 s at -18.
  RunTo(kStepStarts + 0.2 + kFrame);
  EXPECT_NEAR(Needle(p), -18, 1e-3);
  EXPECT_NEAR(FillOf(p), 0.2f, 1e-4);
  EXPECT_EQ(CountObjects("efx_booster_glow"), 1) << "at the level-1 icon";

  // The icon show after the hold and the fade.
  const double iconShow = kStepStarts + 0.2 + 1.0 + 0.3;
  RunTo(iconShow + 0.25);
  ASSERT_TRUE(p.IconShow->gameObject().activeSelf());
  // The big icon borrows the sprite of the gauge's own icon for the level; child 0 belongs to
  // level 1.
  EXPECT_EQ(p.IconShow->sprite()->name,
            p.BoosterBg->child(0)->GetComponent<engine::Image>()->sprite()->name);
  EXPECT_FLOAT_EQ(p.IconShow->alpha(), 1);
  EXPECT_GT(p.IconShow->transform().localScale().x, 0.3f);
  EXPECT_EQ(CountObjects("efx_booster_lighting"), 1);
  EXPECT_EQ(closes_, 0);
  // The icon show takes 1 s and the panel closes only at its end, about 4.05 s after the open. The
  // close callback waits for it too.
  RunTo(iconShow + 1.0 + 2 * kFrame);
  EXPECT_FALSE(p.isOpen());
  EXPECT_EQ(closes_, 1);
  EXPECT_EQ(CountObjects("efx_booster_lighting"), 0) << "the icon's lighting goes with it";
  EXPECT_EQ(SaveManager::GetBooseterLevel(), 1) << "the start does not change the streak";
}

// Level 1 plays the first lighting, as the test above shows, and level 3 the second; just one of
// them may appear.
TEST_F(BoosterTest, TheSecondLightingAnnouncesLevelsFromThree) {
  RaiseStreakTo(3);
  Open(BoosterType::Start);
  RunTo(kStepStarts + kFrame);
  EXPECT_EQ(CountObjects("efx_booster_lighting_1"), 0);
  EXPECT_EQ(CountObjects("efx_booster_lighting_2"), 1);
}

// The skip button stays hidden until the streak has once reached 5, then shows in every panel,
// also after the streak was lost. A skip before the gauge moved still counts the win or loss.
TEST_F(BoosterTest, TheSkipButtonAppearsOnceTheTopWasReached) {
  for (BoosterType type : {BoosterType::Win, BoosterType::Lose, BoosterType::Start}) {
    SaveManager::ClearBooseterLevel();
    RaiseStreakTo(2);
    PanelBooster& p = Open(type);
    EXPECT_FALSE(p.BtnSkip->gameObject().activeSelf());
    // Called directly because the hidden button cannot be relied on to pass a click. The panel
    // itself must refuse as well.
    p.Skip();
    EXPECT_TRUE(p.isOpen()) << "no skipping before the top was reached";
    p.Close();
  }
  SaveManager::ClearBooseterLevel();
  // Touching 5 once is enough: the streak is cleared straight away, yet each panel opened below
  // must show the button.
  RaiseStreakTo(5);
  SaveManager::ClearBooseterLevel();

  struct Case {
    BoosterType type;
    int before, after;
  };
  // A win adds one, a loss clears, a start changes nothing, and a win at 5 stays at 5.
  for (Case c : {Case{BoosterType::Win, 2, 3}, Case{BoosterType::Lose, 2, 0},
                 Case{BoosterType::Start, 2, 2}, Case{BoosterType::Win, 5, 5}}) {
    SCOPED_TRACE("type " + std::to_string(static_cast<int>(c.type)) + " at " +
                 std::to_string(c.before));
    SaveManager::ClearBooseterLevel();
    RaiseStreakTo(c.before);
    closes_ = 0;
    PanelBooster& p = Open(c.type);
    ASSERT_TRUE(p.BtnSkip->gameObject().activeSelf());
    // 0.6 s lies well before the step at 1.55 s, so the streak has not been changed yet and the
    // skip itself has to count the result.
    RunTo(0.6);  // mid slide-in
    p.BtnSkip->Click();
    EXPECT_FALSE(p.isOpen());
    EXPECT_EQ(closes_, 1);
    EXPECT_EQ(SaveManager::GetBooseterLevel(), c.after);
    // Runs to 4.55 s, long past the moment the step would have started, to show that the skipped
    // panel neither counts nor closes a second time.
    RunTo(kStepStarts + 3);
    EXPECT_EQ(SaveManager::GetBooseterLevel(), c.after) << "counted once";
    EXPECT_EQ(closes_, 1);
  }
}

TEST_F(BoosterTest, APanelOpenedAgainStartsOpaqueFromTheLayoutsRest) {
  RaiseStreakTo(1);
  PanelBooster& first = Open(BoosterType::Win);
  RunTo(kStepStarts + 0.8 + 1.0 + 0.3 + 2 * kFrame);
  ASSERT_FALSE(first.isOpen());
  // The fade leaves the text almost invisible, so the checks after the second open start from a
  // state that really needs resetting.
  EXPECT_LT(first.TextCenter->alpha(), 0.01f);

  PanelBooster& again = Open(BoosterType::Start);
  // The manager hands out the same panel again, which is why leftovers of the first run matter.
  EXPECT_EQ(&again, &first);
  EXPECT_FLOAT_EQ(again.TextCenter->alpha(), 1);
  EXPECT_FLOAT_EQ(again.BoosterLayout->transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(Needle(again), 0);
  EXPECT_FLOAT_EQ(FillOf(again), 0);
  // The win raised the streak to 2, three half segments from zero: 3 * 0.2 s = 0.6 s to reach -54.
  RunTo(kStepStarts + 0.6 + kFrame);
  EXPECT_NEAR(Needle(again), -54, 1e-3);
  EXPECT_NEAR(again.BoosterLayout->transform().position().y, 0, 1e-4);
}

// The level screen offers the booster when a stage starts with a streak and applies it once
// the panel has closed: five more balls at level 1.
using BoosterLevelTest = ScreensTest;

TEST_F(BoosterLevelTest, TheLevelOneBoosterAddsFiveBallsAfterThePanel) {
  game::PanelGame* level = game::BuildLevelScene(*engine, 5);
  ASSERT_NE(level, nullptr);
  game::LevelScreenLink::Connect();
  SaveManager::AddBoosterLevel();
  engine->TickFrames(3);
  auto* booster = PanelManager::Of().Get<PanelBooster>();
  ASSERT_NE(booster, nullptr);
  ASSERT_TRUE(booster->isOpen());
  const int before = level->controller->_BallAddNum;
  // A start at level 1 closes about 4.05 s after it opens, so the panel is still up after 3.5 s
  // and gone after 5 s. The balls must not arrive before that.
  engine->TickSeconds(3.5);
  EXPECT_TRUE(booster->isOpen());
  EXPECT_EQ(level->controller->_BallAddNum, before);
  engine->TickSeconds(1.5);
  EXPECT_FALSE(booster->isOpen());
  EXPECT_EQ(level->controller->_BallAddNum, before + game::GameController::kBoosterBalls);
}

// Leaves the time scale and the saved level alone, unlike the gauge's fixture.
class BoosterFaqTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    StartManagers();
  }
};

TEST_F(BoosterFaqTest, ShowsTheStreaksTimeLeftWhileOpen) {
  auto& faq = *PanelManager::Of().Open<game::PanelBoosterFAQ>();
  engine::GameObject* pill = faq.gameObject().Find("TextTimer");
  EXPECT_FALSE(pill->activeSelf()) << "no streak, no time";
  faq.Close();

  SaveManager::AddBoosterLevel();
  PanelManager::Of().Open<game::PanelBoosterFAQ>();
  EXPECT_TRUE(pill->activeSelf());
  EXPECT_EQ(faq.TextTimer->text(), "Ends in 24:00:00")
      << "the time left shows before the first tick";
  // The page hears the events of every timer and must pick out its own by key.
  engine::EventBus::Of().Send(game::TimerEvent{100, "LUCKY"});
  EXPECT_EQ(faq.TextTimer->text(), "Ends in 24:00:00");
  // Fractions of a second are cut off, not rounded: 3725.9 becomes 3725 s, which is 1 h, 2 min and
  // 5 s.
  engine::EventBus::Of().Send(game::TimerEvent{3725.9f, "BOOSTER"});
  EXPECT_EQ(faq.TextTimer->text(), "Ends in 01:02:05");
  faq.Close();
  engine::EventBus::Of().Send(game::TimerEvent{5, "BOOSTER"});
  EXPECT_EQ(faq.TextTimer->text(), "Ends in 01:02:05") << "a closed page does not listen";
}

TEST_F(BoosterFaqTest, InfoOpensTheDetailPageAndEachCloseClosesItsOwn) {
  auto& faq = *PanelManager::Of().Open<game::PanelBoosterFAQ>();
  faq.gameObject().Find("BtnInfo")->GetComponent<engine::Button>()->Click();
  auto* detail = PanelManager::Of().Get<game::PanelBoosterDetail>();
  ASSERT_NE(detail, nullptr);
  EXPECT_TRUE(detail->isOpen());
  detail->gameObject().Find("BtnClose")->GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(detail->isOpen());
  EXPECT_TRUE(faq.isOpen());
  faq.gameObject().Find("BtnClose")->GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(faq.isOpen());
}

// The gauge's fill spans half a turn: each level's fifth of the amount is one 36-degree
// segment, from the left over the top; the grey cover takes the rest of the half turn.
TEST_F(BoosterTest, TheWheelFillSweepsTheGaugesHalfTurn) {
  struct Case {
    float amount;
    bool cover;
    float fromDeg, toDeg;  // the angles the drawn part spans, counter-clockwise from the right
  };
  // A level's fifth is 0.2 * 180 = 36 degrees, counted back from the left end at 180, hence 144 to
  // 180. The cover at 0.6 draws the other 0.4 * 180 = 72 degrees, from 0 to 72.
  for (Case c : {Case{0.2f, false, 144, 180}, Case{1.0f, false, 0, 180}, Case{0.6f, true, 0, 72}}) {
    SCOPED_TRACE("amount " + std::to_string(c.amount) + (c.cover ? " cover" : ""));
    engine::GameObject& g = engine->scene().CreateObject("Wheel");
    g.transform().SetSize({200, 200});
    auto& fill = g.AddComponent<game::BoosterWheelFill>();
    fill.SetFillOrigin(3);
    fill.SetFillClockwise(true);
    fill.SetCoversRest(c.cover);
    fill.SetFillAmount(c.amount);
    engine::DrawList list;
    fill.Draw(list);
    EXPECT_FLOAT_EQ(fill.fillAmount(), c.amount) << "drawing leaves the amount as it was";
    EXPECT_EQ(fill.fillOrigin(), 3);
    const engine::Vec2 centre = g.transform().localToWorld().Apply({0, 0});
    float lo = 360, hi = -360;
    ASSERT_FALSE(list.commands().empty());
    for (const auto& cmd : list.commands()) {
      for (const auto& v : cmd.vertices) {
        const engine::Vec2 d{v.position.x - centre.x, v.position.y - centre.y};
        // A vertex on the centre has no direction; its angle would distort the measured range.
        if (std::hypot(d.x, d.y) < 1e-3f) continue;
        float deg = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
        // Brings atan2's result into one turn, so -179.99 at the left end counts as 180.01. The
        // small margin keeps a rounding error at the right end near 0 instead of turning it into
        // 360.
        if (deg < -1e-3f) deg += 360;
        lo = std::min(lo, deg);
        hi = std::max(hi, deg);
      }
    }
    EXPECT_NEAR(lo, c.fromDeg, 0.05);
    EXPECT_NEAR(hi, c.toDeg, 0.05);
    engine->scene().Destroy(g);
  }
}

}  // namespace
}  // namespace screens_test
