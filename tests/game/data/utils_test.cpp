/*
 * Checks small helpers in two groups. Time and text formatting are tested as pure functions over
 * tables of input and expected output. Logging, screen shape, native calls and the privacy page
 * run on an engine, whose captured log lines, device settings and recorded bridge calls show the
 * effect.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "game/data/android_utils.h"
#include "game/data/game_config.h"
#include "game/data/helper_util.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/data/text_format.h"
#include "game/data/utils.h"
#include "game/data/veska_log.h"
#include "support/engine_test.h"

namespace game {
namespace {

// Hours do not wrap into days: 90000 seconds is 25 times 3600 and shows as 25:00:00. A negative
// span shows as zero.
TEST(UtilsTest, SecToHms) {
  const std::vector<std::pair<long long, const char*>> cases = {
      {0, "00:00:00"},     {5, "00:00:05"},       {75, "00:01:15"},
      {3725, "01:02:05"},  {86399, "23:59:59"},   {86400, "24:00:00"},
      {90000, "25:00:00"}, {360000, "100:00:00"}, {-1, "00:00:00"},
  };
  for (auto [seconds, text] : cases) EXPECT_EQ(Utils::sec_to_hms(seconds), text) << seconds;
}

// A positive width pads on the left and a negative one on the right. An index past the arguments,
// a lone brace or a name in place of an index gives no result at all, not a partial text.
TEST(TextFormatTest, CompositeFormatting) {
  const std::vector<std::string> args = {"a", "12"};
  const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
      {"x{0}y{1}", "xay12"}, {"{{0}}", "{0}"},     {"{1,4}|", "  12|"},
      {"{0,-3}|", "a  |"},   {"{1:D2}", "12"},     {"{2}", std::nullopt},
      {"a}b", std::nullopt}, {"{0", std::nullopt}, {"{x}", std::nullopt},
  };
  for (auto& [format, expected] : cases) {
    EXPECT_EQ(TextFormat::Format(format, args), expected) << format;
  }
}

// The backslashes are doubled for C++, so the decoder sees a backslash followed by a letter. An
// unknown escape, one cut short or a backslash at the end makes the whole text fail.
TEST(TextFormatTest, EscapeDecoding) {
  const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
      {"a\\nb", "a\nb"}, {"\\r\\t", "\r\t"},      {"\\\\", "\\"},        {"\\x41\\u4e2d", "A中"},
      {"\\.\\{", ".{"},  {"end\\", std::nullopt}, {"\\q", std::nullopt}, {"\\x4", std::nullopt},
  };
  for (auto& [text, expected] : cases) EXPECT_EQ(TextFormat::DecodeEscapes(text), expected) << text;
}

// Its type name is what appears between brackets in the expected log lines.
struct Reporter {};

class UtilsEngineTest : public testing_support::EngineTest {};

TEST_F(UtilsEngineTest, VeskaLogLines) {
  VeskaLog::Log(Reporter{}, "Tag", "got {0} of {1}", 3, "five");
  VeskaLog::StaticLog("", "plain {0}", true);
  // There is only argument 0, so {1} cannot be filled. The line is still logged, with the raw
  // format and the arguments, and no exception reaches the caller.
  VeskaLog::Log(Reporter{}, "", "broken {1}", 1);
  ASSERT_EQ(logLines.size(), 3u);
  EXPECT_EQ(logLines[0], "[BrickVolley] [Tag] [Reporter] got 3 of five");
  EXPECT_EQ(logLines[1], "[BrickVolley] plain true");
  EXPECT_EQ(logLines[2],
            "Format exception while logging message { [BrickVolley] [Reporter] broken {1} } "
            "with arguments { 1 }");
  engine::Log::SetEnabled(false);
  VeskaLog::StaticLog("", "silent");
  // Turned on again before the check, so that later logging is not silenced too.
  engine::Log::SetEnabled(true);
  EXPECT_EQ(logLines.size(), 3u);
}

TEST_F(UtilsEngineTest, ScreenFit) {
  auto& device = engine->Get<engine::Device>();
  // A ratio of height to width of exactly 2 already counts as a tall screen; one pixel less does
  // not.
  device.SetScreenSize({1080, 2160});
  EXPECT_TRUE(HelperUtil::IsNeedScreenFit());
  device.SetScreenSize({1080, 2159});
  EXPECT_FALSE(HelperUtil::IsNeedScreenFit());
}

TEST_F(UtilsEngineTest, NativeCallsNeedTheLibraryAndFollowTheVibrationSetting) {
  auto& bridge = engine->Get<engine::Device>().nativeBridge();
  HelperUtil::RateUs();
  EXPECT_TRUE(bridge.calls().empty());  // no library before Init
  EXPECT_FALSE(HelperUtil::HaveNotificatoinLimits());

  AndroidUtils::Instance().Init();
  // The record is loaded before the vibration setting, which is part of the save state, is
  // changed.
  SaveManager::Status().InitData();
  SaveManager::SetVibrate(false);
  HelperUtil::Vibrate(5);
  EXPECT_TRUE(bridge.calls().empty());
  SaveManager::SetVibrate(true);
  HelperUtil::Vibrate(50);
  HelperUtil::RateUs();
  // The exact list shows the order and also that Vibrate(5), asked for while the setting was off,
  // was dropped and not queued.
  EXPECT_EQ(bridge.calls(), (std::vector<std::string>{"Vibrate(50)", "RateUs"}));
  EXPECT_FALSE(HelperUtil::HaveNotificatoinLimits());
}

TEST_F(UtilsEngineTest, PrivacyPageOpensInTheBrowser) {
  HelperUtil::PrivacyPolocy();
  EXPECT_EQ(engine->Get<engine::Device>().openedUrls(),
            std::vector<std::string>{GameConfig::URL_Privacy});
}

}  // namespace
}  // namespace game
