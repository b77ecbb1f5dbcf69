// Rules of the look that numbers can check, on the scenes a reviewer looks at: the diamond
// counter sits in one place on every screen, the buttons a thumb can reach are big enough and
// never lie over one another, and the streak gauges draw the brick band colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/art/sprite_library.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/fx/animator.h"
#include "engine/fx/fx_components.h"
#include "engine/physics/physics_components.h"
#include "engine/platform/device.h"
#include "engine/render/sdl_renderer.h"
#include "engine/res/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_base.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/ui_components.h"
#include "game/app/game_scenes.h"
#include "game/app/game_setup.h"
#include "game/board/block.h"
#include "game/level/panel_game.h"
#include "game/screens/btn_coin.h"
#include "game/screens/panel_booster_faq.h"
#include "game/screens/panel_home.h"
#include "game/screens/panel_preview.h"
#include "game/screens/panel_skin.h"
#include "game/screens/panel_skin_preview.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// A rect in canvas units (1080 x 1920, y up from the bottom).
struct CanvasRect {
  float left = 0, bottom = 0, right = 0, top = 0;
  float shortSide() const { return std::min(right - left, top - bottom); }
  bool Overlaps(const CanvasRect& o, float slack) const {
    return left + slack < o.right && o.left + slack < right && bottom + slack < o.top &&
           o.bottom + slack < top;
  }
};

class ScreenLookTest : public testing_support::EngineTest {
 protected:
  // Builds `scene` as the game's --screenshot does and lets its panels finish opening. With
  // `drawn` the frames are drawn offscreen at 540 x 960.
  void Show(const std::string& scene, bool drawn = false, const std::string& language = "en") {
    // Each scene on an empty save folder, as --screenshot gives it one of its own.
    engine.reset();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    RestartEngine();
    engine->Get<engine::Device>().SetLanguageOverride(language);
    if (drawn) {
      auto r = std::make_unique<engine::SdlRenderer>(*engine);
      ASSERT_TRUE(r->CreateOffscreen(540, 960));
      engine::SdlRenderer* sdl = r.get();
      renderer_ = &engine->Install<engine::Renderer>(std::move(r));
      engine::SpriteLibrary::Of().SetTextureFactory(sdl);
    }
    engine::ComponentRegistry& registry = engine->Get<engine::ComponentRegistry>();
    engine::RegisterUiComponents(registry);
    engine::RegisterFxComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    game::SetupGameEngine(*engine);
    ASSERT_TRUE(game::MakeSceneCatalog().Build(scene, *engine)) << scene;
    engine->TickFrames(45);
  }

  // A button as the player sees it, and where it sits in the tree (child indices from the
  // root), to tell a button inside another.
  struct ButtonSeen {
    std::string name;
    CanvasRect rect;
    std::vector<std::size_t> place;
    bool Holds(const ButtonSeen& o) const {
      return place.size() < o.place.size() &&
             std::equal(place.begin(), place.end(), o.place.begin());
    }
  };
  // What the look tests read off one screen.
  struct ScreenSeen {
    std::vector<ButtonSeen> buttons;    // the top panel's, that the player can press
    std::optional<CanvasRect> counter;  // the diamond counter the player sees
  };

  // `scene` shown in `language`, measured once for every test that looks at it.
  const ScreenSeen& Seen(const std::string& scene, const std::string& language) {
    static std::map<std::pair<std::string, std::string>, ScreenSeen> seen;
    auto [at, fresh] = seen.try_emplace({scene, language});
    if (!fresh) return at->second;
    Show(scene, false, language);
    for (engine::Button* b : ButtonsOnTop())
      at->second.buttons.push_back(
          {b->gameObject().name(), RectOf(b->gameObject()), PlaceOf(b->gameObject())});
    at->second.counter = VisibleCounter();
    return at->second;
  }

  static std::vector<std::size_t> PlaceOf(const GameObject& g) {
    std::vector<std::size_t> place;
    for (const GameObject* at = &g; at->parent(); at = at->parent()) {
      const GameObject& up = *at->parent();
      for (std::size_t i = 0; i < up.childCount(); ++i)
        if (up.child(i) == at) place.insert(place.begin(), i);
    }
    return place;
  }

  void TearDown() override {
    if (renderer_) engine::SpriteLibrary::Of().SetTextureFactory(nullptr);
    renderer_ = nullptr;
    EngineTest::TearDown();
  }

