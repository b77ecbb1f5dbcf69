/*
 * Runs particle systems inside an engine that is ticked by hand, then looks at the live particles
 * or at the quads a system writes into a draw list. Settings start from a common base with a fixed
 * lifetime, are handed over before Play, and take effect as frames pass, so a burst at time 0
 * needs one tick before there is anything to count or draw. Drawing is a separate, explicit call
 * that uses the emitter's transform as it is at that moment. The last test parses settings from
 * JSON and needs no engine.
 */
#include "engine/fx/particle_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "support/engine_test.h"
#include "support/plain_quads.h"

namespace {

using engine::Color;
using engine::ParticleSettings;
using engine::ParticleSystem;
using engine::Vec2;

class ParticleSystemTest : public testing_support::EngineTest {
 protected:
  // Every call adds another object to the same scene. Systems made in earlier passes of a loop
  // therefore stay there unless the test deactivates them, and each check must look at its own
  // system.
  ParticleSystem& Make(ParticleSettings s) {
    auto& go = engine->scene().CreateObject("fx");
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.SetSettings(std::move(s));
    ps.Play();
    return ps;
  }
  static ParticleSettings Base() {
    ParticleSettings s;
    // Make calls Play itself, so emission starts there and not on waking.
    s.playOnAwake = false;
    // The range has equal ends, so every particle lives exactly 1 s and counts can be predicted to
    // the frame.
    s.startLifetime = {1, 1};
    return s;
  }
};

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesAndParticlesDieAtTheirLifetime) {
  auto s = Base();
  s.duration = 2;
  s.bursts = {{0, 5, 5, 1, 0}, {0.52f, 3, 3, 2, 0.25f}};  // 5 at once; 3 at 0.52 s and 3 at 0.77 s;
  // a burst is born on the first frame at or after its time and lives a whole lifetime from there
  auto& ps = Make(s);
  // Frames add up from row to row, at 60 a second. 0.52 s is frame 31.2, so that burst shows at
  // frame 32, and 0.77 s is frame 46.2, so its repeat shows at 47. By frame 62 the first five are
  // dead (11 - 5 = 6), by 93 the next three, and by 109 the rest.
  struct {
    int frames;
    int expected;
  } table[] = {{1, 5}, {29, 5}, {2, 8}, {15, 11}, {15, 6}, {31, 3}, {16, 0}};
  for (const auto& row : table) {
    engine->TickFrames(row.frames);
    EXPECT_EQ(ps.particleCount(), row.expected) << "at frame " << engine->time().frameCount();
  }
}

// Particles live 10 s, so none die during the test and the count equals what was emitted: nothing
// during the 0.5 s delay, then 30 for each second. The tolerance of 1 allows for where a frame
// falls between two emissions.
TEST_F(ParticleSystemTest, RateEmitsEvenlyAfterTheStartDelay) {
  auto s = Base();
  s.duration = 5;
  s.rateOverTime = 30;
  s.startLifetime = {10, 10};
  s.startDelay = 0.5f;
  auto& ps = Make(s);
  engine->TickSeconds(0.5);
  EXPECT_EQ(ps.particleCount(), 0);
  engine->TickSeconds(1.0);
  EXPECT_NEAR(ps.particleCount(), 30, 1);
  engine->TickSeconds(1.0);
  EXPECT_NEAR(ps.particleCount(), 60, 1);
}

TEST_F(ParticleSystemTest, OneShotFinishesOnceItsLastParticleDiesAndLoopingNeverDoes) {
  for (bool looping : {false, true}) {
    SCOPED_TRACE(looping ? "looping" : "one shot");
    auto s = Base();
    s.duration = 0.5f;
    s.looping = looping;
    s.startLifetime = {0.3f, 0.3f};
    s.bursts = {{0, 4, 4, 1, 0}};
    auto& ps = Make(s);
    int finished = 0;
    ps.SetOnFinished([&] { ++finished; });
    // At 0.6 s the 0.5 s cycle is over, so a one shot has stopped emitting while a looping system
    // is in its second cycle.
    engine->TickSeconds(0.6);
    EXPECT_EQ(ps.isEmitting(), looping);
    engine->TickSeconds(2.0);
    EXPECT_EQ(ps.isPlaying(), looping);
    EXPECT_EQ(finished, looping ? 0 : 1);
    if (looping) {
      // At 2.6 s the cycle that began at 2.5 s has just burst. Its four particles are 0.1 s old
      // and those of the cycle before, which live 0.3 s, are gone.
      EXPECT_EQ(ps.particleCount(), 4) << "each cycle bursts again";
      // Without the clear flag the living particles are left to finish. The callback comes after
      // the last of them dies, within the 0.5 s ticked next.
      ps.Stop();
      engine->TickSeconds(0.5);
      EXPECT_FALSE(ps.isPlaying());
      EXPECT_EQ(finished, 1);
    }
  }
}

