#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "support/engine_test.h"

namespace {

std::vector<std::string>* gCalls = nullptr;

// Logs every life-cycle call with the object's name.
class Probe : public engine::Component {
 public:
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void Update() override { Add("Update"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }

 private:
  void Add(const char* what) { gCalls->push_back(gameObject().name() + ":" + what); }
};

class GameObjectTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gCalls = &calls;
  }
  void TearDown() override {
    EngineTest::TearDown();
    gCalls = nullptr;
  }
  engine::Scene& scene() { return engine->scene(); }
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(GameObjectTest, LifeCycleOrderOnAnActiveObject) {
  auto& o = scene().CreateObject("a");
  o.AddComponent<Probe>();
  EXPECT_EQ(calls, (Calls{"a:Awake", "a:OnEnable"}));
  engine->Tick();
  engine->Tick();
  EXPECT_EQ(calls, (Calls{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}));
}

TEST_F(GameObjectTest, InactiveObjectIsAwokenOnFirstActivation) {
  auto& parent = scene().CreateObject("p");
  parent.SetActive(false);
  auto& child = scene().CreateObject("c", &parent);
  child.AddComponent<Probe>();
  engine->Tick();
  EXPECT_TRUE(calls.empty());
  parent.SetActive(true);
  EXPECT_EQ(calls, (Calls{"c:Awake", "c:OnEnable"}));
  parent.SetActive(false);
  EXPECT_EQ(calls.back(), "c:OnDisable");
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
}

TEST_F(GameObjectTest, DestroyIsDeferredToTheEndOfTheFrame) {
  auto& o = scene().CreateObject("a");
  auto& child = scene().CreateObject("b", &o);
  o.AddComponent<Probe>();
  child.AddComponent<Probe>();
  engine::Handle<engine::GameObject> h(&o), hc(&child);
  engine->Tick();
  calls.clear();
  scene().Destroy(o);
  EXPECT_TRUE(h) << "still there until the frame ends";
  engine->Tick();
  EXPECT_FALSE(h);
  EXPECT_FALSE(hc);
  EXPECT_EQ(calls, (Calls{"a:Update", "b:Update", "a:OnDisable", "a:OnDestroy", "b:OnDisable",
                          "b:OnDestroy"}));
}

TEST_F(GameObjectTest, HandleOfADestroyedObjectNeverResolvesToANewcomer) {
  auto& o = scene().CreateObject("old");
  engine::Handle<engine::GameObject> h(&o);
  scene().Destroy(o);
  engine->Tick();
  for (int i = 0; i < 10; ++i) scene().CreateObject("new" + std::to_string(i));
  EXPECT_EQ(h.Get(), nullptr);
}

TEST_F(GameObjectTest, ComponentAddedDuringUpdateStartsNextFrame) {
  class Spawner : public engine::Component {
   public:
    void Update() override {
      if (!done) gameObject().AddComponent<Probe>();
      done = true;
    }
    bool done = false;
  };
  auto& o = scene().CreateObject("s");
  o.AddComponent<Spawner>();
  engine->Tick();
  EXPECT_EQ(calls, (Calls{"s:Awake", "s:OnEnable"}));
  engine->Tick();
  EXPECT_EQ(calls, (Calls{"s:Awake", "s:OnEnable", "s:Start", "s:Update"}));
}

TEST_F(GameObjectTest, FindByNameAndPath) {
  auto& root = scene().CreateObject("Root");
  auto& a = scene().CreateObject("A", &root);
  auto& b = scene().CreateObject("B", &a);
  scene().CreateObject("B", &root);
  EXPECT_EQ(root.Find("A/B"), &b);
  EXPECT_EQ(scene().Find("Root/A/B"), &b);
  EXPECT_EQ(root.FindChild("A"), &a);
  EXPECT_EQ(root.Find("missing"), nullptr);
}

TEST_F(GameObjectTest, SetParentMovesAndNotifiesActivation) {
  auto& off = scene().CreateObject("off");
  off.SetActive(false);
  auto& o = scene().CreateObject("o");
  o.AddComponent<Probe>();
  calls.clear();
  o.SetParent(&off);
  EXPECT_EQ(calls, (Calls{"o:OnDisable"}));
  EXPECT_EQ(o.parent(), &off);
  EXPECT_EQ(scene().rootCount(), 1u);
}

// Counts the frames it was updated in; the plain component beside it has no update at all.
class Ticker : public engine::Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

// Activation is kept per object as flags change anywhere above it; updates reach exactly the
// objects active in the hierarchy, frame after frame, whatever order the changes came in.
TEST_F(GameObjectTest, ActivationAboveAnObjectDecidesItsUpdates) {
  auto& top = scene().CreateObject("top");
  auto& mid = scene().CreateObject("mid", &top);
  auto& leaf = scene().CreateObject("leaf", &mid);
  auto& elsewhere = scene().CreateObject("elsewhere");
  auto& ticker = leaf.AddComponent<Ticker>();
  leaf.AddComponent<engine::Component>();
  struct Step {
    const char* change;
    std::function<void()> apply;
    bool active;
  };
  const std::vector<Step> steps = {
      {"as built", [] {}, true},
      {"top off", [&] { top.SetActive(false); }, false},
      {"leaf off under an inactive top", [&] { leaf.SetActive(false); }, false},
      {"top on, leaf still off", [&] { top.SetActive(true); }, false},
      {"leaf on", [&] { leaf.SetActive(true); }, true},
      {"mid off", [&] { mid.SetActive(false); }, false},
      {"leaf moved out from under mid", [&] { leaf.SetParent(&elsewhere); }, true},
      {"its new parent off", [&] { elsewhere.SetActive(false); }, false},
      {"back under the active top", [&] { leaf.SetParent(&top); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    EXPECT_EQ(leaf.activeInHierarchy(), step.active);
    const int before = ticker.updates;
    engine->TickFrames(2);
    EXPECT_EQ(ticker.updates - before, step.active ? 2 : 0);
  }
}

}  // namespace