  static CanvasRect RectOf(const GameObject& g) {
    Vec2 corners[4];
    g.transform().GetWorldCorners(corners);
    // The camera shows 10 world units over the canvas's 1920.
    constexpr float kUnitsPerWorld = 192.0f;
    CanvasRect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Vec2& c : corners) {
      r.left = std::min(r.left, c.x * kUnitsPerWorld + 540);
      r.right = std::max(r.right, c.x * kUnitsPerWorld + 540);
      r.bottom = std::min(r.bottom, c.y * kUnitsPerWorld + 960);
      r.top = std::max(r.top, c.y * kUnitsPerWorld + 960);
    }
    return r;
  }

  // The buttons the player can press now: those of the panel on top.
  std::vector<engine::Button*> ButtonsOnTop() const {
    std::vector<engine::Button*> buttons;
    engine::PanelBase* top = engine::PanelManager::Of().Top();
    if (!top) return buttons;
    top->gameObject().GetComponentsInChildren<engine::Button>(buttons);
    std::erase_if(buttons, [](engine::Button* b) {
      return !b->gameObject().activeInHierarchy() || !b->interactable();
    });
    return buttons;
  }

  // The counter the player sees: the last one drawn, that is the top panel's.
  std::optional<CanvasRect> VisibleCounter() const {
    std::vector<game::BtnCoin*> counters;
    for (std::size_t i = 0; i < engine->scene().rootCount(); ++i)
      engine->scene().root(i)->GetComponentsInChildren<game::BtnCoin>(counters);
    std::optional<CanvasRect> seen;
    engine::PanelBase* top = engine::PanelManager::Of().Top();
    for (game::BtnCoin* c : counters) {
      if (!c->gameObject().activeInHierarchy()) continue;
      if (top && c->gameObject().IsChildOf(top->gameObject())) return RectOf(c->gameObject());
      seen = RectOf(c->gameObject());
    }
    return seen;
  }

  // The pixel (R, G, B) at a canvas point of the drawn frame.
  std::array<int, 3> PixelAt(Vec2 canvas) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer_->ReadPixels(rgba, w, h));
    const int x = static_cast<int>(canvas.x * w / 1080.0f);
    const int y = static_cast<int>((1920.0f - canvas.y) * h / 1920.0f);
    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }

  engine::Renderer* renderer_ = nullptr;
};

// Screens a player meets in a session, from home through a stage to its end and the prizes.
const char* const kScreens[] = {"home-en",
                                "home-quit",
                                "preview-1",
                                "preview-streak",
                                "level",
                                "pause",
                                "pause-affirm",
                                "result-win",
                                "result-loss",
                                "revive",
                                "award",
                                "booster-faq",
                                "booster-detail",
                                "settings-en",
                                "rate-en",
                                "gdpr-en",
                                "skin-balls",
                                "skin-effects",
                                "skin-preview-ball",
                                "luckydraw",
                                "luckydraw-upgrade",
                                "slot-stop"};

// The languages every screen is looked at in.
const char* const kLanguages[] = {"en", "zh-Hans"};

// The scene showing `scene` in `language`: a scene named for English has a Chinese twin.
std::string InLanguage(std::string scene, std::string_view language) {
  if (language != "en" && scene.ends_with("-en")) scene.replace(scene.size() - 3, 3, "-zh");
  return scene;
}

TEST_F(ScreenLookTest, EveryButtonIsAThumbWideAndNoTwoLieOverOneAnother) {
  for (const char* language : kLanguages) {
    for (const char* screen : kScreens) {
      const std::string scene = InLanguage(screen, language);
      SCOPED_TRACE(scene + " (" + language + ")");
      const std::vector<ButtonSeen>& buttons = Seen(scene, language).buttons;
      EXPECT_FALSE(buttons.empty());
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        const ButtonSeen& a = buttons[i];
        EXPECT_GE(a.rect.shortSide(), 119.5f) << a.name;
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
          // A button inside another (a skin cell's buy button) takes the touch first: the
          // cell answers only where none of its own buttons lies.
          const ButtonSeen& b = buttons[j];
          if (a.Holds(b) || b.Holds(a)) continue;
          EXPECT_FALSE(a.rect.Overlaps(b.rect, 0.5f)) << a.name << " and " << b.name;
        }
      }
    }
  }
}

