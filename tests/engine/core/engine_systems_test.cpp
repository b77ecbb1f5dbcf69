#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace {

std::vector<std::string>* gGone = nullptr;

// A system that tells when it goes.
template <int N>
class Named : public engine::EngineSystem {
 public:
  explicit Named(engine::Engine&) {}
  ~Named() override { gGone->push_back("system " + std::to_string(N)); }
};

// Every engine has systems of its own, found by type whatever other engines made before it,
// and they go in the reverse order they came in.
TEST(EngineSystems, EachEngineKeepsItsOwn) {
  std::vector<std::string> gone;
  gGone = &gone;
  {
    engine::Engine first;
    Named<1>& one = first.Get<Named<1>>();
    EXPECT_EQ(&first.Get<Named<1>>(), &one);
    EXPECT_EQ(first.Find<Named<1>>(), &one);
    EXPECT_EQ(first.Find<Named<2>>(), nullptr);
    {
      engine::Engine second;
      EXPECT_EQ(second.Find<Named<1>>(), nullptr);
      Named<1>& own = second.Get<Named<1>>();
      EXPECT_NE(&own, &one);
    }
    EXPECT_EQ(gone, (std::vector<std::string>{"system 1"}));
    gone.clear();
    first.Get<Named<3>>();
    first.Install(std::make_unique<Named<2>>(first));
    EXPECT_NE(first.Find<Named<2>>(), nullptr);
  }
  EXPECT_EQ(gone, (std::vector<std::string>{"system 2", "system 3", "system 1"}));
  gGone = nullptr;
}

std::vector<std::string>* gHooks = nullptr;

// Logs the frame hooks it overrides: OnFrameStart always, OnLateFrame when `late`.
template <int N, int Order, bool Late>
class Hooked : public engine::EngineSystem {
 public:
  explicit Hooked(engine::Engine&) {}
  int order() const override { return Order; }
  void OnFrameStart() override { gHooks->push_back("start " + std::to_string(N)); }
  void OnLateFrame() override {
    if (Late) {
      gHooks->push_back("late " + std::to_string(N));
    } else {
      EngineSystem::OnLateFrame();
    }
  }
};

// Makes a system of its own in its first frame start, ordered after it: that one takes part
// in the same frame's start already.
class Maker : public engine::EngineSystem {
 public:
  explicit Maker(engine::Engine& engine) : engine_(engine) {}
  void OnFrameStart() override {
    gHooks->push_back("start maker");
    engine_.Get<Hooked<9, 5, false>>();
  }

 private:
  engine::Engine& engine_;
};

// Each frame hook calls, frame after frame, the systems that override it, in ascending
// order() and then the order they were made, a system made meanwhile included.
TEST(EngineSystems, FrameHooksRunInOrderFrameAfterFrame) {
  std::vector<std::string> hooks;
  gHooks = &hooks;
  engine::Engine engine;
  engine.Get<Hooked<1, 10, true>>();
  engine.Get<Hooked<2, -1, false>>();
  engine.Get<Maker>();
  engine.Get<Hooked<3, 10, true>>();
  const std::vector<std::string> expected = {"start 2", "start maker", "start 9", "start 1",
                                             "start 3", "late 1",      "late 3"};
  for (int frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE(frame);
    hooks.clear();
    engine.Tick();
    EXPECT_EQ(hooks, expected);
  }
  gHooks = nullptr;
}

}  // namespace
