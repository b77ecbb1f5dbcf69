#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/events/event_bus.h"
#include "engine/ui/button.h"
#include "engine/ui/event_records.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/data/data_events.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/level/level_events.h"
#include "game/screens/content_fault_notice.h"
#include "game/screens/panel_home.h"
#include "game/screens/panel_preview.h"
#include "screens_test.h"

namespace screens_test {
namespace {

using engine::PanelManager;
using game::PanelPreview;

// Fourteen rows; from the top: a numbered brick of life 5, an extra-ball item and a hidden
// grade item (type 3) in row 14; a brick of life 1 and a row blast in row 12; a brick of life
// 2 in row 5, the preview's bottom row.
std::string FixtureLevel() {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"1,0,0,16,0,30,0,0,0,0,0", "5,0,0,1,0,1,0,0,0,0,0"},
      {"0,0,0,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,0,0,0"},
      {"0,1,6,0,0,0,0,0,0,0,0", "0,1,3,0,0,0,0,0,0,0,0"},
      {"0,0,0,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,0,0,0"},
      {"0,0,0,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,0,0,0"},
      {"0,0,0,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,0,0,0"},
      {"0,0,0,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,0,0,0"},
      {"0,0,0,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,0,0,0"},
      {"0,0,0,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,0,0,0"},
      {"0,0,0,0,1,0,0,0,0,0,0", "0,0,0,0,2,0,0,0,0,0,0"},
      {"0,0,0,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,0,0,0"},
      {"0,0,0,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,0,0,0"},
      {"0,0,0,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,0,0,0"},
      {"0,0,0,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,0,0,0"},
  };
  std::string text;
  for (int layer = 0; layer < 2; ++layer) {
    text += "[layer]\ntype=Tile Layer " + std::to_string(layer + 1) + "\ndata=\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
      text += layer == 0 ? rows[r].first : rows[r].second;
      text += r + 1 < rows.size() ? ",\n" : ".\n";
    }
  }
  return text;
}
constexpr int kFixtureStage = 9001;

class PanelPreviewTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    engine->Get<engine::ResourceLoader>().AddTextProvider(
        [](std::string_view name) -> std::optional<std::string> {
          if (name == "Maps/mapdata" + std::to_string(kFixtureStage)) return FixtureLevel();
          if (name == "Maps/mapdata" + std::to_string(kFixtureStage + 1)) return "not a level";
          return std::nullopt;
        });
    StartManagers();
  }

  void SetStage(int stage) { game::SaveManager::Status().gameData.level = stage; }

  PanelPreview& OpenPreview() { return *PanelManager::Of().Open<PanelPreview>(); }

  std::vector<engine::GameObject*> Cells(PanelPreview& p) {
    std::vector<engine::GameObject*> out;
    for (std::size_t i = 0; i < p.Content->childCount(); ++i) out.push_back(p.Content->child(i));
    return out;
  }
};

TEST(PanelPreviewTier, BandsOfTheLargestLifeOverSix) {
  const double band = PanelPreview::RoundBand(5.0f / 6.0f);
  EXPECT_DOUBLE_EQ(band, 0.833);
  struct Case {
    int life, tier;
  };
  // Tier 5 is skipped at A = 5: 4.165 < 5 <= 4.998 does not hold, 4.998 < 5 does.
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{5, 6}}) {
    EXPECT_EQ(PanelPreview::ColourTier(band, c.life), c.tier) << "life " << c.life;
  }
  // Three decimals, halves to even.
  EXPECT_DOUBLE_EQ(PanelPreview::RoundBand(0.0625f), 0.062);
  EXPECT_DOUBLE_EQ(PanelPreview::RoundBand(0.0375f), 0.038);
}