TEST_F(ScreenLookTest, TheDiamondCounterHasOnePlaceAndSizeOnEveryScreen) {
  std::optional<CanvasRect> first;
  for (const char* language : kLanguages) {
    for (const char* screen : {"home-en", "level", "pause", "result-loss", "revive", "skin-balls",
                               "luckydraw", "slot-stop", "luckydraw-upgrade"}) {
      const std::string scene = InLanguage(screen, language);
      SCOPED_TRACE(scene + " (" + language + ")");
      const std::optional<CanvasRect>& counter = Seen(scene, language).counter;
      ASSERT_TRUE(counter.has_value()) << "no counter shows";
      if (!first) first = counter;
      EXPECT_NEAR(counter->left, first->left, 1);
      EXPECT_NEAR(counter->right, first->right, 1);
      EXPECT_NEAR(counter->bottom, first->bottom, 1);
      EXPECT_NEAR(counter->top, first->top, 1);
    }
  }
}

// Every grade banner, through the whole of its pop and fade, stays off the board: it never
// lies over a brick, nor over the rows bricks come down to, on a board come down near it.
TEST_F(ScreenLookTest, TheGradeBannerNeverLiesOverTheBoard) {
  Show("level-grade");
  auto* level = engine::PanelManager::Of().Get<game::PanelGame>();
  ASSERT_NE(level, nullptr);
  GameObject* board = level->gameObject().Find("GameLayout");
  ASSERT_NE(board, nullptr);
  std::vector<CanvasRect> bricks{RectOf(*board)};
  std::vector<game::Block*> blocks;
  board->GetComponentsInChildren<game::Block>(blocks);
  ASSERT_FALSE(blocks.empty()) << "the scene shows no bricks";
  for (game::Block* b : blocks) bricks.push_back(RectOf(b->gameObject()));
  ASSERT_FALSE(level->gradeAnimator.empty());
  for (std::size_t i = 0; i < level->gradeAnimator.size(); ++i) {
    engine::Animator* animator = level->gradeAnimator[i];
    ASSERT_NE(animator, nullptr);
    SCOPED_TRACE(animator->gameObject().name());
    level->ShowGrade(static_cast<int>(i) + 1, {});
    animator->SetSpeed(1);
    for (int step = 0; step < 30 && animator->gameObject().activeSelf(); ++step) {
      const CanvasRect banner = RectOf(animator->gameObject());
      for (const CanvasRect& brick : bricks)
        ASSERT_FALSE(banner.Overlaps(brick, 0))
            << step * 0.05f << " s in, the banner (" << banner.bottom << " to " << banner.top
            << " up) lies over the board or a brick (" << brick.bottom << " to " << brick.top
            << ")";
      animator->Advance(0.05f);
    }
  }
}

// The save-trouble banner on the home screen, in both languages, keeps clear of the logo, of
// Play and of the diamond counter for all its time on show.
TEST_F(ScreenLookTest, TheSaveBannerCoversNothingOnTheHomeScreen) {
  for (const char* language : kLanguages) {
    SCOPED_TRACE(language);
    Show("save-damaged", false, language);
    auto* home = engine::PanelManager::Of().Get<game::PanelHome>();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->isOpen());
    std::vector<GameObject*> banners;
    for (std::size_t i = 0; i < engine->scene().rootCount(); ++i)
      if (GameObject* g = engine->scene().root(i)->Find("SaveNotice")) banners.push_back(g);
    ASSERT_EQ(banners.size(), 1u) << "the banner shows once";
    const CanvasRect banner = RectOf(*banners[0]);
    std::vector<std::pair<std::string, CanvasRect>> needed;
    for (const char* name : {"Logo", "BtnPlay"})
      needed.emplace_back(name, RectOf(*home->gameObject().Find(name)));
    if (std::optional<CanvasRect> counter = VisibleCounter())
      needed.emplace_back("counter", *counter);
    ASSERT_EQ(needed.size(), 3u);
    for (const auto& [name, rect] : needed)
      EXPECT_FALSE(banner.Overlaps(rect, 0))
          << "the banner (" << banner.bottom << " to " << banner.top << " up) covers " << name
          << " (" << rect.bottom << " to " << rect.top << ")";
  }
}

