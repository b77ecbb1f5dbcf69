/*
 * Checks the result screen of a finished stage, the stage chest on it and the reward pop-up the
 * chest opens. A test writes the record, shows a win or loss, presses its way through, and
 * compares widgets and save data. The stage number of a won result lies one below the saved level,
 * and the chest depends on how that stage compares with the saved box level. Panels are kept after
 * closing, so several tests open one twice to prove that nothing of the first showing is left
 * over.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "end_screens_test.h"
#include "engine/core/rect_transform.h"
#include "engine/fx/skeleton_graphic.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/data/award_data.h"
#include "game/data/g_language.h"
#include "game/data/prop.h"
#include "game/level/game_controller.h"
#include "game/level/game_state.h"
#include "game/level/level_screens.h"
#include "game/screens/cell_award.h"
#include "game/screens/panel_game_over.h"
#include "game/screens/panel_pop_award.h"
#include "game/screens/panel_preview.h"
#include "game/screens/panel_skin.h"

namespace screens_test {
namespace {

using game::PanelGameOver;
using game::PanelGameOverData;
using game::PanelPopAward;
using game::PanelPopAwardData;
using game::SaveManager;

// Shows results directly with chosen data, which saves playing a stage. Two tests go through the
// level screen's own GameWin to cover the real route as well.
class EndResultTest : public EndScreensTest {
 protected:
  // The result of the stage just played; a win has raised the stage counter already.
  PanelGameOver& ShowResult(bool win, int stars) {
    // Only the outcome and the stars are filled in. The stage shown comes from the saved level:
    // with 8 saved, a win shows stage 7, and with 7 saved a loss also shows 7.
    auto data = std::make_shared<PanelGameOverData>();
    data->GameWin = win;
    data->StarCount = stars;
    PanelGameOver* result = Open<PanelGameOver>(data);
    EXPECT_NE(result, nullptr);
    return *result;
  }

  // Reads whether the chest animation runs: 1 when it can be opened, 0 when it stands still. A
  // missing skeleton gives -1, which matches neither.
  static float ChestSpeed(PanelGameOver& result) {
    auto* chest = result.SpineBox->GetComponentInChildren<engine::SkeletonGraphic>(true);
    return chest ? chest->timeScale : -1;
  }

  // The pop-up hides the cells it does not need and leaves them in its list, so counting rewards
  // means counting active cells.
  std::vector<game::CellAward*> ShownCells(PanelPopAward& pop) {
    std::vector<game::CellAward*> out;
    for (game::CellAward* cell : pop.CellAwardList) {
      if (cell->gameObject().activeSelf()) out.push_back(cell);
    }
    return out;
  }

  static std::string SpriteOf(const engine::Image* image) {
    return image && image->sprite() ? image->sprite()->name : "<none>";
  }

  // The star picture is the first child of its slot in the group, while the lighting effect is
  // looked for under the slot itself.
  static engine::Image* Star(PanelGameOver& result, std::size_t i) {
    return result.StarsGroup->child(i)->child(0)->GetComponent<engine::Image>();
  }
  static bool StarHasEffect(PanelGameOver& result, std::size_t i) {
    return result.StarsGroup->child(i)->Find("efx_add_star") != nullptr;
  }
};

// Chests at stages 5 and 10 (the shipped table), stage-5 chest not yet claimed.
TEST_F(EndResultTest, AChestEarnedIsClaimedOnceAndTheNextOneOnlyShown) {
  // The box level 4 means chests up to stage 4 are settled. The chest at 5 lies above that and not
  // beyond stage 7, so it can be opened.
  SetRecord(8, 100, 4);  // stage 7 won
  PanelGameOver& result = ShowResult(true, 3);
  EXPECT_EQ(result.level, 7);
  EXPECT_EQ(TextOf(result, "TxtStage"), Localised("common_stage", 7));
  EXPECT_TRUE(Shown(result, "SpineBox"));
  EXPECT_EQ(TextOf(result, "TextBox"), Localised("open_remind"));
  EXPECT_FLOAT_EQ(ChestSpeed(result), 1);

  Press(result, "SpineBox");
  // The box level moves to the stage just won, 7, not to the chest's own stage 5. It is saved when
  // the chest is pressed, before the reward is claimed, and the chest disappears at once.
  EXPECT_EQ(SaveManager::GetBoxLevel(), 7);
  EXPECT_FALSE(Shown(result, "SpineBox"));
  auto* pop = engine::PanelManager::Of().Get<PanelPopAward>();
  ASSERT_TRUE(IsOpen<PanelPopAward>());
  std::vector<game::CellAward*> cells = ShownCells(*pop);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(SpriteOf(cells[0]->ImgIcon), "icon_diamond");
  EXPECT_EQ(cells[0]->TextCount->text(), "x30");
  EXPECT_EQ(TextOf(*pop, "TextAwardGet"), Localised("common_claim"));
  EXPECT_FALSE(Shown(*pop, "TextTitle"));
  Press(*pop, "BtnAwardGet");
  EXPECT_FALSE(IsOpen<PanelPopAward>());
  // The single reward of 30 diamonds is added to the 100 in the record.
  EXPECT_EQ(SaveManager::GetCoins(), 130);

  Press(result, "BtnNext");
  EXPECT_FALSE(IsOpen<PanelGameOver>());
  EXPECT_EQ(nextLevels, 1);
  EXPECT_TRUE(IsOpen<game::PanelPreview>());

  // Stage 8 won next: the stage-10 chest is two stages away and can only be looked at.
  SetRecord(9, 130, SaveManager::GetBoxLevel());
  // The count is taken before the pop-up opens, because SetRecord does not reset props and only
  // the difference says whether something was granted.
  const int removeRows = SaveManager::GetProp(game::Prop::REMOVE);
  PanelGameOver& next = ShowResult(true, 1);
  EXPECT_TRUE(Shown(next, "SpineBox"));
  // The chest at 10 is two stages past the won stage 8, and that difference is the number put into
  // the text.
  EXPECT_EQ(TextOf(next, "TextBox"), Localised("open_requirement1", 2));
  EXPECT_FLOAT_EQ(ChestSpeed(next), 0);
  Press(next, "SpineBox");
  EXPECT_TRUE(Shown(next, "SpineBox"));
  ASSERT_TRUE(IsOpen<PanelPopAward>());
  // The pointer from the first pop-up is used again, which relies on the panel being kept. Its
  // cell must now show the other chest's reward.
  cells = ShownCells(*pop);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(SpriteOf(cells[0]->ImgIcon), "prop_icon_remove");
  EXPECT_EQ(cells[0]->TextCount->text(), "x1");
  EXPECT_EQ(TextOf(*pop, "TextAwardGet"), Localised("common_ok"));
  EXPECT_TRUE(Shown(*pop, "TextTitle"));
  EXPECT_EQ(TextOf(*pop, "TextTitle"), Localised("stage_chest_title"));
  EXPECT_EQ(TextOf(*pop, "TextStage"), Localised("open_requirement2", 2));
  Press(*pop, "BtnAwardGet");
  EXPECT_FALSE(IsOpen<PanelPopAward>());
  // Looking at a chest ahead grants nothing and leaves the box level at 7, so the chest can still
  // be earned later.
  EXPECT_EQ(SaveManager::GetProp(game::Prop::REMOVE), removeRows);
  EXPECT_EQ(SaveManager::GetBoxLevel(), 7);
}

// One stage short of the stage-10 chest, the result and the pop-up speak of one stage.
TEST_F(EndResultTest, AChestOneStageAwayIsToldInTheSingular) {
  SetRecord(10, 100, 5);  // stage 9 won, the stage-5 chest claimed
  PanelGameOver& result = ShowResult(true, 3);
  // 10 minus the won stage 9 is 1, which selects a separate text key for the singular on the
  // result, and another one in the pop-up.
  EXPECT_EQ(TextOf(result, "TextBox"), Localised(game::GLanguage::open_requirement1_one, 1));
  Press(result, "SpineBox");
  auto* pop = engine::PanelManager::Of().Get<PanelPopAward>();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(TextOf(*pop, "TextStage"), Localised(game::GLanguage::open_requirement2_one, 1));
}

// The level screen's own win, through the screens it is connected to.
TEST_F(EndResultTest, TheLevelScreensWinShowsTheStageJustWon) {
  SetRecord(1);
  level->controller->StarCount = 2;
  level->controller->ChangeState(game::GameState::NEXT);
  level->GameWin();
  // GameWin raises the saved stage at once, while the result opens about a second later. The
  // result therefore has to step back from 2 to show stage 1.
  EXPECT_EQ(SaveManager::GetLevel(), 2);
  engine->TickSeconds(1.1);
  ASSERT_TRUE(IsOpen<PanelGameOver>());
  auto* result = engine::PanelManager::Of().Get<PanelGameOver>();
  EXPECT_TRUE(result->DataAs<PanelGameOverData>().GameWin);
  EXPECT_EQ(result->level, 1);
  EXPECT_EQ(TextOf(*result, "TxtStage"), Localised("common_stage", 1));
  // From stage 1 the first chest, at stage 5, is four stages away.
  EXPECT_EQ(TextOf(*result, "TextBox"), Localised("open_requirement1", 4));
}

// Three wins of stage 3 through the level screen: the stage keeps the highest score, and the
// result cheers only when an earlier best is beaten. The level screen shows it at the next start.
TEST_F(EndResultTest, AStageKeepsItsBestScoreAndCheersWhenItIsBeaten) {
  struct Play {
    const char* what;
    int score;
    int best;
    bool newBest;
  };
  // Scores carry over from row to row, so the order matters. The first play has no earlier best to
  // beat and does not cheer; 120 leaves 300 standing; 450 beats it.
  const Play plays[] = {
      {"the first play sets it", 300, 300, false},
      {"a lower score keeps it", 120, 300, false},
      {"a higher one replaces it", 450, 450, true},
  };
  level->ResetScoreDisplay();
  EXPECT_FALSE(Shown(*level, "TxtBest")) << "no best before a first play";
  for (const Play& p : plays) {
    SCOPED_TRACE(p.what);
    // Each win raises the saved stage, so it is put back to 3 before the next play. SetRecord does
    // not touch the best scores, which have to last across the loop.
    SetRecord(3);
    level->controller->Score = p.score;
    level->controller->ChangeState(game::GameState::NEXT);
    level->GameWin();
    engine->TickSeconds(1.1);
    ASSERT_TRUE(IsOpen<PanelGameOver>());
    PanelGameOver& result = *engine::PanelManager::Of().Get<PanelGameOver>();
    EXPECT_EQ(SaveManager::GetBestScore(3), p.best);
    EXPECT_EQ(TextOf(result, "TxtResultScore"), Localised("result_score", p.score));
    EXPECT_EQ(TextOf(result, "TxtResultBest"), Localised("score_best", p.best));
    EXPECT_EQ(Shown(result, "TxtNewBest"), p.newBest);
    // The result is closed and a frame ticked so that the next pass sees a newly opened one and
    // not the one still up.
    engine::PanelManager::Of().Close(result);
    engine->TickFrames(1);
  }
  // The last win moved the record on to the next stage, so stage 3 is set again before the level
  // screen is asked for its best.
  SetRecord(3);
  level->ResetScoreDisplay();
  EXPECT_TRUE(Shown(*level, "TxtBest"));
  EXPECT_EQ(TextOf(*level, "TxtBest"), Localised("score_best", 450));
  EXPECT_EQ(SaveManager::GetBestScore(4), 0) << "other stages keep their own";
}

// Nothing of the layout lies over the buttons: real taps reach them.
TEST_F(EndResultTest, TheChestTheClaimAndNextTakeTaps) {
  // Stage 7 is won with the stage-5 chest open to claim. Starting from 0 diamonds, the whole route
  // by touch has to end at 30.
  SetRecord(8, 0, 4);
  PanelGameOver& result = ShowResult(true, 3);
  Tap(result, "SpineBox");
  ASSERT_TRUE(IsOpen<PanelPopAward>());
  Tap(*engine::PanelManager::Of().Get<PanelPopAward>(), "BtnAwardGet");
  EXPECT_FALSE(IsOpen<PanelPopAward>());
  EXPECT_EQ(SaveManager::GetCoins(), 30);
  Tap(result, "BtnNext");
  EXPECT_EQ(nextLevels, 1);
}

TEST_F(EndResultTest, ChestsOfSkippedStagesAreClaimedTogether) {
  // Both chests lie above box level 0 and not beyond stage 12, so one press of the chest gathers
  // them into a single pop-up with two cells.
  SetRecord(13, 0, 0);  // stage 12 won, no chest claimed yet: stages 5 and 10
  PanelGameOver& result = ShowResult(true, 2);
  Press(result, "SpineBox");
  auto* pop = engine::PanelManager::Of().Get<PanelPopAward>();
  ASSERT_EQ(ShownCells(*pop).size(), 2u);
  const int removeRows = SaveManager::GetProp(game::Prop::REMOVE);
  Press(*pop, "BtnAwardGet");
  EXPECT_EQ(SaveManager::GetCoins(), 30);
  EXPECT_EQ(SaveManager::GetProp(game::Prop::REMOVE), removeRows + 1);
  // The box level jumps to 12, past both chests, so neither can be claimed a second time.
  EXPECT_EQ(SaveManager::GetBoxLevel(), 12);
}

// Past the last chest of the table the chest leaves no hole: the wheel and the slot close up on
// the middle, and a later result with a chest puts them back beside it.
TEST_F(EndResultTest, WithNoChestAheadTheWheelAndTheSlotCloseUp) {
  // Horizontal position relative to the parent, where 0 is the middle: the wheel is expected on
  // the negative side and the slot on the positive.
  auto xOf = [](engine::Button* b) { return b->gameObject().transform().localPosition().x; };
  SetRecord(403, 0, 400);  // stage 402 won, every chest claimed
  PanelGameOver& result = ShowResult(true, 2);
  // Leaves time for the result's opening to finish, so the positions read are the resting ones.
  engine->TickSeconds(1.5);
  EXPECT_FALSE(Shown(result, "SpineBox"));
  // The numbers are copied out because the second result uses the same kept panel and will move
  // these very buttons.
  const float wheel = xOf(result.BtnLuckyDraw), slot = xOf(result.BtnSlot);
  EXPECT_LT(wheel, 0);
  EXPECT_GT(slot, 0);

  Press(result, "BtnNext");
  SetRecord(8, 0, 4);  // stage 7 won, the stage-5 chest to claim
  PanelGameOver& again = ShowResult(true, 3);
  engine->TickSeconds(1.5);
  EXPECT_TRUE(Shown(again, "SpineBox"));
  // With the chest back in the middle each button stands twice as far out as without it. A wheel
  // resting at -100 would return to -200.
  EXPECT_NEAR(xOf(again.BtnLuckyDraw), 2 * wheel, 1);
  EXPECT_NEAR(xOf(again.BtnSlot), 2 * slot, 1);
}

TEST_F(EndResultTest, ALossShowsNoChestAndTheNextOpenIsLaidOutAgain) {
  // The stage-5 chest is unclaimed in this record, so its absence below is due to the loss and not
  // to an empty chest list.
  SetRecord(7, 0, 4);
  const int stars = SaveManager::GetStar();
  PanelGameOver& result = ShowResult(false, 0);
  EXPECT_EQ(result.level, 7);
  EXPECT_EQ(TextOf(result, "TxtStage"), Localised("common_stage", 7));
  EXPECT_FALSE(Shown(result, "BtnNext"));
  EXPECT_FALSE(Shown(result, "SpineBox"));
  EXPECT_FALSE(Shown(result, "TextBox"));
  EXPECT_TRUE(Shown(result, "BtnRestart"));
  EXPECT_TRUE(Shown(result, "BtnHome"));
  EXPECT_EQ(SpriteOf(result.ImgResult), "pop_img_defeated");
  EXPECT_FLOAT_EQ(result.ImgResult->gameObject().transform().localPosition().y,
                  PanelGameOver::kLossPictureY);
  // A loss adds nothing to the star total, which is compared with the value read before the result
  // opened.
  EXPECT_EQ(SaveManager::GetStar(), stars);

  // Restart: the same stage's preview follows.
  Press(result, "BtnRestart");
  // Restart sends the same event as Next. What differs is the saved stage, which stays at 7.
  EXPECT_EQ(nextLevels, 1);
  EXPECT_EQ(SaveManager::GetLevel(), 7);

  // The screen is kept: a later win must not inherit the loss's layout.
  SetRecord(8, 0, 4);
  PanelGameOver& win = ShowResult(true, 1);
  EXPECT_TRUE(Shown(win, "BtnNext"));
  EXPECT_TRUE(Shown(win, "SpineBox"));
  EXPECT_FALSE(Shown(win, "BtnRestart"));
  EXPECT_EQ(SpriteOf(win.ImgResult), "pop_img_cleanr");
  EXPECT_NE(win.ImgResult->gameObject().transform().localPosition().y, 0);
}

TEST_F(EndResultTest, HomeFromALossLeavesTheLevel) {
  SetRecord(7);
  PanelGameOver& result = ShowResult(false, 0);
  Press(result, "BtnHome");
  EXPECT_FALSE(IsOpen<PanelGameOver>());
  EXPECT_FALSE(IsOpen<game::PanelGame>());
  EXPECT_TRUE(engine::PanelManager::Of().Find("PanelHome") &&
              engine::PanelManager::Of().Find("PanelHome")->isOpen());
  // Going home must not ask the level for another stage, so the counter stays at zero.
  EXPECT_EQ(nextLevels, 0);
}

TEST_F(EndResultTest, StarsLightHalfASecondApartAndOnlyThoseEarned) {
  // Box level 7 equals the stage won, so no chest is waiting to be claimed and the stars are the
  // only thing under test.
  SetRecord(8, 0, 7);
  const int stars = SaveManager::GetStar();
  PanelGameOver& result = ShowResult(true, 2);
  // The two stars are saved as soon as the result opens. The animation below only shows them, so
  // leaving early costs nothing.
  EXPECT_EQ(SaveManager::GetStar(), stars + 2);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Star(result, i)->alpha(), 0) << i;

  // 0.45 s is just short of the first star's half second. The tick after it crosses that point,
  // while the second star's full second is still ahead.
  engine->TickSeconds(0.45);
  EXPECT_FALSE(StarHasEffect(result, 0));
  engine->TickSeconds(0.1);  // 0.55 s: the first star lights
  EXPECT_TRUE(StarHasEffect(result, 0));
  EXPECT_FALSE(StarHasEffect(result, 1));
  EXPECT_GT(Star(result, 0)->alpha(), 0);
  engine->TickSeconds(0.5);  // 1.05 s: the second
  EXPECT_TRUE(StarHasEffect(result, 1));
  engine->TickSeconds(1.0);
  EXPECT_FLOAT_EQ(Star(result, 0)->alpha(), 1);
  EXPECT_FLOAT_EQ(Star(result, 1)->alpha(), 1);
  // Two seconds in, the third slot would have had its turn as well. It stays dark because only two
  // stars were earned.
  EXPECT_FLOAT_EQ(Star(result, 2)->alpha(), 0);
  EXPECT_FALSE(StarHasEffect(result, 2));

  // Next, then another result: the stars start unlit again.
  Press(result, "BtnNext");
  SetRecord(9, 0, 7);
  // A win with no stars lights nothing, so any brightness or effect found here would be left over
  // from the result before.
  PanelGameOver& again = ShowResult(true, 0);
  EXPECT_TRUE(again.StarsGroup->activeSelf());
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Star(again, i)->alpha(), 0) << i;
  EXPECT_FALSE(StarHasEffect(again, 0));
}

// Opens the reward pop-up with a list of its own, without a chest, so ids and amounts can be
// chosen per test.
class AwardTest : public EndResultTest {
 protected:
  PanelPopAward& ShowAwards(std::vector<game::AwardData> awards, bool canCollect = true) {
    auto data = std::make_shared<PanelPopAwardData>();
    data->AwardDataList = std::move(awards);
    data->canCollect = canCollect;
    PanelPopAward* pop = Open<PanelPopAward>(data);
    EXPECT_NE(pop, nullptr);
    return *pop;
  }
};

// Either button of a list holding a ball equips it; the claim (Customize) goes on to the skin
// screen, the close button stays.
TEST_F(AwardTest, ABallRewardEquipsTheBallAndItsEffectFromEitherButton) {
  for (const char* button : {"BtnAwardGet", "BtnClose"}) {
    SCOPED_TRACE(button);
    SetRecord(31, 10);
    // The event counter runs on through both passes, so each pass compares against its own
    // starting value.
    const int skins = skinEvents;
    // Reward 211 is the ball and reward 1 is diamonds, here 20 on top of the 10 in the record,
    // which makes 30.
    PanelPopAward& pop = ShowAwards({game::AwardData::Init(211, 1), game::AwardData::Init(1, 20)});
    EXPECT_TRUE(pop.haveBall);
    EXPECT_TRUE(Shown(pop, "BtnClose"));
    EXPECT_TRUE(Shown(pop, "ImgAwardGetIcon"));
    EXPECT_EQ(TextOf(pop, "TextAwardGet"), Localised("common_custom"));
    // The ball must not be owned while the pop-up is merely open. It is granted by the press that
    // follows.
    EXPECT_FALSE(SaveManager::HaveBallSkin(211));
    Press(pop, button);
    EXPECT_FALSE(IsOpen<PanelPopAward>());
    EXPECT_TRUE(SaveManager::HaveBallSkin(211));
    EXPECT_TRUE(SaveManager::HaveEfxSkin(211));
    EXPECT_EQ(SaveManager::GetBallSkin(), 211);
    EXPECT_EQ(SaveManager::GetEfxSkin(), 211);
    EXPECT_EQ(SaveManager::GetCoins(), 30);
    // One event covers the ball and its effect together, although both are equipped.
    EXPECT_EQ(skinEvents, skins + 1);
    // The string_view compares the text; with two plain char pointers == would compare addresses.
    const bool customize = std::string_view(button) == "BtnAwardGet";
    EXPECT_EQ(engine::PanelManager::Of().IsOpen<game::PanelSkin>(), customize);
    // The skin screen covers the level, so it is closed before the check that the level is on top
    // again.
    if (customize) engine::PanelManager::Of().Close<game::PanelSkin>();
    EXPECT_EQ(engine::PanelManager::Of().Top(), level);
    // The next run of the loop starts from a record without the ball.
    game::GameDatas& data = SaveManager::Status().gameData;
    // SetRecord leaves the skins alone. Without this the second pass would already own the ball
    // and fail its first ownership check.
    data.ballList.clear();
    data.efxlList.clear();
    data.ballSkin = data.efxSkin = 201;
  }
}

TEST_F(AwardTest, ClosingAListWithoutABallGrantsNothing) {
  SetRecord(7, 10);
  PanelPopAward& pop = ShowAwards({game::AwardData::Init(1, 20)});
  EXPECT_FALSE(Shown(pop, "BtnClose"));
  EXPECT_FALSE(Shown(pop, "ImgAwardGetIcon"));
  // The handler is called directly because the button is hidden here and Press refuses hidden
  // widgets. The 20 diamonds on offer must not be added to the 10.
  pop.OnBtnCloseClick();
  EXPECT_EQ(SaveManager::GetCoins(), 10);
}

TEST_F(AwardTest, EveryRewardOfALongListHasACellAndAShorterOneHidesTheRest) {
  SetRecord(100, 0);
  const int quakes = SaveManager::GetProp(game::Prop::QUAKE);
  const int balls = SaveManager::GetProp(game::Prop::ADDBALL);
  std::vector<game::AwardData> many;
  // Four equal rewards stay four separate cells and are not merged. With the three that follow,
  // the list holds seven.
  for (int i = 0; i < 4; ++i) many.push_back(game::AwardData::Init(1, 10));
  many.push_back(game::AwardData::Init(4, 1));
  many.push_back(game::AwardData::Init(5, 2));
  many.push_back(game::AwardData::Init(101, 100));
  PanelPopAward& pop = ShowAwards(many);
  std::vector<game::CellAward*> cells = ShownCells(pop);
  ASSERT_EQ(cells.size(), 7u);
  // Three rows, each cell inside the list's rect and apart from the others.
  const engine::Vec2 area = pop.gameObject().Find("CellAwardList")->transform().size();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const engine::RectTransform& t = cells[i]->gameObject().transform();
    // Half of the cell's drawn size, with its scale applied, since the list may shrink cells to
    // fit.
    const engine::Vec2 half{0.5f * t.size().x * t.localScale().x,
                            0.5f * t.size().y * t.localScale().y};
    // Positions are measured from the middle of the list, so the centre's distance plus half a
    // cell may not exceed half the area. The small margin absorbs float rounding.
    EXPECT_LE(std::abs(t.localPosition().x) + half.x, 0.5f * area.x + 0.01f) << i;
    EXPECT_LE(std::abs(t.localPosition().y) + half.y, 0.5f * area.y + 0.01f) << i;
    // Looking only at earlier cells checks each pair once. Two cells are apart when their centres
    // are at least a full cell away on one axis; touching edges are allowed.
    for (std::size_t j = 0; j < i; ++j) {
      const engine::Vec2 other = cells[j]->gameObject().transform().localPosition();
      EXPECT_TRUE(std::abs(other.x - t.localPosition().x) >= 2 * half.x - 0.01f ||
                  std::abs(other.y - t.localPosition().y) >= 2 * half.y - 0.01f)
          << i << " overlaps " << j;
    }
  }
  // Cells follow the order of the list, so the last one shows the last reward.
  EXPECT_EQ(cells[6]->TextCount->text(), "x100");
  Press(pop, "BtnAwardGet");
  // Four times 10 plus the 100 of reward 101 makes 140, so that id pays out in diamonds too.
  EXPECT_EQ(SaveManager::GetCoins(), 140);
  EXPECT_EQ(SaveManager::GetProp(game::Prop::QUAKE), quakes + 1);
  EXPECT_EQ(SaveManager::GetProp(game::Prop::ADDBALL), balls + 2);

  // The kept pop-up still has the cells of the long list. Six of them must be hidden now, and the
  // one left must show the new amount.
  PanelPopAward& again = ShowAwards({game::AwardData::Init(1, 5)});
  ASSERT_EQ(ShownCells(again).size(), 1u);
  EXPECT_EQ(ShownCells(again)[0]->TextCount->text(), "x5");
}

}  // namespace
}  // namespace screens_test
