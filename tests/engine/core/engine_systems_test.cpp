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

}  // namespace
