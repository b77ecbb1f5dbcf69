#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/economy_report.h"
#include "game/data/template_manager.h"
#include "support/engine_test.h"

namespace game_test {
namespace {

using game::EconomyReport;
using game::TemplateManager;

constexpr const char* kItems =
    "id|itemName|itemType|itemIcon|diamondPrice|unlockStage|text\r\n"
    "string|string|int|string|int|int|string\r\n-|-|-|-|-|-|-\r\n"
    "1|Diamond|1|icon_diamond|0|0|common_diamond\r\n"
    "5|Add Balls|2|prop_icon_add_1|40|0|common_add_ball\r\n";
constexpr const char* kWheelHeader =
    "id|magnification|upgradeDiamond|reward|count|prob\r\nint|int|int|int[]|int[]|float[]\r\n"
    "-|-|-|-|-|-\r\n";

class EconomyReportTest : public testing_support::EngineTest {
 protected:
  std::vector<std::string> FaultsOf(const std::string& wheelRows) {
    const std::string wheel = kWheelHeader + wheelRows;
    auto fault = TemplateManager::Instance().LoadAllDatas([&](std::string_view name) {
      if (name == "Template/ItemTemplate") return std::string(kItems);
      if (name == "Template/WheelTemplate") return wheel;
      return std::string("a\r\nb\r\nc\r\n");
    });
    EXPECT_FALSE(fault) << fault->ToString();
    return EconomyReport(TemplateManager::Instance()).Faults();
  }
};

// A draw worth 90 at x1 (half 100 diamonds, half 2 props of 40): every step adds 90.
TEST_F(EconomyReportTest, AMultiplierIsPricedAtWhatItAddsAndAPaidDrawNearlyEven) {
  struct Case {
    const char* rows;
    std::size_t faults;
    const char* what;
  };
  const Case cases[] = {
      {"1|1|0|1,5|100,2|1,1\r\n2|2|90|1,5|100,2|1,1\r\n", 0, "fair"},
      {"1|1|0|1,5|100,2|1,1\r\n2|2|99|1,5|100,2|1,1\r\n", 0, "within a tenth"},
      {"1|1|0|1,5|100,2|1,1\r\n2|2|50|1,5|100,2|1,1\r\n", 1, "a step sold cheap"},
      {"1|1|0|1,5|100,2|1,1\r\n2|2|150|1,5|100,2|1,1\r\n", 1, "a step sold dear"},
      {"1|1|0|1,5|20,1|1,1\r\n", 1, "a paid draw worth 30"},
      {"1|1|0|1,5|300,1|1,1\r\n", 1, "a paid draw worth 170"},
  };
  for (const Case& c : cases) EXPECT_EQ(FaultsOf(c.rows).size(), c.faults) << c.what;
}

}  // namespace
}  // namespace game_test