TEST_F(PanelPreviewTest, TheGridIsAsTallAsTheTallestRowAndScrolledToItsBottom) {
  SetStage(kFixtureStage);
  PanelPreview& p = OpenPreview();
  ASSERT_NE(p.Content, nullptr);
  const float cell = p.itemWith(11);
  ASSERT_GT(cell, 0);
  EXPECT_FLOAT_EQ(p.Content->transform().size().y, 14 * cell);
  EXPECT_FLOAT_EQ(p.Content->transform().size().x, 11 * cell);
  ASSERT_EQ(Cells(p).size(), 6u);

  auto& blocks = p.DataAs<game::PanelPreviewData>().blocks;
  ASSERT_EQ(blocks.size(), 6u);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const game::BlockData& b = *blocks[i];
    engine::RectTransform& t = Cells(p)[i]->transform();
    EXPECT_FLOAT_EQ(t.anchoredPosition().x, cell * b.posX + cell / 2);
    EXPECT_FLOAT_EQ(t.anchoredPosition().y, cell * (b.posY - 5) + cell / 2);
    EXPECT_FLOAT_EQ(t.sizeDelta().x, cell);
  }
  // The life-2 brick of row 5 sits in the bottom row.
  EXPECT_EQ(blocks[5]->posY, 5);
  EXPECT_FLOAT_EQ(Cells(p)[5]->transform().anchoredPosition().y, cell / 2);
  // The grid (14 cells) is taller than the view, which shows its bottom.
  EXPECT_NEAR(p.Scroll_View->verticalNormalizedPosition(), 0, 1e-5);
}

TEST_F(PanelPreviewTest, EachKindOfBrickTakesItsPicture) {
  SetStage(kFixtureStage);
  PanelPreview& p = OpenPreview();
  auto cells = Cells(p);
  auto& blocks = p.DataAs<game::PanelPreviewData>().blocks;
  auto spriteOf = [&](std::size_t i) {
    const engine::Sprite* s = cells[i]->GetComponent<engine::Image>()->sprite();
    return s ? s->name : std::string("(none)");
  };
  // Reading order: life 5, item 16, grade item 30, life 1, row blast, life 2. A = 5.
  EXPECT_NEAR(blocks[0]->intervalLife, 0.833f, 1e-6);
  EXPECT_EQ(spriteOf(0), "brick_img_square_6");
  EXPECT_EQ(spriteOf(1), "buff_img_add");
  EXPECT_FALSE(cells[2]->GetComponent<engine::Image>()->enabled());
  EXPECT_EQ(spriteOf(3), "brick_img_square_1");
  EXPECT_EQ(spriteOf(4), "brick_img_h");
  EXPECT_EQ(spriteOf(5), "brick_img_square_2");
}

TEST_F(PanelPreviewTest, OpeningAgainRedrawsTheGridInsteadOfAddingToIt) {
  SetStage(kFixtureStage);
  OpenPreview();
  PanelPreview& p = OpenPreview();
  engine->Tick();
  EXPECT_EQ(Cells(p).size(), 6u);
}

TEST_F(PanelPreviewTest, EveryStageIsNamedAndFromTheBoosterStageOnTheGaugeShowsToo) {
  for (int stage : {4, 5}) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    SetStage(stage);
    PanelPreview& p = OpenPreview();
    EXPECT_TRUE(p.TextStage->gameObject().activeSelf());
    EXPECT_EQ(p.BoosterLayout->activeSelf(), stage >= 5);
    EXPECT_EQ(p.TextStage->text(), "Stage " + std::to_string(stage));
    p.Close();
  }
}

TEST_F(PanelPreviewTest, TheNeedleSwingsToTheStreakLevel) {
  SetStage(5);
  // Level 0 leaves the needle at its rest.
  PanelPreview& idle = OpenPreview();
  engine->TickSeconds(2);
  EXPECT_FLOAT_EQ(idle.SingLayout->transform().localRotation(), 0);
  idle.Close();

  for (int i = 0; i < 3; ++i) game::SaveManager::AddBoosterLevel();
  ASSERT_EQ(game::SaveManager::GetBooseterLevel(), 3);
  engine->time().SetTimeScale(0);  // the needle runs on real time
  PanelPreview& p = OpenPreview();
  engine->TickSeconds(0.5);
  EXPECT_NE(p.SingLayout->transform().localRotation(), -90);
  engine->TickSeconds(0.51);
  EXPECT_NEAR(p.SingLayout->transform().localRotation(), -90, 1e-3);
  engine->time().SetTimeScale(1);
}

