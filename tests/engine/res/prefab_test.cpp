/*
 * Checks the path from prefab JSON to live objects: parsing text into a Prefab, finding and
 * caching prefab files by name, and building the object tree through registered component
 * factories. SetUp points the loader at the fixture folder and registers a probe component under
 * the type "Probe". A probe pushes its tag into the fixture's list as it wakes, so wake order can
 * be compared as a plain list of strings. Failures are judged by their message text, which leads
 * with the file and then the place inside it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/res/component_registry.h"
#include "engine/res/prefab.h"
#include "engine/res/resource_loader.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;
using engine::Prefab;
using engine::ResourceLoader;
using engine::Vec2;

// A component that records its tag and what it could see when it woke.
class Probe : public engine::Component {
 public:
  std::string tag;
  // Written in Awake: true when both the button's title and a star of the inactive branch could be
  // found from the top of the tree at that moment.
  bool sawWholeTree = false;
  int awakes = 0;
  // The factory captures nothing, so probes reach the fixture's list through this static pointer.
  // While it is null, Awake still counts but logs nothing.
  static inline std::vector<std::string>* awakeLog = nullptr;

  void Awake() override {
    ++awakes;
    // A probe may sit at any depth, so the search starts from the topmost ancestor and not from
    // the probe's own object.
    GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    sawWholeTree = root->Find("BtnPlay/TextPlayTitle") && root->Find("Stars/Star1");
    if (awakeLog) awakeLog->push_back(tag);
  }
};

class PrefabTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Probe::awakeLog = &awakes;
    loader().SetRoot(FixturesDir() / "prefabs");
    engine->Get<engine::ComponentRegistry>().Register(
        "Probe", [](GameObject& go, const nlohmann::json& f) -> std::string {
          // A factory reports failure by returning text and success by returning an empty string.
          // The type is checked before value() runs, because value() throws when the key is
          // present with a type it cannot convert. A missing tag is accepted and becomes empty.
          if (f.contains("tag") && !f["tag"].is_string()) return "tag: expected a text";
          go.AddComponent<Probe>().tag = f.value("tag", "");
          return {};
        });
  }
  void TearDown() override {
    // The static pointer outlives this fixture but the list it points to does not, so it has to be
    // cleared before the fixture is destroyed.
    Probe::awakeLog = nullptr;
    EngineTest::TearDown();
  }
  ResourceLoader& loader() { return engine->Get<ResourceLoader>(); }
  std::string File(const std::string& rel) { return (FixturesDir() / "prefabs" / rel).string(); }
  std::vector<std::string> awakes;
};

TEST_F(PrefabTest, InstantiateBuildsTheTreeBeforeAnyAwake) {
  GameObject& canvas = engine->scene().CreateObject("Canvas");
  // Starts non-empty so that the check below proves a successful call clears the text.
  std::string error = "stale";
  GameObject* panel = loader().Instantiate("panelsample", &canvas, &error);
  ASSERT_NE(panel, nullptr) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(panel->parent(), &canvas);
  EXPECT_EQ(panel->name(), "panelsample");
  ASSERT_EQ(panel->childCount(), 2u);

  GameObject* button = panel->Find("BtnPlay");
  ASSERT_NE(button, nullptr);
  const auto& rt = button->transform();
  EXPECT_EQ(rt.anchorMin(), (Vec2{0.5f, 0.3f}));
  EXPECT_EQ(rt.anchorMax(), (Vec2{0.5f, 0.3f}));
  EXPECT_EQ(rt.pivot(), (Vec2{0.5f, 0}));
  EXPECT_EQ(rt.anchoredPosition(), (Vec2{10, -20}));
  EXPECT_EQ(rt.size(), (Vec2{560, 160}));
  EXPECT_FLOAT_EQ(rt.localRotation(), 15);
  EXPECT_EQ(rt.localScale(), (Vec2{0.5f, 0.5f}));
  // A stretched node without a size fills its parent.
  EXPECT_EQ(panel->transform().anchorMax(), (Vec2{1, 1}));
  EXPECT_EQ(panel->transform().sizeDelta(), (Vec2{0, 0}));

  GameObject* stars = panel->Find("Stars");
  ASSERT_NE(stars, nullptr);
  EXPECT_FALSE(stars->activeSelf());
  EXPECT_EQ(stars->transform().anchorMin(), (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(stars->transform().localScale(), (Vec2{1, 2}));
  // This node carries no components; it matters as the object inside the inactive branch that the
  // probes search for.
  EXPECT_EQ(stars->Find("Star1")->componentCount(), 0u);

  // Parents wake before children; the inactive branch not at all; each saw the whole tree.
  EXPECT_EQ(awakes, (std::vector<std::string>{"root", "button", "title"}));
  for (GameObject* o : {panel, button, panel->Find("BtnPlay/TextPlayTitle")}) {
    auto* probe = o->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->sawWholeTree) << probe->tag;
    EXPECT_EQ(probe->awakes, 1);
  }
  // The component exists and has its tag, so the factory ran for the inactive branch as well; only
  // the waking was held back.
  EXPECT_EQ(stars->GetComponent<Probe>()->awakes, 0);
  EXPECT_EQ(stars->GetComponent<Probe>()->tag, "stars");
}

TEST_F(PrefabTest, AnInactiveRootStaysAsleep) {
  std::string error;
  // The JSON gives no name, so the root takes the one passed as the second argument, "sleeper".
  auto prefab = Prefab::Parse(R"({"active": false, "components": [{"type": "Probe", "tag": "r"}]})",
                              "sleeper", "sleeper.json", error);
  ASSERT_TRUE(prefab) << error;
  GameObject* obj = loader().Instantiate(*prefab, nullptr);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->name(), "sleeper");
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_TRUE(awakes.empty());
  // Activation wakes the object within this call: the tag is expected right after it, with no tick
  // between.
  obj->SetActive(true);
  EXPECT_EQ(awakes, (std::vector<std::string>{"r"}));
}

TEST_F(PrefabTest, PrefabNamesFindLayoutsThenEffectsAndAreCached) {
  struct Case {
    const char* name;
    const char* file;
    const char* rootName;
  } cases[] = {
      {"panelsample", "layouts/panelsample.json", "panelsample"},
      {"ball/eff_sample", "effects/ball/eff_sample.json", "eff_sample"},
      {"eff_glow", "effects/eff_glow.json", "eff_glow"},
      {"resources://eff_glow.json", "effects/eff_glow.json", "eff_glow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Prefab* prefab = loader().LoadPrefab(c.name);
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->file, File(c.file));
    EXPECT_EQ(prefab->root.name, c.rootName);
    // Compares pointers, so the second load must hand back the very same Prefab and not an equal
    // copy.
    EXPECT_EQ(loader().LoadPrefab(c.name), prefab);
  }
  // Taken from the root, this path leads back to an existing layout, yet a name that climbs with
  // ".." still gives null.
  EXPECT_EQ(loader().LoadPrefab("../prefabs/layouts/panelsample"), nullptr);
}

TEST_F(PrefabTest, MalformedNodesNameTheFileAndThePlace) {
  // Each message is the file, the path to the node or field, and the reason. Indexes count from
  // zero, so a bad rect on the second child reads children[1].rect.pos, and a fault in the top
  // value itself has no path at all. Unknown fields are errors too, which makes a misspelt key
  // visible. The number limit also covers component fields, which are checked during parsing,
  // before a factory sees them.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"children": [{"name": "A"}, {"name": "B", "rect": {"pos": [1]}}]})",
       "x.json: children[1].rect.pos: expected [x, y]"},
      {R"({"rect": {"pivot": [0, "a"]}})", "x.json: rect.pivot: expected [x, y]"},
      {R"({"rect": {"anchor": [0, 0]}})", "x.json: rect.anchor: unknown rect field 'anchor'"},
      {R"({"rect": {"rotation": "90"}})", "x.json: rect.rotation: expected a number"},
      {R"({"chidren": []})", "x.json: chidren: unknown node field 'chidren'"},
      {R"({"children": {"name": "A"}})", "x.json: children: expected an array"},
      {R"({"children": [{"name": 5}]})", "x.json: children[0].name: expected a text"},
      {R"({"children": [3]})", "x.json: children[0]: expected a node object"},
      {R"({"active": "yes"})", "x.json: active: expected true or false"},
      {R"({"components": [{"tag": "a"}]})", "x.json: components[0]: missing component \"type\""},
      {R"({"children": [{"children": [{"components": [{"type": 3}]}]}]})",
       "x.json: children[0].children[0].components[0]: missing component \"type\""},
      {R"([1, 2])", "x.json: expected a node object"},
      // Numbers past any layout's: a float of 1e39 is an infinity that reaches the physics.
      {R"({"rect": {"anchorMin": [1e39, 0]}})",
       "x.json: rect.anchorMin: a number out of -1e6..1e6"},
      {R"({"rect": {"rotation": -2e6}})", "x.json: rect.rotation: a number out of -1e6..1e6"},
      {R"({"rect": {"scale": 1e300}})", "x.json: rect.scale: a number out of -1e6..1e6"},
      {R"({"components": [{"type": "Image", "fill": {"amount": [0, 1e39]}}]})",
       "x.json: components[0].fill.amount[1]: a number out of -1e6..1e6"},
  };
  // Recursing 50000 levels down could exhaust the stack, so nesting has to be cut off at a fixed
  // depth and come back as an ordinary error.
  std::string deep = std::string(50000, '[') + std::string(50000, ']');
  std::string deepError;
  EXPECT_FALSE(Prefab::Parse(deep, "x", "x.json", deepError));
  EXPECT_EQ(deepError, "x.json: nested deeper than 64 levels");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(Prefab::Parse(c.text, "x", "x.json", error));
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(PrefabTest, BrokenFileIsReportedOnceAndNeverCrashes) {
  std::string error;
  EXPECT_EQ(loader().LoadPrefab("broken", &error), nullptr);
  // rfind with position 0 is a "starts with" test. Only the file prefix and the line number are
  // pinned, leaving the parser's own wording free.
  EXPECT_EQ(error.rfind(File("layouts/broken.json") + ": ", 0), 0u) << error;
  EXPECT_NE(error.find("line 4"), std::string::npos) << error;
  // A second attempt on the same file fails again but must not log again; the count below covers
  // both attempts.
  EXPECT_EQ(loader().Instantiate("broken", nullptr), nullptr);
  std::size_t reports = 0;
  // Each comparison adds 0 or 1, so the sum is the number of log lines that mention the file.
  for (const auto& line : logLines) reports += line.find("broken.json") != std::string::npos;
  EXPECT_EQ(reports, 1u);

  EXPECT_EQ(loader().LoadPrefab("nothing", &error), nullptr);
  EXPECT_NE(error.find("no layout or effect named 'nothing'"), std::string::npos) << error;
}

TEST_F(PrefabTest, ComponentErrorsNameTheTypeAndDropThePartialTree) {
  struct Case {
    const char* name;
    const char* error;
  } cases[] = {
      {"badtype", "layouts/badtype.json: children[1].components[1]: unknown component type 'Foo'"},
      {"badfield", "layouts/badfield.json: children[0].components[0]: tag: expected a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading succeeds even for these files, because parsing does not look at which component
    // types are registered; the error appears on instantiation.
    const Prefab* prefab = loader().LoadPrefab(c.name);
    ASSERT_NE(prefab, nullptr);
    std::string error;
    EXPECT_EQ(loader().Instantiate(*prefab, nullptr, &error), nullptr);
    EXPECT_EQ(error, (FixturesDir() / "prefabs").string() + "/" + c.error);
    EXPECT_TRUE(LogContains(c.error));
    // Destroyed objects leave at the end of a frame, so one tick passes before checking that no
    // part of the failed tree remains in the scene.
    engine->Tick();
    EXPECT_EQ(engine->scene().Find(c.name), nullptr);
  }
  EXPECT_TRUE(awakes.empty());  // nothing half-built ever woke
  // CheckTypes finds the same unknown type without building objects, and returns an empty string
  // when every type is known.
  EXPECT_EQ(
      loader().CheckTypes(*loader().LoadPrefab("badtype")),
      File("layouts/badtype.json") + ": children[1].components[1]: unknown component type 'Foo'");
  EXPECT_EQ(loader().CheckTypes(*loader().LoadPrefab("panelsample")), "");
}

TEST_F(PrefabTest, AFactoryReadingAWrongFieldTypeGivesAnError) {
  // This factory does no checking of its own: get<int>() on a text throws inside the JSON library.
  // The loader has to turn that exception into a normal error, prefixed with the node path and the
  // type name.
  engine->Get<engine::ComponentRegistry>().Register(
      "Strict", [](GameObject&, const nlohmann::json& f) -> std::string {
        (void)f.at("count").get<int>();
        return {};
      });
  std::string error;
  auto prefab = Prefab::Parse(R"({"components": [{"type": "Strict", "count": "many"}]})", "s",
                              "s.json", error);
  ASSERT_TRUE(prefab);
  EXPECT_EQ(loader().Instantiate(*prefab, nullptr, &error), nullptr);
  // Only the prefix is compared, since what follows is the exception's own wording.
  EXPECT_EQ(error.rfind("s.json: components[0]: Strict: ", 0), 0u) << error;
}

}  // namespace
