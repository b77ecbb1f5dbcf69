/*
 * Takes the game from a bare engine to its home screen and checks what start-up leaves behind.
 * Most of the work happens inside the call that builds the start scene, so saved records, screen
 * size, language and asset root must be set before it; ticks afterwards carry the progress bar,
 * the change to the home screen and the banner. Tests that go through several cases restart first,
 * so that one case's scene doesn't leak into the next.
 */
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/null_sound_backend.h"
#include "engine/audio/sound_player.h"
#include "engine/events/event_bus.h"
#include "engine/platform/device.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_records.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/text.h"
#include "game/board/board_manager.h"
#include "game/board/particle_manager.h"
#include "game/data/android_utils.h"
#include "game/data/game_config.h"
#include "game/data/language_manager.h"
#include "game/data/remote_config_manager.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/data/template_manager.h"
#include "game/data/timer_manager.h"
#include "game/review/level_scene.h"
#include "game/screens/data_manager.h"
#include "game/screens/game_start.h"
#include "game/screens/panel_gdpr.h"
#include "game/screens/panel_home.h"
#include "game/screens/panel_preload.h"
#include "game/screens/save_notice.h"
#include "game/screens/screen_pictures.h"
#include "screens_test.h"

namespace screens_test {
namespace {

using engine::PanelManager;
using game::PanelHome;
using game::PanelPreload;

class StartUpTest : public ScreensTest {};

// What each start-up item leaves behind, in the order of the items.
std::vector<std::function<bool()>> ItemsDone(
    engine::Engine& e, StartUpTest& test,
    std::function<engine::GameObject*(std::string_view)> find) {
  (void)test;
  // The checks are matched to the start-up items by position, so an item added, removed or moved
  // there needs the same change here. They are closures because each is asked again after later
  // items. The timer check compares addresses: the timer manager must work on the saved list
  // itself, since changes to a copy would not reach the record.
  return {
      [] { return game::AndroidUtils::Instance().hasLibrary(); },
      [] { return game::SaveManager::Status().inited; },
      [] { return game::TemplateManager::Instance().isLoaded(); },
      [] { return game::LanguageManager::Instance().size() > 0; },
      [] { return !game::ParticleManager::Instance().breakPools.empty(); },
      [find] { return find("PointHolder") != nullptr; },
      [] { return game::SaveManager::GetLaunchTime() > 0; },
      [] { return game::BoardManager::Instance().LocateBlock() != nullptr; },
      [&e] { return &e.Get<game::TimerManager>().timerList() == &game::SaveManager::GetTimer(); },
      [] { return game::RemoteConfigManager::Instance().service() != nullptr; },
  };
}

TEST_F(StartUpTest, EachItemRunsAfterTheOnesItReliesOn) {
  auto items = PanelPreload::LoadItems();
  auto done = ItemsDone(*engine, *this, [this](std::string_view n) { return FindObject(n); });
  // Must stop the test on a mismatch, as the loop below indexes `done` by item number.
  ASSERT_EQ(items.size(), done.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(std::string(items[i].name));
    items[i].run();
    // Asks again for the earlier items too, so an item that undoes a previous one is caught. After
    // item 2, for example, checks 0, 1 and 2 must all hold.
    for (std::size_t k = 0; k <= i; ++k)
      EXPECT_TRUE(done[k]()) << "item " << k << " not done after item " << i;
  }
}

// The pictures painted ahead of a stage (its own and the skin screen's, which hold the skin in
// use) are every picture the level holds: one missing from the lists is painted in the
// stage's first frame.
TEST_F(StartUpTest, TheLevelHoldsOnlyPicturesPaintedAhead) {
  StartManagers();
  std::vector<std::string> ahead = game::ScreenPictures::Stage();
  const std::vector<std::string> skin = game::ScreenPictures::Skin();
  ahead.insert(ahead.end(), skin.begin(), skin.end());
  const std::set<std::string> painted(ahead.begin(), ahead.end());
  ASSERT_NE(game::BuildLevelScene(*engine, 150), nullptr);
  // Lets 60 frames pass so that pictures set after the build are seen as well.
  engine->TickFrames(60);
  std::vector<std::string> missing;
  // A std::function held by reference, because the lambda has to call itself for the children.
  std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& g) {
    const auto* image = g.GetComponent<engine::Image>();
    const engine::Sprite* sprite = image ? image->sprite() : nullptr;
    // Images without a sprite, and sprites named "missing", don't count. A picture used by two
    // objects is listed twice, each time with its object's name, which helps to find where it is
    // used.
    if (sprite && sprite->name != "missing" && !painted.count(sprite->name))
      missing.push_back(g.name() + ": " + sprite->name);
    for (std::size_t i = 0; i < g.childCount(); ++i) walk(*g.child(i));
  };
  // Starts from the roots of the whole scene, so objects outside the level's own root are checked
  // too.
  for (std::size_t i = 0; i < engine->scene().rootCount(); ++i) walk(*engine->scene().root(i));
  std::string list;
  for (const std::string& m : missing) list += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << "not painted ahead:" << list;
}

TEST_F(StartUpTest, TheScreenFitsWidthOnlyWhenTwiceAsTallAsWide) {
  struct Case {
    engine::Vec2 screen;
    float match;
  };
  // The limit is a height of exactly twice the width: 2160 / 1080 is 2 and matches width (0),
  // while 2159 / 1080 falls just short and matches height (1).
  for (Case c : {Case{{1440, 2880}, 0}, Case{{1440, 2560}, 1}, Case{{1080, 2160}, 0},
                 Case{{1080, 1920}, 1}, Case{{1080, 2159}, 1}}) {
    SCOPED_TRACE(std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y));
    Restart();
    // Set before the build, as the canvas gets its match value there.
    engine->Get<engine::Device>().SetScreenSize(c.screen);
    game::BuildStartScene(*engine, {});
    engine::Canvas& canvas = PanelManager::Of().rootCanvas();
    EXPECT_EQ(canvas.matchWidthOrHeight(), c.match);
    EXPECT_EQ(canvas.referenceResolution().x, 1080);
    EXPECT_EQ(canvas.referenceResolution().y, 1920);
  }
}