TEST_F(PanelPreviewTest, TheStreakTimerShowsItsTimeLeftAlsoAfterAReopen) {
  SetStage(5);
  for (int open = 0; open < 2; ++open) {
    SCOPED_TRACE("open " + std::to_string(open + 1));
    PanelPreview& p = OpenPreview();
    game::TimerEvent other{100, "LUCKY"};
    engine::EventBus::Of().Send(other);
    EXPECT_EQ(p.TextTimer->text(), open == 0 ? "" : "Ends in 01:02:05");
    game::TimerEvent tick{3725.9f, "BOOSTER"};
    engine::EventBus::Of().Send(tick);
    EXPECT_EQ(p.TextTimer->text(), "Ends in 01:02:05");
    p.Close();
  }
  // A closed preview does not listen.
  engine::EventBus::Of().Send(game::TimerEvent{5, "BOOSTER"});
  EXPECT_EQ(PanelManager::Of().Get<PanelPreview>()->TextTimer->text(), "Ends in 01:02:05");
  // With a streak running, the time left shows as the preview opens, before the first tick.
  game::SaveManager::AddBoosterLevel();
  EXPECT_EQ(OpenPreview().TextTimer->text(), "Ends in 24:00:00");
}

TEST_F(PanelPreviewTest, ClosingThePreviewOverHomeLeavesHomeAsItWas) {
  int homeOpens = 0;
  engine::EventBus::Of().Register<engine::GEventOnPanelOpen>(
      this, [&](engine::GEventOnPanelOpen& e) {
        if (e.panelName == game::PanelHome::kPanelName) ++homeOpens;
      });
  PanelManager::Of().Open<game::PanelHome>();
  PanelManager::Of().Get<game::PanelHome>()->OnBtnPlayClick();
  ASSERT_TRUE(PanelManager::Of().IsOpen<PanelPreview>());
  PanelManager::Of().Get<PanelPreview>()->OnBtnClose();
  EXPECT_FALSE(PanelManager::Of().IsOpen<PanelPreview>());
  EXPECT_TRUE(PanelManager::Of().IsOpen<game::PanelHome>());
  EXPECT_EQ(homeOpens, 1);

  // Closed from over the level screen (home not open), it brings home back.
  PanelManager::Of().Close<game::PanelHome>();
  PanelManager::Of().Open<PanelPreview>()->OnBtnClose();
  EXPECT_TRUE(PanelManager::Of().IsOpen<game::PanelHome>());
  EXPECT_EQ(homeOpens, 2);
  engine::EventBus::Of().UnregisterAll(this);
}

// Damaged content is told and the player goes on from a screen that works.
TEST_F(PanelPreviewTest, ContentThatCannotBeUsedIsToldAndLeadsBackToAWorkingScreen) {
  auto& notice = engine->scene().CreateObject("Faults").AddComponent<game::ContentFaultNotice>();
  // A stage that cannot be read is shown as such, and not offered for play.
  SetStage(kFixtureStage + 1);
  PanelPreview& p = OpenPreview();
  ASSERT_NE(p.BtnPlay, nullptr);
  EXPECT_FALSE(p.BtnPlay->gameObject().activeSelf());
  EXPECT_NE(notice.shownText().find("9002"), std::string::npos) << notice.shownText();
  EXPECT_TRUE(LogContains("mapdata9002: no brick layer"));
  SetStage(kFixtureStage);
  OpenPreview();
  EXPECT_TRUE(p.BtnPlay->gameObject().activeSelf());
  for (int i = 0; i < 4 * 60; ++i) engine->Tick(1 / 60.0);
  EXPECT_EQ(notice.shownText(), "");

  // A screen that cannot open over nothing: the home screen opens in its place.
  PanelManager::Of().CloseAll();
  engine::EventBus::Of().Send(engine::GEventPanelFault{"PanelGame", "layouts/panelgame.json: x"});
  EXPECT_FALSE(notice.shownText().empty());
  engine->Tick(1 / 60.0);
  EXPECT_TRUE(PanelManager::Of().IsOpen<game::PanelHome>());
  EXPECT_EQ(engine->exitStatus(), 0);

  // A stage found unreadable as the level starts closes the level for the home screen.
  PanelManager::Of().CloseAll();
  engine::EventBus::Of().Send(game::StageUnreadableEvent{7, "mapdata7: x"});
  engine->Tick(1 / 60.0);
  EXPECT_TRUE(PanelManager::Of().IsOpen<game::PanelHome>());
  EXPECT_NE(notice.shownText().find('7'), std::string::npos);

  // Without a home screen there is nothing to go back to: the game stops, saying why.
  engine::EventBus::Of().Send(engine::GEventPanelFault{"PanelHome", "layouts/panelhome.json: x"});
  EXPECT_EQ(engine->exitStatus(), 1);
}

}  // namespace
}  // namespace screens_test
