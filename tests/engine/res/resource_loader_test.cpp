/*
 * Checks how the loader turns a resource name into a text or a prefab. Each test writes its own
 * small files into a temporary folder that serves as the loader's root, then asks for them by
 * name. Texts come from a file first and from registered providers second, and names that would
 * leave the root get no answer from either. The last test covers prefab lookups where a layout and
 * an effect share a name.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/res/resource_loader.h"
#include "support/engine_test.h"

namespace {

using engine::ResourceLoader;

class ResourceTextTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Write("Template/BallTemplate.txt", "ball table");
    Write("Maps/mapdata7.txt", "level 7");
    Write("Maps/mapdata7", "level 7 without extension");  // the name as given wins
    Write("data/conf.json", "{}");
    Write("data/notes.txt.json", "never read");
    loader().SetRoot(assets.path());
  }
  void Write(const std::string& rel, const std::string& text) {
    auto file = assets.path() / rel;
    // Parent folders are made on demand, so a test can name a nested file directly. The temporary
    // stream closes at the end of its statement, which puts the text on disk before the loader
    // reads it.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  ResourceLoader& loader() { return engine->Get<ResourceLoader>(); }
  testing_support::TempDir assets;
};

TEST_F(ResourceTextTest, NamesMapToFilesUnderTheRoot) {
  struct Case {
    const char* name;
    // An empty optional means no text was found, which stays distinct from a file that exists but
    // is empty.
    std::optional<std::string> text;
  } cases[] = {
      {"Template/BallTemplate", "ball table"},
      {"resources://Template/BallTemplate", "ball table"},
      {"Template/BallTemplate.txt", "ball table"},
      {"Maps/mapdata7", "level 7 without extension"},
      {"resources://Maps/mapdata7.txt", "level 7"},
      {"data/conf", "{}"},
      {"data/notes", std::nullopt},  // only ".txt" or ".json", not both
      {"Template/Missing", std::nullopt},
      {"Template", std::nullopt},  // a folder is not a text
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(loader().LoadText(c.name), c.text);
  }
}

TEST_F(ResourceTextTest, NamesCannotLeaveTheRoot) {
  // A file beside the root that an escaping name would reach.
  Write("../outside.txt", "secret");
  // Covers climbing at the start, climbing after first stepping into a folder, climbing behind the
  // prefix, an absolute path, a backslash as separator, and a bare "..".
  const char* refused[] = {
      "../outside",  "Maps/../../outside", "resources://../outside",
      "/etc/passwd", "Maps\\mapdata7",     "..",
  };
  // This provider answers any name. If a refused name fell through to the providers, the result
  // would be "provided" instead of nothing.
  loader().AddTextProvider([](std::string_view) { return std::optional<std::string>("provided"); });
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    EXPECT_EQ(loader().LoadText(name), std::nullopt);
    EXPECT_EQ(loader().ResolveText(name), std::nullopt);
  }
  EXPECT_TRUE(LogContains("refused resource name"));
  // The file lies beside the temporary folder and not in it, so it is removed by hand.
  std::filesystem::remove(assets.path() / "../outside.txt");
}

TEST_F(ResourceTextTest, ProvidersAnswerInOrderOnlyForNamesWithoutAFile) {
  std::vector<std::string> asked;
  loader().AddTextProvider([&](std::string_view name) -> std::optional<std::string> {
    asked.emplace_back("first:" + std::string(name));
    if (name == "Maps/mapdata500") return "made by the first";
    return std::nullopt;
  });
  loader().AddTextProvider([&](std::string_view name) -> std::optional<std::string> {
    asked.emplace_back("second:" + std::string(name));
    return "made by the second";
  });
  EXPECT_EQ(loader().LoadText("resources://Maps/mapdata500"), "made by the first");
  EXPECT_EQ(loader().LoadText("Maps/mapdata501"), "made by the second");
  EXPECT_EQ(loader().LoadText("resources://Maps/mapdata7.txt"), "level 7");
  EXPECT_EQ(asked, (std::vector<std::string>{"first:Maps/mapdata500", "first:Maps/mapdata501",
                                             "second:Maps/mapdata501"}));
}

TEST_F(ResourceTextTest, RootDefaultsToTheEngineAssetsFolder) {
  // The new engine starts with a fresh loader, which drops the root that SetUp had set.
  RestartEngine();
  EXPECT_EQ(loader().root(), AssetsDir());
}

}  // namespace

namespace {

// A screen's cell layout may carry the name of an effect (the glow it shows); code that plays
// the effect must get the effect, code that builds the cell the layout.
TEST_F(ResourceTextTest, AnEffectIsFoundBesideALayoutOfTheSameName) {
  // The file names are equal, so the root name written inside each file is what tells which one
  // was loaded.
  Write("layouts/glowcell.json", R"({"name": "cell-layout"})");
  Write("effects/glowcell.json", R"({"name": "cell-effect"})");
  Write("layouts/onlylayout.json", R"({"name": "only-layout"})");
  // With both files present the two calls differ. With only a layout, LoadEffect falls back to it,
  // so both columns expect the same root.
  struct Case {
    const char* name;
    const char* layout;  // the root's name through LoadPrefab
    const char* effect;  // through LoadEffect
  } cases[] = {
      {"glowcell", "cell-layout", "cell-effect"},
      {"onlylayout", "only-layout", "only-layout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const engine::Prefab* layout = loader().LoadPrefab(c.name, &error);
    const engine::Prefab* effect = loader().LoadEffect(c.name, &error);
    ASSERT_NE(layout, nullptr) << error;
    ASSERT_NE(effect, nullptr) << error;
    EXPECT_EQ(layout->root.name, c.layout);
    EXPECT_EQ(effect->root.name, c.effect);
  }
  EXPECT_EQ(loader().LoadEffect("missing"), nullptr);
}

}  // namespace