TEST_F(StartUpTest, HomeOpensTwoAndAHalfSecondsAfterTheStartUpReturns) {
  game::BuildStartScene(*engine, {.showLog = true});
  // The start-up ran inside the build: the record and the tables are there at once.
  EXPECT_TRUE(game::SaveManager::Status().inited);
  EXPECT_TRUE(game::TemplateManager::Instance().isLoaded());
  EXPECT_TRUE(PanelManager::Of().IsOpen<PanelPreload>());
  EXPECT_EQ(engine->time().targetFrameRate(), 60);

  // The two waits enclose the 2.5 seconds: at 2.45 the preload panel is still up, at 2.55 the home
  // screen has taken its place.
  engine->TickSeconds(2.45);
  EXPECT_TRUE(PanelManager::Of().IsOpen<PanelPreload>());
  EXPECT_FALSE(PanelManager::Of().IsOpen<PanelHome>());
  engine->TickSeconds(0.1);
  EXPECT_FALSE(PanelManager::Of().IsOpen<PanelPreload>());
  EXPECT_TRUE(PanelManager::Of().IsOpen<PanelHome>());
  // A first start: the consent page opens over the home screen at once.
  EXPECT_EQ(PanelManager::Of().Top(), PanelManager::Of().Get<game::PanelGDPR>());
  // Closing the consent page must uncover the home screen, which shows that it was open
  // underneath.
  PanelManager::Of().Close<game::PanelGDPR>();
  EXPECT_EQ(PanelManager::Of().Top(), PanelManager::Of().Get<PanelHome>());
}