// The streak help over the preview: of the preview, the stage's name and Play show dimmed
// round the help, and nothing the help's edge would cut through (the gauge, the board); all of
// it is back once the help closes.
TEST_F(ScreenLookTest, APopUpOverAPanelCutsNoneOfItsParts) {
  Show("booster-faq");
  auto* preview = engine::PanelManager::Of().Get<game::PanelPreview>();
  ASSERT_NE(preview, nullptr);
  auto shown = [&](const char* name) {
    GameObject* g = preview->gameObject().Find(name);
    return g && g->activeInHierarchy();
  };
  EXPECT_TRUE(shown("TextStage"));
  EXPECT_TRUE(shown("BtnPlay"));
  EXPECT_FALSE(shown("BoosterLayout"));
  EXPECT_FALSE(shown("Scroll_View"));
  engine::PanelManager::Of().Close<game::PanelBoosterFAQ>();
  engine->TickFrames(2);
  for (const char* name : {"TextStage", "BtnPlay", "BoosterLayout", "Scroll_View", "BtnClose"})
    EXPECT_TRUE(shown(name)) << name;
}

// The skin preview over the shop: the shop's grid of cells, which the preview's edge runs
// through, is put away whole, and comes back as it was (no cell moved) once the preview closes.
TEST_F(ScreenLookTest, ThePreviewOverTheShopCutsNoCell) {
  Show("skin-preview-ball");
  auto* shop = engine::PanelManager::Of().Get<game::PanelSkin>();
  ASSERT_NE(shop, nullptr);
  GameObject* grid = shop->gameObject().Find("SkinLayout");
  ASSERT_NE(grid, nullptr);
  EXPECT_FALSE(grid->activeInHierarchy()) << "the preview's edge cuts the shop's cells";
  std::vector<CanvasRect> cells;
  for (std::size_t i = 0; i < grid->childCount(); ++i) cells.push_back(RectOf(*grid->child(i)));
  engine::PanelManager::Of().Close<game::PanelSkinPreview>();
  engine->TickFrames(2);
  ASSERT_TRUE(grid->activeInHierarchy());
  for (std::size_t i = 0; i < grid->childCount(); ++i) {
    const CanvasRect now = RectOf(*grid->child(i));
    EXPECT_NEAR(now.left, cells[i].left, 0.5) << grid->child(i)->name();
    EXPECT_NEAR(now.top, cells[i].top, 0.5) << grid->child(i)->name();
  }
}

// The help page's gauge shows every segment lit: each reads as its brick band, sampled
// halfway between the inner disc and the rim, off the needle.
TEST_F(ScreenLookTest, GaugeSegmentsDrawTheBrickBandColours) {
  const std::array<int, 3> kBands[] = {{0x3F, 0xD0, 0xFF},
                                       {0x3F, 0x8C, 0xFF},
                                       {0x8C, 0x5C, 0xFF},
                                       {0xFF, 0x5C, 0xC8},
                                       {0xFF, 0x8A, 0x3D}};
  Show("booster-faq", true);
  engine::PanelBase* top = engine::PanelManager::Of().Top();
  ASSERT_NE(top, nullptr);
  GameObject* gauge = top->gameObject().Find("Gauge");
  ASSERT_NE(gauge, nullptr);
  const CanvasRect face = RectOf(*gauge);
  const Vec2 centre{(face.left + face.right) / 2, (face.bottom + face.top) / 2};
  const float radius = (face.right - face.left) / 2 * 0.8f;  // inner disc ends at 0.6
  for (int tier = 1; tier <= 5; ++tier) {
    SCOPED_TRACE(tier);
    // Tier 1 is the left end of the half turn; sample both sides of the segment's middle and
    // keep the closer reading (the needle may lie over one of them).
    int best = 1 << 30;
    for (float offset : {-9.0f, 9.0f}) {
      const float degrees = 180.0f - 36.0f * (static_cast<float>(tier) - 0.5f) + offset;
      const float a = degrees * 3.14159265f / 180.0f;
      auto got = PixelAt(centre + Vec2{std::cos(a), std::sin(a)} * radius);
      int far = 0;
      for (int c = 0; c < 3; ++c) far = std::max(far, std::abs(got[c] - kBands[tier - 1][c]));
      best = std::min(best, far);
    }
    EXPECT_LE(best, 8) << "tier " << tier << " strays from its band";
  }
}

}  // namespace
