#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "game/data/cs_text.h"
#include "game/data/language_manager.h"
#include "game/data/template_manager.h"
#include "game/data/text_utils.h"
#include "game/data/ui_extension.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::SystemLanguage;

// A small language table; every other table is empty.
const std::string kTexts =
    "id|en|cn\r\nstring|string|string\r\nkey|English|Chinese\r\n"
    "common_stage|Stage {0}|第{0}关\r\n"
    "two_lines|One\\nTwo|一\\n二\r\n"
    "tabbed|A\\tB|甲\\t乙\r\n"
    "no_cn|Hello|\r\n"
    "quoted|Say \\\"hi\\\"|说\\\"嗨\\\"\r\n"
    "bad|Oops\\q|坏\\q\r\n"
    "## end\r\n";

class LanguageTest : public testing_support::EngineTest {
 protected:
  void Load(const std::string& deviceLanguage, bool useTestConfig = false,
            SystemLanguage testLanguage = SystemLanguage::English) {
    engine->Get<engine::Device>().SetLanguageOverride(deviceLanguage);
    auto fault = TemplateManager::Instance().LoadAllDatas([](std::string_view name) {
      return name == "Template/LanguageTemplate" ? kTexts : std::string("a\r\nb\r\nc\r\n");
    });
    ASSERT_FALSE(fault) << fault->ToString();
    LanguageManager::Instance().SetTestConfig(useTestConfig, testLanguage);
    LanguageManager::Instance().Init();
  }
};

TEST(LanguageChoiceTest, OnlyChineseValuesReadTheChineseColumn) {
  const std::vector<std::pair<int, bool>> cases = {
      {6, true}, {40, true}, {41, true}, {10, false}, {22 /* Japanese */, false}, {42, false}};
  for (auto [value, chinese] : cases) {
    EXPECT_EQ(LanguageManager::IsChinese(static_cast<SystemLanguage>(value)), chinese) << value;
  }
}

struct PathCase {
  const char* device;
  const char* key;
  std::string getText;       // LanguageManager path
  std::string getMulitText;  // TextUtils path
};

TEST_F(LanguageTest, BothPathsWithTheirDifferences) {
  const std::vector<PathCase> cases = {
      {"en", "two_lines", "One\nTwo", "One\nTwo"},
      {"zh-Hant", "two_lines", "一\n二", "一\n二"},
      {"en", "tabbed", "A\tB", "A\\tB"},
      {"zh-Hans", "no_cn", "no_cn", ""},
      {"en", "no_cn", "Hello", "Hello"},
      {"en", "quoted", "Say \"hi\"", "Say \\\"hi\\\""},
      {"en", "missing_key", "missing_key", "missing_key"},
      {"en", "", "", ""},
  };
  for (const PathCase& c : cases) {
    Load(c.device);
    EXPECT_EQ(LanguageManager::Instance().GetText(std::string_view(c.key)), c.getText)
        << c.device << " " << c.key;
    EXPECT_EQ(TextUtils::getMulitText(c.key), c.getMulitText) << c.device << " " << c.key;
  }
}

TEST_F(LanguageTest, NullKeyGivesNothing) {
  Load("en");
  EXPECT_FALSE(LanguageManager::Instance().GetText(static_cast<const char*>(nullptr)));
}

TEST_F(LanguageTest, TestConfigChangesOnlyTheManagerPath) {
  Load("en", true, SystemLanguage::Chinese);
  EXPECT_EQ(LanguageManager::Instance().GetText(std::string_view("two_lines")), "一\n二");
  EXPECT_EQ(TextUtils::getMulitText("two_lines"), "One\nTwo");
}

TEST_F(LanguageTest, PlaceholderIsFilled) {
  Load("zh-Hans");
  EXPECT_EQ(TextUtils::FormatMulitText("common_stage", 12), "第12关");
  Load("en");
  EXPECT_EQ(TextUtils::FormatMulitText("common_stage", "(3/15)"), "Stage (3/15)");
}

TEST_F(LanguageTest, UndecodableTextIsShownRawAndLogged) {
  Load("en");
  EXPECT_EQ(LanguageManager::Instance().GetText(std::string_view("bad")), "Oops\\q");
  EXPECT_TRUE(LogContains("\"bad\" has a bad escape"));
}

// Stands in for the engine's text widget.
class FakeText : public engine::Component {
 public:
  void SetText(std::string t) { value = std::move(t); }
  std::string value = "layout text";
};

TEST_F(LanguageTest, CSTextTakesItsTextAndSwapsIt) {
  Load("en");
  auto& obj = engine->scene().CreateObject("label");
  auto& widget = obj.AddComponent<FakeText>();
  auto& cs = obj.AddComponent<BasicCSText<FakeText>>();
  cs.id = "common_stage";
  engine->Tick();
  EXPECT_EQ(widget.value, "Stage {0}");

  cs.replaceTxt("other_key", 4);
  EXPECT_EQ(widget.value, "Stage {0}");
  cs.replaceTxt("common_stage", 4);
  EXPECT_EQ(widget.value, "Stage 4");
  cs.replaceTxt(9);
  EXPECT_TRUE(cs.replace);
  EXPECT_EQ(widget.value, "Stage 9");

  cs.replaceAllTxt("two_lines", "tabbed");
  EXPECT_EQ(cs.id, "common_stage");
  cs.replaceAllTxt("common_stage", "two_lines");
  EXPECT_EQ(cs.id, "two_lines");
  EXPECT_EQ(widget.value, "One\nTwo");

  UIExtension::LocalizationText(widget, "tabbed");
  EXPECT_EQ(widget.value, "A\tB");
}

TEST_F(LanguageTest, LayoutsCarryCSTextWithItsKey) {
  Load("en");
  auto& registry = engine->Get<engine::ComponentRegistry>();
  RegisterCSText<FakeText>(registry);
  auto& obj = engine->scene().CreateObject("label");
  auto& widget = obj.AddComponent<FakeText>();
  EXPECT_EQ(registry.Create("CSText", obj, nlohmann::json{{"type", "CSText"}}),
            "id: expected a text key");
  EXPECT_EQ(registry.Create("CSText", obj, nlohmann::json{{"type", "CSText"}, {"id", "tabbed"}}),
            "");
  engine->Tick();
  EXPECT_EQ(widget.value, "A\\tB");
}

}  // namespace
}  // namespace game
