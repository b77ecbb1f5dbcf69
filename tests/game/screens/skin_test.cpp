// The skin screen, its cells and preview, over the real level screen with the shipped tables.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "end_screens_test.h"
#include "engine/ui/image.h"
#include "game/analytics/analytic_manager.h"
#include "game/data/game_config.h"
#include "game/data/template_manager.h"
#include "game/level/ball.h"
#include "game/level/ball_group.h"
#include "game/level/game_controller.h"
#include "game/level/game_state.h"
#include "game/review/level_scene.h"
#include "game/screens/ball_skin_item.h"
#include "game/screens/efx_skin_item.h"
#include "game/screens/panel_game_over.h"
#include "game/screens/panel_home.h"
#include "game/screens/panel_pop_award.h"
#include "game/screens/panel_skin.h"
#include "game/screens/panel_skin_preview.h"
#include "game/screens/skin_shop.h"

namespace screens_test {
namespace {

using game::BallSkinItem;
using game::EfxSkinitem;
using game::PanelSkin;
using game::PanelSkinPreview;
using game::SaveManager;

bool On(engine::GameObject* g) {
  return g && g->activeInHierarchy();
}

class SkinTest : public EndScreensTest {
 protected:
  PanelSkin& OpenSkin() {
    PanelSkin* skin = Open<PanelSkin>();
    EXPECT_NE(skin, nullptr);
    return *skin;
  }
  static BallSkinItem* BallCell(PanelSkin& skin, int id) {
    for (BallSkinItem* cell : skin.ballCells) {
      if (cell->param.id == id) return cell;
    }
    return nullptr;
  }
  static EfxSkinitem* EfxCell(PanelSkin& skin, int id) {
    for (EfxSkinitem* cell : skin.efxCells) {
      if (cell->param.id == id) return cell;
    }
    return nullptr;
  }
  static std::vector<int> Order(PanelSkin& skin) {
    std::vector<int> ids;
    for (BallSkinItem* cell : skin.ballCells) ids.push_back(cell->param.id);
    return ids;
  }
  void Click(engine::GameObject* button) {
    ASSERT_TRUE(On(button));
    button->GetComponent<engine::Button>()->Click();
    engine->TickFrames(1);
  }
  game::PanelSkinPreview& Preview(game::SkinType type, int id) {
    auto data = std::make_shared<game::PanelSkinPreviewData>();
    data->skinType = type;
    auto& tables = game::TemplateManager::Instance();
    data->ballParam = *tables.GetBallTemplate().Find(id);
    data->efxParam = *tables.GetEfxTemplate().Find(id);
    return *Open<PanelSkinPreview>(data);
  }
};

// A new player: 201 owned and in use in both tabs, last; every other cell offers what its row
// allows and nothing it does not.
TEST_F(SkinTest, ANewPlayersCellsShowWhatEachRowOffers) {
  PanelSkin& skin = OpenSkin();
  auto& tables = game::TemplateManager::Instance();
  ASSERT_EQ(skin.ballCells.size(), tables.GetBallTemplate().size());
  ASSERT_EQ(skin.efxCells.size(), tables.GetEfxTemplate().size());
  EXPECT_EQ(skin.ballCells.back()->param.id, 201);
  EXPECT_EQ(skin.efxCells.back()->param.id, 201);
  EXPECT_TRUE(On(skin.SkinLayout));
  EXPECT_FALSE(On(skin.EfxLayout));
  for (const game::BallTemplate& row : tables.GetBallTemplate()) {
    SCOPED_TRACE(row.id);
    BallSkinItem* cell = BallCell(skin, row.id);
    ASSERT_NE(cell, nullptr);
    const bool inUse = row.id == 201;
    EXPECT_EQ(On(cell->BtnInUse), inUse);
    EXPECT_EQ(On(cell->ImgBgSelect), inUse);
    EXPECT_FALSE(On(cell->BtnUse));
    EXPECT_EQ(On(cell->BtnBuy), !inUse && row.price > 0);
    EXPECT_EQ(On(cell->LockBg), !inUse && row.unlockStage > 0);
    EXPECT_EQ(On(cell->BtnTry), !inUse && row.tryTimes > 0);
    EXPECT_EQ(On(cell->TipBest), !inUse && row.label == "Best");
    EXPECT_EQ(On(cell->TipHot), !inUse && row.label == "Hot");
    int lit = 0;
    for (std::size_t i = 0; i < cell->SizeLayout->childCount(); ++i)
      lit += cell->SizeLayout->child(i)->child(0)->activeSelf() ? 1 : 0;
    EXPECT_EQ(lit, row.size);
  }
  for (const game::EfxTemplate& row : tables.GetEfxTemplate()) {
    SCOPED_TRACE(row.id);
    EfxSkinitem* cell = EfxCell(skin, row.id);
    ASSERT_NE(cell, nullptr);
    const bool inUse = row.id == 201;
    EXPECT_EQ(cell->BtnInUse->activeSelf(), inUse);  // the effect tab is not shown
    EXPECT_EQ(cell->LockBg->activeSelf(), !inUse);
    EXPECT_NE(cell->efx, nullptr);
  }
  EfxSkinitem* bat = EfxCell(skin, 202);
  EXPECT_EQ(bat->TextLock->GetComponentInChildren<engine::Text>(true)->text(),
            game::TextUtils::FormatMulitText("skin_text_get_ball", Localised("ball_202")));
}

// Ball 205 bought from its cell and from its preview ends the same way; too few diamonds take
// nothing from either place.
TEST_F(SkinTest, BuyingBall205FromTheCellOrThePreview) {
  const int price = game::TemplateManager::Instance().GetBallTemplate().Find(205)->price;
  ASSERT_GT(price, 0);
  for (bool fromPreview : {false, true}) {
    for (int coins : {price - 1, price + 100}) {
      SCOPED_TRACE(std::string(fromPreview ? "preview" : "cell") + " " + std::to_string(coins));
      game::GameDatas& data = SaveManager::Status().gameData;
      data.ballList = data.efxlList = {201};
      data.ballSkin = data.efxSkin = 201;
      SetRecord(3, coins);
      PanelSkin& skin = OpenSkin();
      const std::vector<int> before = Order(skin);
      const int events = skinEvents;
      if (fromPreview) {
        PanelSkinPreview& preview = Preview(game::SkinType::Ball, 205);
        Click(preview.BtnBuy);
        EXPECT_EQ(IsOpen<PanelSkinPreview>(), coins < price);
        // The shop's cells show again once the preview is gone (they are put away under it).
        engine::PanelManager::Of().Close<PanelSkinPreview>();
        engine->TickFrames(2);
      } else {
        Click(BallCell(skin, 205)->BtnBuy);
      }
      const bool bought = coins >= price;
      EXPECT_EQ(SaveManager::GetCoins(), bought ? coins - price : coins);
      EXPECT_EQ(SaveManager::HaveBallSkin(205), bought);
      EXPECT_EQ(SaveManager::HaveEfxSkin(205), bought);
      EXPECT_EQ(SaveManager::GetBallSkin(), bought ? 205 : 201);
      EXPECT_EQ(SaveManager::GetEfxSkin(), bought ? 205 : 201);
      EXPECT_EQ(skinEvents, events + (bought ? 1 : 0));
      EXPECT_EQ(On(BallCell(skin, 205)->BtnInUse), bought);
      EXPECT_EQ(On(BallCell(skin, 205)->BtnBuy), !bought);
      EXPECT_EQ(On(BallCell(skin, 201)->BtnUse), bought);
      EXPECT_EQ(EfxCell(skin, 205)->BtnInUse->activeSelf(), bought);
      EXPECT_EQ(Order(skin), before);
      engine::PanelManager::Of().CloseAll();
      engine->TickFrames(1);
    }
  }
}

// A reward-only ball shows its stage lock and no way to buy or use it, whatever the stage.
TEST_F(SkinTest, ARewardBallShowsOnlyItsLockAtAnyStage) {
  for (int stage : {1, 500}) {
    SetRecord(stage, 10000);
    PanelSkin& skin = OpenSkin();
    BallSkinItem* lollipop = BallCell(skin, 211);
    EXPECT_TRUE(On(lollipop->LockBg));
    EXPECT_EQ(lollipop->TextLock->GetComponentInChildren<engine::Text>(true)->text(),
              Localised("common_stage", 30));
    for (engine::GameObject* g : {lollipop->BtnBuy, lollipop->BtnUse, lollipop->BtnInUse})
      EXPECT_FALSE(On(g)) << stage;
    skin.Close();
  }
}

// A trial taken on the home screen holds for the next level only: won or lost, the chosen
// ball comes back. The free trials taken stay taken across a restart.
TEST_F(SkinTest, ATrialFromHomeEndsWithTheNextLevelWonOrLost) {
  for (game::GameState end : {game::GameState::NEXT, game::GameState::DEAD}) {
    SCOPED_TRACE(static_cast<int>(end));
    SaveManager::SetBallSkin(204);  // the player's choice
    Open<game::PanelHome>();
    PanelSkin& skin = OpenSkin();
    const int left = game::SkinShop::TrialsLeft(BallCell(skin, 208)->param);
    ASSERT_GT(left, 0);
    Click(BallCell(skin, 208)->BtnTry);
    EXPECT_EQ(SaveManager::GetBallSkin(), 208);
    EXPECT_TRUE(On(BallCell(skin, 208)->BtnInUse));
    EXPECT_FALSE(SaveManager::HaveBallSkin(208));
    EfxSkinitem* wave = EfxCell(skin, end == game::GameState::NEXT ? 217 : 218);
    ASSERT_TRUE(game::SkinShop::TakeTrial(wave->param));
    EXPECT_TRUE(wave->BtnInUse->activeSelf());
    level->controller->ChangeState(end);
    EXPECT_EQ(SaveManager::GetBallSkin(), 204);
    EXPECT_EQ(SaveManager::GetEfxSkin(), 201);
    // The effect cell is back to its lock once the trial has ended.
    game::SkinShop::UseEfx(201);
    EXPECT_FALSE(wave->BtnInUse->activeSelf());
    EXPECT_TRUE(wave->LockBg->activeSelf());
    skin.Close();
    EXPECT_EQ(game::SkinShop::TrialsLeft(BallCell(skin, 208)->param), left - 1);
  }
  // Both trials of the burger are gone: its try button stays in sight but does nothing.
  PanelSkin& skin = OpenSkin();
  engine::GameObject* tryButton = BallCell(skin, 208)->BtnTry;
  EXPECT_TRUE(On(tryButton));
  EXPECT_FALSE(tryButton->GetComponent<engine::Button>()->interactable());
  skin.Close();
  Restart();
  StartManagers();
  EXPECT_EQ(SaveManager::GetBallTries(208), 2);
}

// The first visit to the effect tab takes the reminder off the home, level and skin screens
// for good.
TEST_F(SkinTest, TheEffectTabClearsTheReminderForGood) {
  game::PanelHome* home = Open<game::PanelHome>();
  home->OnBtnSkinClick();
  engine->TickFrames(1);
  PanelSkin& skin = *engine::PanelManager::Of().Get<PanelSkin>();
  EXPECT_TRUE(On(skin.ImgCircle));
  EXPECT_TRUE(On(level->gameObject().Find("HudTop/BtnSkin/ImgCircle")));
  skin.OnBtnUnSelect();
  EXPECT_TRUE(On(skin.ImgCircle));
  skin.OnEfxUnSelect();
  EXPECT_FALSE(On(skin.ImgCircle));
  EXPECT_TRUE(On(skin.EfxLayout));
  EXPECT_TRUE(skin.isEfxTab());
  Click(skin.BtnClose);
  EXPECT_FALSE(home->ImgCircle->activeSelf());
  EXPECT_FALSE(level->gameObject().Find("HudTop/BtnSkin/ImgCircle")->activeSelf());
  Restart();
  StartManagers();
  EXPECT_FALSE(SaveManager::GetBool(game::GameConfig::SKIN_CIRCLE, true));
}

// The demo plays the effect cells in their order, 2 s apart, while the effect tab is shown.
TEST_F(SkinTest, TheDemoPlaysEachEffectCellInTurn) {
  PanelSkin& skin = OpenSkin();
  skin.OnEfxUnSelect();
  EfxSkinitem* first = skin.efxCells[0];
  engine->TickSeconds(2.1);
  EXPECT_TRUE(first->efx->activeSelf());
  EXPECT_FALSE(first->ImgBoard->gameObject().activeSelf());
  engine->TickSeconds(1.0);
  EXPECT_FALSE(first->efx->activeSelf());
  EXPECT_TRUE(first->ImgBoard->gameObject().activeSelf());
  EXPECT_FALSE(skin.efxCells[1]->efx->activeSelf());
  engine->TickSeconds(1.0);
  EXPECT_TRUE(skin.efxCells[1]->efx->activeSelf());
  skin.OnBtnUnSelect();
  engine->TickSeconds(3.0);
  EXPECT_FALSE(skin.efxCells[2]->efx->activeSelf());
}

// A skin event mid-volley reaches the launcher and every ball in the air.
TEST_F(SkinTest, ATrialMidVolleyDressesTheLauncherAndTheFlyingBalls) {
  ASSERT_TRUE(game::PutLevelInState(*engine, game::LevelShot::Volley));
  game::SkinShop::TryBall(216, true);
  engine->TickFrames(1);
  const std::string sprite = game::TemplateManager::Instance().GetBallTemplate().Find(216)->img;
  game::BallGroup* launcher = level->ballController;
  ASSERT_NE(launcher, nullptr);
  EXPECT_EQ(launcher->ballUI()->GetComponent<engine::Image>()->sprite()->name, sprite);
  int flying = 0;
  for (const auto& handle : launcher->balls) {
    game::Ball* ball = handle.Get();
    if (!ball || !ball->gameObject().activeSelf()) continue;
    ++flying;
    EXPECT_EQ(ball->gameObject().GetComponent<engine::Image>()->sprite()->name, sprite);
  }
  EXPECT_GT(flying, 0);
}

// Through real touches: home, the skin button, the effect tab, a cell, its preview, Use, and
// back home.
TEST_F(SkinTest, FromHomeToAnEffectInUseByTouch) {
  game::PanelHome* home = Open<game::PanelHome>();
  ASSERT_NE(home->BtnSkin, nullptr);
  Tap(*home, "BtnSkin");
  auto* skin = engine::PanelManager::Of().Get<PanelSkin>();
  ASSERT_TRUE(IsOpen<PanelSkin>());
  Tap(*skin, "BtnEffectUnSelect");
  ASSERT_TRUE(skin->isEfxTab());
  EfxSkinitem* cell = skin->efxCells[0];
  ASSERT_FALSE(SaveManager::HaveEfxSkin(cell->param.id));
  // Own the effect so the preview offers Use.
  SaveManager::Status().gameData.efxlList.push_back(cell->param.id);
  Tap(*skin, cell->gameObject().name() + "/ImgBoard");
  ASSERT_TRUE(IsOpen<PanelSkinPreview>());
  auto* preview = engine::PanelManager::Of().Get<PanelSkinPreview>();
  Tap(*preview, "BtnUse");
  EXPECT_FALSE(IsOpen<PanelSkinPreview>());
  EXPECT_EQ(SaveManager::GetEfxSkin(), cell->param.id);
  EXPECT_TRUE(On(cell->BtnInUse));
  Tap(*skin, "BtnClose");
  EXPECT_EQ(engine::PanelManager::Of().Top(), home);
  EXPECT_FALSE(home->ImgCircle->activeSelf());
}

// Through real touches: a chest holding a ball, Customize, and the skin screen shows the ball
// in use.
TEST_F(SkinTest, AChestsBallLeadsToTheSkinScreenByTouch) {
  SetRecord(32, 0, 19);  // stage 31 just won
  auto won = std::make_shared<game::PanelGameOverData>();
  won->GameWin = true;
  won->StarCount = 2;
  game::LevelScreens::Of().Open(game::LevelScreen::GameOver, won);
  engine->TickFrames(1);
  auto* result = engine::PanelManager::Of().Get<game::PanelGameOver>();
  ASSERT_TRUE(IsOpen<game::PanelGameOver>());
  Tap(*result, "SpineBox");
  auto* pop = engine::PanelManager::Of().Get<game::PanelPopAward>();
  ASSERT_TRUE(IsOpen<game::PanelPopAward>());
  ASSERT_TRUE(pop->haveBall);
  Tap(*pop, "BtnAwardGet");
  ASSERT_TRUE(IsOpen<PanelSkin>());
  auto* skin = engine::PanelManager::Of().Get<PanelSkin>();
  EXPECT_EQ(engine::PanelManager::Of().Top(), skin);
  BallSkinItem* cell = BallCell(*skin, SaveManager::GetBallSkin());
  ASSERT_NE(cell, nullptr);
  EXPECT_NE(cell->param.id, 201);
  EXPECT_TRUE(On(cell->BtnInUse));
}

// The catalogue's skin events, in the order the player's steps send them, with the skin id
// where the catalogue names one.
TEST_F(SkinTest, EachStepOnTheSkinScreensReportsItsEvent) {
  std::vector<std::string> sent;
  game::AnalyticManager::Instance().SetObserver([&sent](const game::AnalyticOutcome& o) {
    std::string line = o.name;
    if (o.params && o.params->count("ball")) line += " " + o.params->at("ball").ToText();
    sent.push_back(line);
  });
  SetRecord(3, 1000);
  game::PanelHome* home = Open<game::PanelHome>();
  home->OnBtnSkinClick();
  engine->TickFrames(1);
  PanelSkin& skin = *engine::PanelManager::Of().Get<PanelSkin>();
  BallSkinItem* baseball = BallCell(skin, 202);
  Click(baseball->BtnTry);
  Click(BallCell(skin, 205)->BtnBuy);
  baseball->OnBtnShowPop();
  engine::PanelManager::Of().Close<PanelSkinPreview>();
  skin.OnEfxUnSelect();
  EfxSkinitem* bat = EfxCell(skin, 203);
  bat->OnBtnShowPop();
  engine::PanelManager::Of().Close<PanelSkinPreview>();
  game::SkinShop::TakeTrial(bat->param);
  skin.OnBtnUnSelect();
  level->OnBtnSkin();
  game::AnalyticManager::Instance().SetObserver({});
  const std::vector<std::string> expected = {
      "click_skin_home", "try_skin", "buy_skin 205",    "ball_skin 202",      "click_skin_efx",
      "click_efx 203",   "try_efx",  "click_skin_ball", "click_skin_gameplay"};
  EXPECT_EQ(sent, expected);
}

}  // namespace
}  // namespace screens_test