TEST_F(StartUpTest, ATableThatCannotBeReadStopsTheGame) {
  // The shipped assets, but for a Template folder that lacks one table.
  namespace fs = std::filesystem;
  // Removing this folder at the end deletes the links in it, not the shipped files they point to.
  testing_support::TempDir dir;
  // Made absolute because a relative link target would be looked up from the folder that holds the
  // link.
  const fs::path shipped = fs::absolute(engine->Get<engine::ResourceLoader>().root());
  for (const auto& entry : fs::directory_iterator(shipped)) {
    fs::path to = dir.path() / entry.path().filename();
    // Template alone becomes a real folder with copied files; a link to it would bring the
    // left-out table back.
    if (entry.path().filename() != "Template") {
      fs::create_directory_symlink(entry.path(), to);
      continue;
    }
    fs::create_directory(to);
    for (const auto& table : fs::directory_iterator(entry.path())) {
      if (table.path().filename() != "BallTemplate.txt")
        fs::copy_file(table.path(), to / table.path().filename());
    }
  }
  engine->Get<engine::ResourceLoader>().SetRoot(dir.path());

  testing::internal::CaptureStderr();
  // Logging is off here, yet the message about the tables must still reach stderr.
  game::BuildStartScene(*engine, {.showLog = false});
  std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("the game's tables cannot be read"), std::string::npos) << told;
  EXPECT_NE(told.find("BallTemplate"), std::string::npos) << told;
  // The engine is asked to quit and the process keeps running, so the test can go on to check that
  // later items were skipped.
  EXPECT_TRUE(engine->quitRequested());
  EXPECT_EQ(engine->exitStatus(), 1);
  EXPECT_EQ(game::LanguageManager::Instance().size(), 0) << "the items after the tables ran";
  // Longer than the 2.5 seconds after which the home screen would normally open.
  engine->TickSeconds(3);
  EXPECT_FALSE(PanelManager::Of().IsOpen<PanelHome>());
}

TEST_F(StartUpTest, MusicAndSoundSavedOffStayOffFromTheFirstFrame) {
  // Written to the store before the scene is built, so that start-up loads these switches as the
  // player's record.
  ASSERT_TRUE(engine->Get<engine::KeyValueStore>().SaveRaw(
      game::GameConfig::GAME_DATA, R"({"version":1,"level":21,"Music":false,"Sound":false})"));
  auto& sound = engine->Get<engine::SoundPlayer>();
  auto* backend = dynamic_cast<engine::NullSoundBackend*>(&sound.backend());
  ASSERT_NE(backend, nullptr);
  game::BuildStartScene(*engine, {});
  EXPECT_FALSE(sound.musicOn());
  EXPECT_FALSE(sound.soundOn());
  engine->TickSeconds(3);
  ASSERT_TRUE(PanelManager::Of().IsOpen<PanelHome>());
  // A button click gives the player an occasion for a sound while sound is off.
  engine::EventBus::Of().Send(engine::GEventButtonClick{"PanelHome"});
  engine->TickSeconds(0.5);
  EXPECT_EQ(sound.currentMusic(), "bgm_home") << "the music to play once it is switched on";
  EXPECT_EQ(backend->music(), "");
  // The message is evaluated only when the check fails, so front() isn't called on an empty list.
  EXPECT_TRUE(backend->plays().empty()) << backend->plays().front();
}

