/*
 * Checks how the platform device picks a language, shares the screen size with the camera, filters
 * web addresses, calls pause and quit listeners and records native calls. The language functions
 * are static, so their tests run without an engine; the others go through the fixture, which asks
 * the current engine for the device at each use. Locale variables belong to the whole process, so
 * tests change them through a scoped guard that puts the old values back.
 */
#include "engine/platform/device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "support/engine_test.h"

namespace {

using engine::Device;
using testing_support::EngineTest;

// Sets (or clears, with nullptr) an environment variable for one scope.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // Copied into a string before the variable changes, because the pointer from getenv may no
    // longer be valid after setenv or unsetenv.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class DeviceTest : public EngineTest {
 protected:
  Device& device() { return engine->Get<Device>(); }
};

TEST(DeviceLanguage, FromLocale) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // The region picks the script: CN and SG give Simplified, TW, HK and MO Traditional, and zh
  // alone Simplified. Letter case and the separator do not matter, and zhx shows that the language
  // part must match whole, not by prefix.
  const Case cases[] = {
      {"zh_CN.UTF-8", "zh-Hans"},
      {"zh_SG", "zh-Hans"},
      {"zh", "zh-Hans"},
      {"zh_TW.UTF-8", "zh-Hant"},
      {"zh_HK", "zh-Hant"},
      {"zh_MO.Big5", "zh-Hant"},
      {"zh-TW", "zh-Hant"},
      {"ZH_tw", "zh-Hant"},
      {"en_US.UTF-8", "en"},
      {"fr_FR@euro", "en"},
      {"C", "en"},
      {"POSIX", "en"},
      {"", "en"},
      {"zhx_CN", "en"},
      {"zh_Hant_TW", "zh-Hant"},
      {"zh_Hans_CN", "zh-Hans"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.language) << c.locale;
  }
}

TEST(DeviceLanguage, EnvironmentPrecedence) {
  {
    // LC_ALL outranks LC_MESSAGES, which outranks LANG. The guards end with the block, so the next
    // one starts from the process's own environment.
    EnvVar all("LC_ALL", "zh_TW.UTF-8"), messages("LC_MESSAGES", "zh_CN"), lang("LANG", "en_US");
    EXPECT_EQ(Device::LanguageFromEnvironment(), "zh-Hant");
  }
  {
    EnvVar all("LC_ALL", ""), messages("LC_MESSAGES", "zh_CN"), lang("LANG", "en_US");
    EXPECT_EQ(Device::LanguageFromEnvironment(), "zh-Hans");
  }
  {
    EnvVar all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "zh_HK");
    EXPECT_EQ(Device::LanguageFromEnvironment(), "zh-Hant");
  }
  {
    EnvVar all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", nullptr);
    EXPECT_EQ(Device::LanguageFromEnvironment(), "en");
  }
}

TEST_F(DeviceTest, LanguageOverride) {
  // Set before the restart, so the new engine comes up under a Simplified Chinese locale whatever
  // the machine's own is.
  EnvVar all("LC_ALL", "zh_CN.UTF-8");
  RestartEngine();
  EXPECT_EQ(device().systemLanguage(), "zh-Hans");
  EXPECT_EQ(device().systemLanguageValue(), engine::SystemLanguage::ChineseSimplified);

  EXPECT_TRUE(device().SetLanguageOverride("en"));
  EXPECT_EQ(device().systemLanguage(), "en");
  EXPECT_EQ(device().systemLanguageValue(), engine::SystemLanguage::English);

  EXPECT_FALSE(device().SetLanguageOverride("klingon"));
  EXPECT_TRUE(LogContains("klingon"));
  EXPECT_EQ(device().systemLanguage(), "en");  // a refused override keeps the last one

  EXPECT_TRUE(device().SetLanguageOverride("zh-Hant"));
  EXPECT_EQ(device().systemLanguageValue(), engine::SystemLanguage::ChineseTraditional);
  EXPECT_TRUE(device().SetLanguageOverride(""));
  EXPECT_EQ(device().systemLanguage(), "zh-Hans");
}

