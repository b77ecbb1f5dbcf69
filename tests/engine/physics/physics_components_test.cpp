/*
 * Checks how a PolygonCollider2D is built from JSON fields through the component registry, and
 * which error text bad fields give. Each test hands a JSON string to the fixture's Read, compares
 * the returned text, then looks at the object Read left behind for the collider that was or was
 * not added.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/res/component_registry.h"
#include "support/engine_test.h"

namespace {

using engine::PolygonCollider2D;

class PhysicsComponentsTest : public testing_support::EngineTest {
 protected:
  // Runs the layout reader of PolygonCollider2D on `fields`; the error text, empty on success.
  std::string Read(const char* fields) {
    auto& registry = engine->Get<engine::ComponentRegistry>();
    engine::RegisterPhysicsComponents(registry);
    // A fresh object on each call, so a collider found on it can only come from this read. The
    // scene holds it; the fixture keeps only the pointer of the latest call.
    object = &engine->scene().CreateObject("Brick");
    return registry.Create("PolygonCollider2D", *object, nlohmann::json::parse(fields));
  }
  engine::GameObject* object = nullptr;
};

TEST_F(PhysicsComponentsTest, PolygonTakesItsPointsAndSwitches) {
  ASSERT_EQ(Read(R"({"points": [[0, 0], [1, 0], [0, 1]], "isTrigger": true,
                     "usedByComposite": true})"),
            "");
  auto* polygon = object->GetComponent<PolygonCollider2D>();
  ASSERT_NE(polygon, nullptr);
  // Three points, not the default four, show that the fields replaced the square.
  EXPECT_EQ(polygon->points().size(), 3u);
  EXPECT_TRUE(polygon->isTrigger());
  EXPECT_TRUE(polygon->usedByComposite());
}

TEST_F(PhysicsComponentsTest, PolygonWithoutFieldsKeepsItsSquare) {
  ASSERT_EQ(Read("{}"), "");
  auto* polygon = object->GetComponent<PolygonCollider2D>();
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->points().size(), 4u);
  EXPECT_FALSE(polygon->isTrigger());
  EXPECT_FALSE(polygon->usedByComposite());
}

TEST_F(PhysicsComponentsTest, BadFieldsAreNamedAndAddNothing) {
  const struct {
    const char* fields;
    const char* error;
  } cases[] = {
      {R"({"points": [[0, 0], [1, 0]]})", "points: expected three or more [x, y]"},
      {R"({"points": 3})", "points: expected three or more [x, y]"},
      {R"({"points": [[0, 0], [1, 0], [0]]})", "points[2]: expected [x, y]"},
      {R"({"points": [[0, 0], [1, 0], ["a", 1]]})", "points[2]: expected [x, y]"},
      {R"({"isTrigger": 1})", "isTrigger: expected true or false"},
      {R"({"usedByComposite": "yes"})", "usedByComposite: expected true or false"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read(c.fields), c.error) << c.fields;
    // A refused field leaves no half-built collider behind, even where the list starts with two
    // good points.
    EXPECT_EQ(object->GetComponent<PolygonCollider2D>(), nullptr) << c.fields;
  }
}

}  // namespace
