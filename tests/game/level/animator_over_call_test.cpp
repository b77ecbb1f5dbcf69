/*
 * Plays a short clip on animators in a scene and counts the callbacks run when it ends. Callbacks
 * are registered through AnimatorExtend or directly with AnimatorOverCallMgr, which finds them by
 * a string key taken from the animator; an event named OverCall on the clip marks its end. Where a
 * clip has to finish, the test ticks 0.6 s, just past the clip's 0.5 s.
 */
#include "game/level/animator_over_call_mgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/fx/animation_clip.h"
#include "engine/fx/animator.h"
#include "game/level/animator_extend.h"
#include "game/level/animator_over_call.h"
#include "support/engine_test.h"

namespace level_test {
namespace {

class AnimatorOverCallTest : public testing_support::EngineTest {
 protected:
  // A controller with one layer and one state "show" of a 0.5 s clip that does not loop.
  static std::shared_ptr<engine::AnimatorController> OneClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "show";
    clip->length = 0.5f;
    auto controller = std::make_shared<engine::AnimatorController>();
    // The closing "show" is the layer's default state, which is why the shared-clip test can tick
    // without calling Play.
    controller->layers.push_back({"Base", {{"show", clip, 1, ""}}, "show"});
    return controller;
  }
  engine::Animator& Animated(const char* name, std::shared_ptr<engine::AnimatorController> c) {
    auto& animator = engine->scene().CreateObject(name).AddComponent<engine::Animator>();
    animator.SetController(std::move(c));
    return animator;
  }
  // Counts on the clip itself, not on an animator, since animators given the same controller share
  // that clip and its events.
  static int OverCallEvents(const engine::AnimatorController& c) {
    int n = 0;
    for (const auto& e : c.layers[0].states[0].clip->events) n += e.functionName == "OverCall";
    return n;
  }
};

TEST_F(AnimatorOverCallTest, ACallbackHeldTwiceRunsOncePerClipEndWithTheStatePlaying) {
  engine::Animator& animator = Animated("Grade1", OneClip());
  std::vector<std::int32_t> hashes;
  game::AnimatorStateAction action([&](int layer, std::int32_t hash) {
    EXPECT_EQ(layer, 0);
    hashes.push_back(hash);
  });
  game::AnimatorExtend::AddOverCall(animator, action);
  // Adding the same action again must not add a second entry, or the first end would give two
  // hashes.
  game::AnimatorExtend::AddOverCall(animator, action);
  animator.Play("show");
  engine->TickSeconds(0.6);
  ASSERT_EQ(hashes.size(), 1u);
  EXPECT_EQ(hashes[0], engine::Animator::StringToHash("show"));
  animator.Play("show");  // a lasting callback stays for the next end
  engine->TickSeconds(0.6);
  EXPECT_EQ(hashes.size(), 2u);
  // One removal is enough although the action was added twice; the third end leaves the count at
  // 2.
  game::AnimatorExtend::RemoveOverCall(animator, action);
  animator.Play("show");
  engine->TickSeconds(0.6);
  EXPECT_EQ(hashes.size(), 2u);
}

TEST_F(AnimatorOverCallTest, OneShotCallbacksRunAtTheNextEndOnly) {
  engine::Animator& animator = Animated("Grade2", OneClip());
  int calls = 0;
  // An action without arguments is the one-shot kind here: the first end uses it up, so the second
  // leaves calls at 1.
  game::AnimatorOverCallMgr::I().AddListener(animator, game::AnimatorOverAction([&] { ++calls; }));
  animator.Play("show");
  engine->TickSeconds(0.6);
  animator.Play("show");
  engine->TickSeconds(0.6);
  EXPECT_EQ(calls, 1);
}

TEST_F(AnimatorOverCallTest, SharedClipsGetOneEndEventAndEachAnimatorItsOwnCallbacks) {
  auto shared = OneClip();
  engine::Animator& a = Animated("A", shared);
  engine::Animator& b = Animated("B", shared);
  int endsA = 0, endsB = 0;
  game::AnimatorExtend::AddOverCall(a,
                                    game::AnimatorStateAction([&](int, std::int32_t) { ++endsA; }));
  game::AnimatorExtend::AddOverCall(b,
                                    game::AnimatorStateAction([&](int, std::int32_t) { ++endsB; }));
  // Two registrations leave one event on the shared clip; a second would signal each end twice.
  EXPECT_EQ(OverCallEvents(*shared), 1);
  engine->TickSeconds(0.6);  // both play their default state once
  EXPECT_EQ(endsA, 1);
  EXPECT_EQ(endsB, 1);
}

TEST_F(AnimatorOverCallTest, AfterTheObjectIsGoneItsKeyDoesNothing) {
  engine::Animator& animator = Animated("Grade3", OneClip());
  int calls = 0;
  game::AnimatorExtend::AddOverCall(animator,
                                    game::AnimatorStateAction([&](int, std::int32_t) { ++calls; }));
  // The key is read while the animator still exists, because the reference must not be used once
  // the object is destroyed.
  const std::string key = game::AnimatorOverCallMgr::KeyOf(animator);
  ASSERT_TRUE(game::AnimatorOverCallMgr::I().Has(key));
  engine->scene().Destroy(animator.gameObject());
  engine->Tick();
  EXPECT_FALSE(game::AnimatorOverCallMgr::I().Has(key));
  game::AnimatorOverCallMgr::I().HandleEvent(key);
  EXPECT_EQ(calls, 0);
}

TEST_F(AnimatorOverCallTest, RemovingFromAnAnimatorNeverRegisteredDoesNothing) {
  engine::Animator& animator = Animated("Grade4", OneClip());
  game::AnimatorExtend::RemoveOverCall(animator,
                                       game::AnimatorStateAction([](int, std::int32_t) {}));
  // Looks at the whole map, so it holds only if nothing registered by another test is left in the
  // manager.
  EXPECT_TRUE(game::AnimatorOverCallMgr::I().callManager.empty());
  EXPECT_EQ(animator.gameObject().GetComponent<game::AnimatorOverCall>(), nullptr);
}

}  // namespace
}  // namespace level_test