// With one particle a cycle, a lifetime of 100 s and room for 1000, nothing dies or is turned
// away, so the count is the number of cycles begun. For 0.7 s that is 6 / 0.7 = 8.6, and bursts at
// 0, 0.7 and so on up to 5.6 make 9, within the tolerance of 1.
TEST_F(ParticleSystemTest, ShortCyclesKeepBurstingLongAfterPlay) {
  // Cycles of 0.1 s used to stall the frame for good at 2.1 s; the others ran past it.
  for (float duration : {0.1f, 0.3f, 0.7f}) {
    SCOPED_TRACE(duration);
    auto s = Base();
    s.duration = duration;
    s.looping = true;
    s.startLifetime = {100, 100};
    s.maxParticles = 1000;
    s.bursts = {{0, 1, 1, 1, 0}};
    auto& ps = Make(s);
    engine->TickSeconds(6.0);
    EXPECT_NEAR(ps.particleCount(), 6.0f / duration, 1.0f);
  }
}

// Clearing drops the particles and ends playback without another tick. The burst at time 0 fires
// again after the second Play, so that call must rewind the system's clock.
TEST_F(ParticleSystemTest, StopWithClearFinishesAtOnceAndPlayRestarts) {
  auto s = Base();
  s.bursts = {{0, 6, 6, 1, 0}};
  auto& ps = Make(s);
  engine->Tick();
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  ps.Play();
  engine->Tick();
  EXPECT_EQ(ps.particleCount(), 6);
}

TEST_F(ParticleSystemTest, ScaledTimeStopsWithTheGameUnscaledDoesNot) {
  for (bool unscaled : {false, true}) {
    auto s = Base();
    s.duration = 5;
    s.rateOverTime = 10;
    s.startLifetime = {10, 10};
    s.useUnscaledTime = unscaled;
    auto& ps = Make(s);
    // With a scale of 0 the scaled clock stands still while frames go on. The scale is put back at
    // the end of the pass because the next system shares this engine.
    engine->time().SetTimeScale(0);
    engine->TickSeconds(1.0);
    EXPECT_NEAR(ps.particleCount(), unscaled ? 10 : 0, 1);
    engine->time().SetTimeScale(1);
  }
}

// The curves multiply the starting values. Half-way through life red is 1 x 0.5, green stays 0.5 x
// 1, alpha is 0.5, and the height is 2 x 0.75 = 1.5.
TEST_F(ParticleSystemTest, ColourAndSizeFollowTheirCurvesOverLife) {
  auto s = Base();
  s.startColor = s.startColor2 = Color{1, 0.5f, 0, 1};
  s.startSize = {2, 2};
  s.bursts = {{0, 1, 1, 1, 0}};
  s.colorOverLifetime.keys = {{0, Color{1, 1, 1, 1}}, {1, Color{0, 1, 1, 0}}};
  s.sizeOverLifetime.keys = {{0, 1}, {1, 0.5f}};
  auto& ps = Make(s);
  engine->Tick();
  engine->TickSeconds(0.5);  // the particle is half-way through its life
  engine::DrawList list;
  ps.Draw(list);
  ASSERT_EQ(list.commands().size(), 1u);
  const auto& v = list.commands()[0].vertices;
  ASSERT_EQ(v.size(), 4u);
  // The lifetime is 1 s, so the age in seconds is also the fraction of life used. Reading it back
  // allows for the extra frame ticked before the half second.
  float life = ps.particles()[0].age;
  EXPECT_NEAR(v[0].color.r, 1 - life, 0.02f);
  EXPECT_NEAR(v[0].color.g, 0.5f, 0.01f);
  EXPECT_NEAR(v[0].color.a, 1 - life, 0.02f);
  float height = v[1].position.y - v[0].position.y;
  EXPECT_NEAR(height, 2 * (1 - 0.5f * life), 0.05f);
}

