/*
 * Drives a scene frame by frame and checks when component callbacks run, when destroyed objects go
 * and which objects count as active. The fixture points a file-wide pointer at its own vector, and
 * probe components append "object:callback" entries to it, so a test can compare one flat list
 * with the expected order. Tests that need only counts or numbers use small components with their
 * own fields. Enabling and disabling show in the log at once, while Start, Update and destruction
 * need a Tick, so the placing of ticks and clears between steps matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "support/engine_test.h"

namespace {

// Null except between the fixture's SetUp and TearDown. Probe writes through it unchecked, so a
// probe may only live in a test that uses GameObjectTest.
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
  // The base tears down first, while the pointer is still set, so a probe callback that runs
  // during that step still has a vector to write to.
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
  // Awake and OnEnable have run by the time AddComponent returns. Start waits for the first Tick
  // and comes just before the first Update; the second Tick adds an Update only.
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
  // The child's own flag is on, but its inactive parent holds back even Awake, and a whole frame
  // does not change that.
  EXPECT_TRUE(calls.empty());
  parent.SetActive(true);
  EXPECT_EQ(calls, (Calls{"c:Awake", "c:OnEnable"}));
  parent.SetActive(false);
  EXPECT_EQ(calls.back(), "c:OnDisable");
  EXPECT_FALSE(child.activeInHierarchy());
  // Switching the parent off leaves the child's own flag alone; only the value combined with its
  // ancestors turns false.
  EXPECT_TRUE(child.activeSelf());
}

TEST_F(GameObjectTest, DestroyIsDeferredToTheEndOfTheFrame) {
  auto& o = scene().CreateObject("a");
  auto& child = scene().CreateObject("b", &o);
  o.AddComponent<Probe>();
  child.AddComponent<Probe>();
  // Handles are needed here because the references o and child dangle once the second Tick has
  // destroyed the objects.
  engine::Handle<engine::GameObject> h(&o), hc(&child);
  engine->Tick();
  calls.clear();
  scene().Destroy(o);
  EXPECT_TRUE(h) << "still there until the frame ends";
  engine->Tick();
  EXPECT_FALSE(h);
  EXPECT_FALSE(hc);
  // Both objects still get their Update in the frame that destroys them. Teardown then goes object
  // by object, parent first, with OnDisable before OnDestroy, rather than disabling the whole tree
  // and destroying it afterwards.
  EXPECT_EQ(calls, (Calls{"a:Update", "b:Update", "a:OnDisable", "a:OnDestroy", "b:OnDisable",
                          "b:OnDestroy"}));
}

TEST_F(GameObjectTest, HandleOfADestroyedObjectNeverResolvesToANewcomer) {
  auto& o = scene().CreateObject("old");
  engine::Handle<engine::GameObject> h(&o);
  scene().Destroy(o);
  engine->Tick();
  // Several new objects give the freed storage or slot a chance to be reused, which is when a
  // handle that compared only an address or index would wrongly resolve.
  for (int i = 0; i < 10; ++i) scene().CreateObject("new" + std::to_string(i));
  EXPECT_EQ(h.Get(), nullptr);
}

TEST_F(GameObjectTest, ComponentAddedDuringUpdateStartsNextFrame) {
  class Spawner : public engine::Component {
   public:
    void Update() override {
      // Adds a component while the update pass is running. The flag limits it to one probe;
      // without it the second Tick would add another and spoil the expected list.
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
  // A decoy with the same name directly under Root: a lookup that ignored the "A/" part of the
  // path could return this one instead of b.
  scene().CreateObject("B", &root);
  EXPECT_EQ(root.Find("A/B"), &b);
  // A scene path starts with the root object's own name, whereas a path given to an object starts
  // at its children.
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
  // Both objects were roots before the move, so a count of one shows that o also left the root
  // list.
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
  // The steps build on each other, so their order matters. For example, mid stays off from "mid
  // off" to the end, and the leaf runs again only because it has moved to elsewhere, which is
  // still on.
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
    // The counter runs on through all steps, so only the difference over these two frames is
    // compared.
    const int before = ticker.updates;
    engine->TickFrames(2);
    EXPECT_EQ(ticker.updates - before, step.active ? 2 : 0);
  }
}

// A component that cannot run yet starts in the first frame it can, however many frames it
// waited: the frame's start pass must notice it even when nothing else changed.
TEST_F(GameObjectTest, ComponentStartsInTheFirstFrameItCanRun) {
  class Enabler : public engine::Component {
   public:
    engine::Component* target = nullptr;
    void Start() override { target->SetEnabled(true); }
  };
  struct Case {
    const char* name;
    // The first function stops the probe from running, the second lifts that same obstacle.
    std::function<void(engine::GameObject&, Probe&)> block, release;
  };
  const std::vector<Case> cases = {
      {"enabled later", [](engine::GameObject&, Probe& p) { p.SetEnabled(false); },
       [](engine::GameObject&, Probe& p) { p.SetEnabled(true); }},
      {"its object activated later", [](engine::GameObject& o, Probe&) { o.SetActive(false); },
       [](engine::GameObject& o, Probe&) { o.SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& o = scene().CreateObject("w");
    auto& probe = o.AddComponent<Probe>();
    // The probe was already awake and enabled when it was added, so blocking it logs OnDisable.
    // That entry is cleared below, and Awake must not appear a second time after the release.
    c.block(o, probe);
    engine->TickFrames(3);
    calls.clear();
    c.release(o, probe);
    engine->Tick();
    EXPECT_EQ(calls, (Calls{"w:OnEnable", "w:Start", "w:Update"}));
    // The object has to be gone before the next case, or its Update would turn up in that case's
    // list.
    scene().Destroy(o);
    engine->Tick();
  }
  // Enabled by a component made after it, from that one's Start: the same frame still runs it.
  auto& o = scene().CreateObject("e");
  auto& probe = o.AddComponent<Probe>();
  probe.SetEnabled(false);
  // The target can be set after adding because Start does not run until the next Tick; were it to
  // run inside AddComponent, it would use a null pointer.
  o.AddComponent<Enabler>().target = &probe;
  calls.clear();
  engine->Tick();
  EXPECT_EQ(calls, (Calls{"e:OnEnable", "e:Start", "e:Update"}));
}

// Updates keep the order the components were made in while others leave the frame: a few at
// a time, about half of them, all but one.
TEST_F(GameObjectTest, UpdatesKeepTheirOrderAsComponentsLeave) {
  class Named : public engine::Component {
   public:
    // Must be set before the first Tick, since Update writes through it without a check.
    std::vector<int>* log = nullptr;
    int number = 0;
    void Update() override { log->push_back(number); }
  };
  for (const int every : {37, 2, 1}) {
    SCOPED_TRACE(every);
    std::vector<int> log;
    std::vector<engine::GameObject*> objects;
    std::vector<int> expected;
    for (int i = 0; i < 150; ++i) {
      objects.push_back(&scene().CreateObject("n" + std::to_string(i)));
      auto& n = objects.back()->AddComponent<Named>();
      n.log = &log;
      n.number = i;
    }
    engine->Tick();
    for (int i = 0; i < 150; ++i) {
      // With 37 this removes 0, 37, 74, 111 and 148; with 2 the 75 even numbers; with 1 everything
      // but 149, which the second condition spares. Removed objects must not be reached through
      // the vector after the next Tick.
      if (i % every == 0 && i != 149) {
        scene().Destroy(*objects[i]);
      } else {
        expected.push_back(i);
      }
    }
    engine->Tick();
    auto& late = scene().CreateObject("late").AddComponent<Named>();
    late.log = &log;
    late.number = 150;
    expected.push_back(150);
    // Lets the late component settle into the order before the log is cleared, so the list
    // compared below comes from one ordinary frame: the survivors, then 150.
    engine->Tick();
    log.clear();
    engine->Tick();
    EXPECT_EQ(log, expected);
    // Counts down so that the indexes still to visit stay valid. The components point at this
    // iteration's log, so they must be destroyed before it goes out of scope.
    for (std::size_t i = scene().rootCount(); i-- > 0;) scene().Destroy(*scene().root(i));
    engine->Tick();
  }
}

// An update that turns another object on or off decides whether that one runs in the same
// pass: it does when it comes later in the order (near or far) and is on by then.
TEST_F(GameObjectTest, AnUpdateTurningOthersOnOrOffTakesEffectInTheSamePass) {
  class Switch : public engine::Component {
   public:
    engine::GameObject* target = nullptr;
    bool on = true;
    void Update() override { target->SetActive(on); }
  };
  struct Case {
    const char* name;
    // Positions in creation order, which is also update order. A target at 10 has had its turn
    // before a switch at 140 acts, so turning it on gives 0 updates this frame and turning it off
    // gives 1.
    int switchAt, targetAt;
    bool on;
    int updatesThisFrame;
  };
  const Case cases[] = {
      {"on, just after", 10, 11, true, 1},   {"on, far after", 10, 140, true, 1},
      {"on, before", 140, 10, true, 0},      {"off, just after", 10, 11, false, 0},
      {"off, far after", 10, 140, false, 0}, {"off, before", 140, 10, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Updates go in the order the components were made, plain ones between.
    std::vector<engine::GameObject*> objects;
    Ticker* ticker = nullptr;
    Switch* flip = nullptr;
    for (int i = 0; i < 150; ++i) {
      objects.push_back(&scene().CreateObject("o"));
      if (i == c.targetAt) ticker = &objects.back()->AddComponent<Ticker>();
      if (i == c.switchAt) flip = &objects.back()->AddComponent<Switch>();
      if (i != c.targetAt && i != c.switchAt) objects.back()->AddComponent<Ticker>();
    }
    flip->target = objects[c.targetAt];
    // The first Tick puts the target into the opposite state, so that the measured Tick really
    // changes it. The count is read after that Tick because the target may have been updated in
    // it.
    flip->on = !c.on;
    engine->Tick();
    flip->on = c.on;
    const int before = ticker->updates;
    engine->Tick();
    EXPECT_EQ(ticker->updates - before, c.updatesThisFrame);
    for (engine::GameObject* o : objects) scene().Destroy(*o);
    engine->Tick();
  }
}

}  // namespace
