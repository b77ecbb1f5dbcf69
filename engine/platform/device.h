#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/vec2.h"
#include "engine/platform/native_bridge.h"

namespace engine {

class Engine;

// The values the game's language choice keys on (Chinese in any form selects Chinese texts).
enum class SystemLanguage : int {
  Chinese = 6,
  English = 10,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
};

// The device as the game sees it: screen size, system language, application version, the web
// browser, application pause/resume/quit notifications and the native bridge.
//
// Main thread only. Listeners are keyed by owner (any address, usually `this`) and must be
// unregistered by the owner before it goes.
class Device : public EngineSystem {
 public:
  static constexpr const char* kDefaultVersion = "0.1.0";

  explicit Device(Engine& engine);

  // The screen in pixels (1080 × 1920 until the window layer sets it). It is the main
  // camera's screen size: setting it here sets the camera's too.
  Vec2 screenSize() const;
  void SetScreenSize(Vec2 pixels);

  // "en", "zh-Hans" or "zh-Hant": the override when one is set, else the language read from
  // the environment when the device was made (LC_ALL, then LC_MESSAGES, then LANG).
  std::string systemLanguage() const;
  // systemLanguage() as the enumeration value.
  SystemLanguage systemLanguageValue() const;
  // Overrides the system language (the --lang flag). Accepts "en", "zh-Hans", "zh-Hant";
  // an empty text clears the override. Anything else is refused: false and one log line.
  bool SetLanguageOverride(const std::string& language);
  // Maps a POSIX locale ("zh_CN.UTF-8", "zh_TW", "en_US", "C") to "en", "zh-Hans" or
  // "zh-Hant". Chinese without a region, or with CN/SG, is simplified; TW/HK/MO traditional.
  static std::string LanguageFromLocale(std::string_view locale);
  // The language of the process environment, by the POSIX precedence above.
  static std::string LanguageFromEnvironment();

  // The application version text ("0.1.0" unless set at start-up).
  const std::string& appVersion() const { return appVersion_; }
  void SetAppVersion(std::string version) { appVersion_ = std::move(version); }

  // Opens `url` in the browser. Only web addresses open: an address that does not start with
  // http:// or https:// (any case), or that holds a space or a control character, is refused
  // with one log line and returns false. Every address that may open is recorded in
  // openedUrls(); only a windowed engine actually starts a browser. Returns false when the
  // browser could not be started.
  bool OpenURL(const std::string& url);
  // Whether OpenURL would hand `url` to the browser.
  static bool IsWebAddress(std::string_view url);
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

  // Listeners of application pause (true: to the background, false: back) and quit.
  // Registering twice for one owner keeps both. Safe to (un)register during a notification:
  // a listener removed during it is not called after, one added is not called by it.
  void RegisterPause(const void* owner, std::function<void(bool)> listener);
  void RegisterQuit(const void* owner, std::function<void()> listener);
  // Drops every listener `owner` registered.
  void Unregister(const void* owner);

  // Called by the window layer. NotifyPause with the current state again is ignored.
  void NotifyPause(bool paused);
  void NotifyQuit();
  bool isPaused() const { return paused_; }

  NativeBridge& nativeBridge() { return bridge_; }

 private:
  template <class Fn>
  struct Listener {
    const void* owner;
    Fn call;
    bool removed = false;
  };
  using PauseListener = Listener<std::function<void(bool)>>;
  using QuitListener = Listener<std::function<void()>>;

  Engine& engine_;
  std::string environmentLanguage_;
  std::string languageOverride_;
  std::string appVersion_ = kDefaultVersion;
  std::vector<std::string> openedUrls_;
  std::vector<std::shared_ptr<PauseListener>> pauseListeners_;
  std::vector<std::shared_ptr<QuitListener>> quitListeners_;
  bool paused_ = false;
  NativeBridge bridge_;
};

}  // namespace engine