// A system writes its quads in one pass and takes their box as it goes: the box must be the
// one around the vertices, whether the system starts a command or joins the one before it.
TEST_F(ParticleSystemTest, TheBoxASystemTakesAsItWritesHoldsItsVertices) {
  // The list is kept across both passes and not cleared. The 7 quads start a command and the 300
  // join it, which is why the drawn total accumulates and one command is expected both times.
  engine::DrawList list;
  std::size_t drawn = 0;
  for (int count : {7, 300}) {
    auto s = Base();
    // The cap equals the burst, so the whole burst fits and the vertex count is known: four for
    // each particle.
    s.maxParticles = count;
    s.startSpeed = {0, 4};
    s.startRotation = {0, 360};
    s.shape = {engine::EmitShape::Circle, 2};
    s.bursts = {{0, count, count, 1, 0}};
    auto& ps = Make(s);
    engine->Tick();
    engine->TickSeconds(0.1);
    ASSERT_EQ(ps.particleCount(), count);
    ps.Draw(list);
    list.Finish();
    drawn += 4u * static_cast<std::size_t>(count);
    std::size_t vertices = 0;
    for (const engine::DrawCommand& c : list.commands()) {
      ASSERT_FALSE(c.vertices.empty());
      vertices += c.vertices.size();
      engine::Vec2 lo = c.vertices[0].position, hi = lo;
      for (const engine::DrawVertex& v : c.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
      }
      // The comparison is exact, without a tolerance: the box must come from the very floats that
      // were written, not from a separate calculation.
      EXPECT_EQ(c.lower, lo) << count;
      EXPECT_EQ(c.upper, hi) << count;
      EXPECT_FALSE(c.boundless);
      // Indices count from the start of their command, so those of the system that joins must be
      // shifted past the vertices already there.
      for (std::uint16_t i : c.indices) ASSERT_LT(i, c.vertices.size());
    }
    EXPECT_EQ(vertices, drawn);
    EXPECT_EQ(list.commands().size(), 1u);
    ps.gameObject().SetActive(false);
  }
}

// A system tells the draw list when every quad it wrote is an upright rect of one colour, and
// the renderer then copies them as rects without looking: what it tells must be what reading
// the quads back finds, after upright quads of another system in the same command.
TEST_F(ParticleSystemTest, WhatASystemTellsOfItsQuadsIsWhatReadingThemBackFinds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<void(ParticleSettings&)> set;
    Vec2 at;             // where the emitter stands
    float turn = 0;      // the emitter's own rotation
    // Left out, this is false, so a case expects its quads not to be plain unless it says so. A
    // quarter turn is among those, although its squares still look upright.
    bool plain = false;  // every quad of the system
  } cases[] = {
      {"upright", [](ParticleSettings&) {}, {0, 0}, 0, true},
      {"turned",
       [](ParticleSettings& s) {
         s.startRotation = {0, 360};
       },
       {0, 0}},
      {"a quarter turn",
       [](ParticleSettings& s) {
         s.startRotation = {90, 90};
       },
       {0, 0}},
      {"shrunk to nothing",
       [](ParticleSettings& s) {
         s.sizeOverLifetime.keys = {{0, 0}, {1, 0}};
       },
       {0, 0}},
      {"too small to tell its sides apart so far out",
       [](ParticleSettings& s) {
         // Near 10000 neighbouring floats are about 0.001 apart, so adding half of 1e-6 changes
         // nothing and the left and right sides land on the same x.
         s.startSize = {1e-6f, 1e-6f};
       },
       {1e4f, 0}},
      {"a colour that is not a number",
       [=](ParticleSettings& s) {
         // NaN is not equal even to itself, so four corners carrying it cannot be found to have
         // one colour.
         s.startColor = s.startColor2 = {1, nan, 1, 1};
       },
       {0, 0}},
      {"upright in a turned emitter",
       [](ParticleSettings& s) { s.space = engine::SimulationSpace::Local; },
       {0, 0},
       30},
      {"upright in a moved emitter",
       [](ParticleSettings& s) { s.space = engine::SimulationSpace::Local; },
       {2, 1},
       0,
       true},
  };
  for (const Case& c : cases) {
    // Builds either the plain system drawn first or the one under test. Both share the same speed,
    // shape and burst, so a case differs only in what its own function and placement change.
    auto make = [&](bool asCase) -> ParticleSystem& {
      auto s = Base();
      s.startSpeed = {0, 2};
      s.shape = {engine::EmitShape::Circle, 1};
      s.bursts = {{0, 5, 5, 1, 0}};
      if (asCase) c.set(s);
      auto& ps = Make(s);
      if (asCase) {
        // The emitter is placed after Play but before the first tick. The burst is born on that
        // tick, so world-space particles start at the new place as well.
        ps.transform().SetLocalPosition(c.at);
        ps.transform().SetLocalRotation(c.turn);
      }
      return ps;
    };
    ParticleSystem& before = make(false);
    ParticleSystem& drawn = make(true);
    engine->Tick();
    engine->TickSeconds(0.1);
    engine::DrawList list;
    before.Draw(list);
    drawn.Draw(list);
    list.Finish();
    ASSERT_EQ(list.commands().size(), 1u) << c.name;
    const engine::DrawCommand& command = list.commands()[0];
    std::vector<engine::IndexSpan> runs = testing_support::PlainQuadsReadBack(command);
    std::vector<engine::IndexSpan> found;
    engine::DrawList::PlainRuns(command, found);
    EXPECT_EQ(found, runs) << c.name;
    // The first system is plain by itself, so a single run over the whole command is found exactly
    // when the quads of the case are plain too. Otherwise the run cannot reach the end of the
    // command.
    const engine::IndexSpan all{0, static_cast<std::uint32_t>(command.indices.size())};
    EXPECT_EQ(runs.size() == 1 && runs[0] == all, c.plain) << c.name;
    before.gameObject().SetActive(false);
    drawn.gameObject().SetActive(false);
  }
}