TEST_F(DeviceTest, ScreenSizeIsTheCameras) {
  EXPECT_EQ(device().screenSize(), engine::Vec2(1080, 1920));
  device().SetScreenSize({540, 960});
  EXPECT_EQ(engine->Get<engine::Camera>().screenSize(), engine::Vec2(540, 960));
  // The other direction: a device with a size of its own would still answer 540 by 960 here.
  engine->Get<engine::Camera>().SetScreenSize({1080, 2160});
  EXPECT_EQ(device().screenSize(), engine::Vec2(1080, 2160));
}

TEST_F(DeviceTest, VersionAndUrls) {
  EXPECT_EQ(device().appVersion(), "0.1.0");
  device().SetAppVersion("1.2.3");
  EXPECT_EQ(device().appVersion(), "1.2.3");

  EXPECT_TRUE(device().OpenURL("https://example.com/privacy"));
  EXPECT_EQ(device().openedUrls(), std::vector<std::string>{"https://example.com/privacy"});
}

TEST_F(DeviceTest, OnlyWebAddressesOpen) {
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.com/a", true},
      {"http://example.com", true},
      {"HTTPS://example.com", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:a@example.com", false},
      {"example.com", false},
      {"https://", false},
      {"", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n", false},
      {"https://exa\nmple.com", false},
      {"https://example.com/\x01", false},
  };
  for (const Case& c : cases) {
    device().OpenURL(c.url);
    // The list of opened addresses grows across the cases, so a refused one shows by not being the
    // last entry. This needs neighbouring cases to differ: a refused address equal to the last
    // opened one would look recorded.
    bool recorded = !device().openedUrls().empty() && device().openedUrls().back() == c.url;
    EXPECT_EQ(recorded, c.opens) << c.url;
    EXPECT_EQ(engine::Device::IsWebAddress(c.url), c.opens) << c.url;
  }
  EXPECT_FALSE(device().OpenURL("https://example.com/\x7f"));
}

TEST_F(DeviceTest, PauseAndQuitListeners) {
  std::vector<std::string> heard;
  // The addresses of these variables serve as listener keys; their values are not used.
  int a = 0, b = 0;
  device().RegisterPause(&a, [&](bool p) { heard.push_back(p ? "a:pause" : "a:resume"); });
  device().RegisterPause(&b, [&](bool p) { heard.push_back(p ? "b:pause" : "b:resume"); });
  device().RegisterQuit(&a, [&] { heard.push_back("a:quit"); });

  device().NotifyPause(true);
  device().NotifyPause(true);  // no change, no second call
  EXPECT_TRUE(device().isPaused());
  device().Unregister(&b);
  device().NotifyPause(false);
  device().NotifyQuit();
  EXPECT_EQ(heard, (std::vector<std::string>{"a:pause", "b:pause", "a:resume", "a:quit"}));
}

TEST_F(DeviceTest, ListenersChangedDuringANotification) {
  std::vector<std::string> heard;
  int a = 0, b = 0, c = 0;
  // a removes b and adds c while the pause is being told.
  device().RegisterPause(&a, [&](bool) {
    heard.push_back("a");
    // b is registered and next in line, yet must not hear this pause once removed; c, added
    // midway, waits for the next change.
    device().Unregister(&b);
    device().RegisterPause(&c, [&](bool) { heard.push_back("c"); });
  });
  device().RegisterPause(&b, [&](bool) { heard.push_back("b"); });
  device().NotifyPause(true);
  EXPECT_EQ(heard, std::vector<std::string>{"a"});
  heard.clear();
  // Without this, a would be heard again on resume and would register c a second time.
  device().Unregister(&a);
  device().NotifyPause(false);
  EXPECT_EQ(heard, std::vector<std::string>{"c"});
}

TEST_F(DeviceTest, NativeBridgeOnTheDesktop) {
  auto& bridge = device().nativeBridge();
  EXPECT_FALSE(bridge.HaveNotificatoinLimits());
  bridge.Vibrate(5);
  bridge.RateUs();
  EXPECT_EQ(bridge.calls(),
            (std::vector<std::string>{"HaveNotificatoinLimits", "Vibrate(5)", "RateUs"}));
  EXPECT_TRUE(LogContains("Vibrate 5"));
  EXPECT_TRUE(LogContains("RateUs"));
}

}  // namespace