// A record that cannot be read is told on screen at once, in the player's language, with where
// its copy is kept; the banner goes after a while.
TEST_F(StartUpTest, ARecordKeptAsideIsToldOnScreen) {
  const std::pair<const char*, const char*> languages[] = {{"en", "could not be read"},
                                                           {"zh-Hans", "无法读取你的存档进度"}};
  for (const auto& [language, words] : languages) {
    SCOPED_TRACE(language);
    Restart();
    engine->Get<engine::Device>().SetLanguageOverride(language);
    auto& store = engine->Get<engine::KeyValueStore>();
    // Valid JSON, but an array where the record is an object, so it can't be taken as one.
    ASSERT_TRUE(store.SaveRaw(game::GameConfig::GAME_DATA, "[40]"));
    testing::internal::CaptureStderr();
    game::BuildStartScene(*engine, {});
    engine->Tick();
    std::string told = testing::internal::GetCapturedStderr();
    // Only the fixed start of the copy's name is compared; what follows the last dot is left open.
    EXPECT_NE(told.find("GAME_DATAS.unreadable."), std::string::npos) << told;

    engine::GameObject* banner = FindObject("SaveNotice");
    ASSERT_NE(banner, nullptr);
    auto* text = banner->Find("Text")->GetComponent<engine::Text>();
    EXPECT_NE(text->text().find(words), std::string::npos) << text->text();
    // The player must be shown the full path, not just the file name.
    EXPECT_NE(text->text().find(store.PathOf("brickvolley.db")->string()), std::string::npos);
    EXPECT_NE(text->text().find("GAME_DATAS.unreadable."), std::string::npos) << text->text();
    engine->TickSeconds(game::SaveNotice::kSeconds + 0.5);
    EXPECT_EQ(CountObjects("SaveNotice"), 0) << "the banner goes";
    EXPECT_EQ(engine->exitStatus(), 0) << "the new record saves";
  }
}

TEST_F(StartUpTest, TheProgressBarFillsAndTheBallRollsAcrossIt) {
  game::BuildStartScene(*engine, {.showLog = true});
  auto* preload = PanelManager::Of().Get<PanelPreload>();
  ASSERT_NE(preload->ImgProgress, nullptr);
  ASSERT_NE(preload->ImgPregressBall, nullptr);
  const float startRotation = preload->ImgPregressBall->transform().localRotation();
  EXPECT_EQ(preload->ImgProgress->fillAmount(), 0);
  // Half of the 2.5 seconds. The bounds are wide, so the bar's easing may change as long as it is
  // visibly under way and not yet full.
  engine->TickSeconds(1.25);
  EXPECT_GT(preload->ImgProgress->fillAmount(), 0.3f);
  EXPECT_LT(preload->ImgProgress->fillAmount(), 1.0f);
  // Brings the time to 2.55 seconds, when the preload panel has already closed. The reads below
  // therefore need a closed panel to keep its objects and their final values.
  engine->TickSeconds(1.3);
  EXPECT_FLOAT_EQ(preload->ImgProgress->fillAmount(), 1);
  EXPECT_NEAR(preload->ImgPregressBall->transform().localPosition().x, 400, 1e-3);
  // Two full turns. The angle is compared unwrapped, so a rotation folded back into 0 to 360 would
  // fail here.
  EXPECT_NEAR(preload->ImgPregressBall->transform().localRotation(), startRotation - 720, 1e-3);
}

TEST_F(StartUpTest, TheLogSwitchGovernsEverythingAfterTheEntry) {
  for (bool showLog : {false, true}) {
    SCOPED_TRACE(showLog ? "showLog on" : "showLog off");
    Restart();
    // Switched on before each build, so that silence afterwards can come only from `showLog`.
    engine::Log::SetEnabled(true);
    game::BuildStartScene(*engine, {.showLog = showLog});
    // Drops the lines logged up to the end of the build; the test judges what comes after.
    logLines.clear();
    // A second manager of a kind only warns, and only when diagnostics are on.
    engine->scene().CreateObject("Again").AddComponent<game::DataManager>();
    EXPECT_EQ(LogContains("Instance already set for type game::DataManager"), showLog);
    // With the switch off no line at all may arrive, not just the warning.
    if (!showLog) {
      EXPECT_TRUE(logLines.empty());
    }
  }
  engine::Log::SetEnabled(true);
}

}  // namespace
}  // namespace screens_test