// No tick follows the move, only Draw. A local particle is therefore placed by the transform at
// drawing time, while a world particle keeps the position it was born with.
TEST_F(ParticleSystemTest, WorldSpaceParticlesStayWhenTheEmitterMovesLocalOnesFollow) {
  for (auto space : {engine::SimulationSpace::World, engine::SimulationSpace::Local}) {
    auto s = Base();
    s.space = space;
    s.startSpeed = {0, 0};
    s.bursts = {{0, 1, 1, 1, 0}};
    auto& ps = Make(s);
    engine->Tick();
    ps.transform().SetLocalPosition({3, 0});
    engine::DrawList list;
    ps.Draw(list);
    const auto& v = list.commands()[0].vertices;
    // Vertices 0 and 2 are opposite corners, so their average is the quad's centre whatever its
    // size.
    float cx = (v[0].position.x + v[2].position.x) / 2;
    EXPECT_NEAR(cx, space == engine::SimulationSpace::World ? 0 : 3, 1e-4f);
  }
}

// Particles fly at their speed, fall with gravity and spin, whether they are the first of a
// fresh system or come after particles that stand still (which stay where they were born).
TEST_F(ParticleSystemTest, ParticlesMoveAsSpeedGravityAndSpinSay) {
  struct Case {
    const char* name;
    float speed, gravity, spin;
    bool stillOneFirst;  // one still particle is emitted before the one measured
    float height, turn;  // of the measured particle after half a second
  };
  // Falling gives -0.5167 and not the -0.5 of the exact formula because each frame adds gravity to
  // the speed before moving: 4 / 3600 x (1 + 2 + ... + 30) = 4 / 3600 x 465 = 0.5167. Changing the
  // order of those two steps changes this number.
  const Case cases[] = {
      {"flying up", 2, 0, 0, false, 1.0f, 0},
      {"falling from rest", 0, 4, 0, false, -0.5167f, 0},
      {"spinning in place", 0, 0, 90, false, 0, 45},
      {"flying up after a still one", 2, 0, 0, true, 1.0f, 0},
      {"spinning after a still one", 0, 0, 90, true, 0, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = Base();
    s.shape.arc = 0;  // straight up
    s.gravity = {0, -c.gravity};
    auto& ps = Make(s);
    if (c.stillOneFirst) {
      // Emit uses the settings of the moment, and a particle keeps the speed and spin it was born
      // with. Changing them between the two calls gives one system a still particle and a moving
      // one.
      ps.mutableSettings().startSpeed = {0, 0};
      ps.Emit(1);
    }
    ps.mutableSettings().startSpeed = {c.speed, c.speed};
    ps.mutableSettings().angularVelocity = {c.spin, c.spin};
    ps.Emit(1);
    engine->TickFrames(30);
    ASSERT_EQ(ps.particleCount(), c.stillOneFirst ? 2 : 1);
    const auto& measured = ps.particles().back();
    EXPECT_NEAR(measured.position.y, c.height, 1e-3f);
    EXPECT_NEAR(measured.position.x, 0, 1e-5f);
    EXPECT_NEAR(measured.rotation, c.turn, 1e-3f);
    if (c.stillOneFirst) {
      EXPECT_EQ(ps.particles().front().position.y, 0);
      EXPECT_EQ(ps.particles().front().rotation, 0);
    }
  }
}

// The first draw takes the list's own order, 7. After SetSortingOrder the system's 110 wins, and
// the two draws stay separate commands because their orders differ.
TEST_F(ParticleSystemTest, SortingOrderOverridesTheCanvasOnlyWhenSet) {
  auto s = Base();
  s.bursts = {{0, 1, 1, 1, 0}};
  auto& ps = Make(s);
  engine->Tick();
  engine::DrawList list;
  list.SetSortingOrder(7);
  ps.Draw(list);
  ps.SetSortingOrder(110);
  ps.Draw(list);
  ASSERT_EQ(list.commands().size(), 2u);
  EXPECT_EQ(list.commands()[0].sortingOrder, 7);
  EXPECT_EQ(list.commands()[1].sortingOrder, 110);
}

// The limits are half extents around the emitter: a 4 by 0.5 box reaches 2 and 0.25, an edge 6
// long reaches 3 along x and has no height. Speed is zero, so the positions are those of birth.
TEST_F(ParticleSystemTest, EmissionShapesPlaceParticlesWhereTheySay) {
  struct Case {
    engine::EmitterShape shape;
    float maxX, maxY;
  } cases[] = {
      {{engine::EmitShape::Point}, 0, 0},
      {{engine::EmitShape::Circle, 1.0f}, 1.0f, 1.0f},
      {{engine::EmitShape::Box, 0, false, 360, {4, 0.5f}}, 2.0f, 0.25f},
      {{engine::EmitShape::Edge, 0, false, 360, {1, 1}, 6}, 3.0f, 0},
  };
  for (const auto& c : cases) {
    auto s = Base();
    s.shape = c.shape;
    s.startSpeed = {0, 0};
    s.bursts = {{0, 50, 50, 1, 0}};
    auto& ps = Make(s);
    engine->Tick();
    float mx = 0, my = 0;
    for (const auto& p : ps.particles()) {
      mx = std::max(mx, std::abs(p.position.x));
      my = std::max(my, std::abs(p.position.y));
    }
    EXPECT_LE(mx, c.maxX + 1e-4f);
    EXPECT_LE(my, c.maxY + 1e-4f);
    // The upper limits alone would also pass if every particle sat in the centre, so a shape with
    // some width must also reach past half of it. A point has no width to fill.
    if (c.maxX > 0) {
      EXPECT_GT(mx, c.maxX * 0.5f) << "spread over the shape";
    }
  }
}

TEST(ParticleSettingsTest, BadFieldsAreNamed) {
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"lifetime": "long"})", "lifetime"},
      {R"({"bursts": [{"time": 0, "count": "x"}]})", "bursts[0].count"},
      {R"({"colorOverLifetime": [[0, "#zz"]]})", "colorOverLifetime[0][1]"},
      {R"({"shape": {"type": "hexagon"}})", "shape.type"},
      {R"({"space": "galaxy"})", "space"},
      {R"({"blend": "multiply"})", "blend"},
  };
  for (const auto& c : cases) {
    ParticleSettings s;
    std::string e = engine::ParseParticleSettings(nlohmann::json::parse(c.json), s);
    // Only the path of the bad field has to appear in the message, so its wording may change
    // freely. Paths include array indices, as in bursts[0].count.
    EXPECT_NE(e.find(c.error), std::string::npos) << c.json << " gave '" << e << "'";
  }
  // A well-formed object gives an empty error string. A gravity of 9 is stored as y = -9, because
  // a positive value in the JSON pulls down, and giving a sorting order also sets the flag that
  // says there is one.
  ParticleSettings s;
  EXPECT_EQ(
      engine::ParseParticleSettings(
          nlohmann::json::parse(
              R"({"duration": 0.5, "loop": true, "lifetime": [0.3, 0.6], "gravity": 9, "color": ["#FF0000", "#00FF00"],
                    "bursts": [{"time": 0, "count": [10, 14]}], "shape": {"type": "cone", "angle": 30}, "sortingOrder": 110})"),
          s),
      "");
  EXPECT_TRUE(s.looping);
  EXPECT_EQ(s.gravity.y, -9);
  EXPECT_EQ(s.bursts[0].countMax, 14);
  EXPECT_EQ(s.shape.type, engine::EmitShape::Cone);
  EXPECT_TRUE(s.hasSortingOrder);
}

}  // namespace
