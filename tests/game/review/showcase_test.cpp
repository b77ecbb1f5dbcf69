/*
 * Builds the board showcase twice, first plain and then with its blast, and checks the log and the
 * rendered picture. Each pass restarts the engine, installs an offscreen renderer that also serves
 * as the sprite library's texture factory, runs two frames and reads the pixels back.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/art/sprite_library.h"
#include "engine/core/engine.h"
#include "engine/render/sdl_renderer.h"
#include "game/review/board_showcase.h"
#include "support/engine_test.h"

namespace {

class ShowcaseTest : public testing_support::EngineTest {};

// Both scenes build without a single error line and draw the board. Set BV_SHOT_DIR to keep
// the pictures.
TEST_F(ShowcaseTest, BothScenesBuildCleanlyAndDraw) {
  for (bool blast : {false, true}) {
    SCOPED_TRACE(blast);
    RestartEngine();
    logLines.clear();
    auto r = std::make_unique<engine::SdlRenderer>(*engine);
    ASSERT_TRUE(r->CreateOffscreen(540, 960));
    engine::SdlRenderer* sdl = r.get();
    engine::Renderer& renderer = engine->Install<engine::Renderer>(std::move(r));
    engine::SpriteLibrary::Of().SetTextureFactory(sdl);
    game::BuildBoardShowcase(*engine, blast);
    engine->TickFrames(2);
    for (const std::string& line : logLines) {
      // The search leaves out the first letter so that it catches both "Error" and "error".
      EXPECT_EQ(line.find("rror"), std::string::npos) << line;
    }
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.ReadPixels(pixels, w, h));
    int bright = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
      bright += pixels[i] + pixels[i + 1] + pixels[i + 2] > 400;
    EXPECT_GT(bright, 5000) << "the bricks should light the board";
    if (const char* dir = std::getenv("BV_SHOT_DIR")) {
      renderer.SaveScreenshot(std::string(dir) + (blast ? "/board-blast.png" : "/board.png"));
    }
    // The library was given a bare pointer to a renderer the engine now owns, so unhook it before
    // the next restart.
    engine::SpriteLibrary::Of().SetTextureFactory(nullptr);
  }
}

}  // namespace
