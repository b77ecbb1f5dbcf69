/*
 * Answers the game's questions about screen, language and pause state, and passes pause and quit
 * events to registered listeners. The screen size is held by the engine's camera, while the
 * language comes from an override or from the environment text read at construction. Listeners are
 * held through shared pointers: a notification walks a copy of the list, and Unregister flags the
 * shared entries so that the copy sees the removal too.
 */
#include "engine/platform/device.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// These three texts are the only results of LanguageFromLocale and the only non-empty overrides
// accepted.
constexpr const char* kEnglish = "en";
constexpr const char* kSimplified = "zh-Hans";
constexpr const char* kTraditional = "zh-Hant";

std::string Lower(std::string_view text) {
  std::string out(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char can hold.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Drops and then sweeps listeners flagged as removed; the flag keeps a notification that is
// running from calling a listener removed during it.
template <class L>
void MarkRemoved(std::vector<std::shared_ptr<L>>& list, const void* owner) {
  for (auto& l : list) {
    if (l->owner == owner) l->removed = true;
  }
  std::erase_if(list, [](const auto& l) { return l->removed; });
}

}  // namespace

Device::Device(Engine& engine) : engine_(engine), environmentLanguage_(LanguageFromEnvironment()) {}

Vec2 Device::screenSize() const {
  return engine_.Get<Camera>().screenSize();
}

void Device::SetScreenSize(Vec2 pixels) {
  engine_.Get<Camera>().SetScreenSize(pixels);
}

std::string Device::systemLanguage() const {
  return languageOverride_.empty() ? environmentLanguage_ : languageOverride_;
}

SystemLanguage Device::systemLanguageValue() const {
  std::string lang = systemLanguage();
  if (lang == kSimplified) return SystemLanguage::ChineseSimplified;
  if (lang == kTraditional) return SystemLanguage::ChineseTraditional;
  // SystemLanguage::Chinese is never returned; Chinese comes back as one of its two written forms.
  return SystemLanguage::English;
}

bool Device::SetLanguageOverride(const std::string& language) {
  if (language.empty() || language == kEnglish || language == kSimplified ||
      language == kTraditional) {
    languageOverride_ = language;
    return true;
  }
  // A refused text leaves the earlier override in force.
  Log::Warning("Device: unknown language \"", language, "\" (use en, zh-Hans or zh-Hant)");
  return false;
}

// "zh_CN.UTF-8" becomes "zh_cn", then language "zh" and rest "_cn_", which matches no mark and so
// is simplified. "zh-Hant-HK" leaves "_hant_hk_" and is traditional, while "C" becomes "c" and
// falls to English.
std::string Device::LanguageFromLocale(std::string_view locale) {
  // "ll_RR.codeset@modifier": only the language and region matter.
  std::string tag = Lower(locale.substr(0, locale.find_first_of(".@")));
  std::replace(tag.begin(), tag.end(), '-', '_');
  std::string language = tag.substr(0, tag.find('_'));
  if (language != "zh") return kEnglish;
  // Any later part may carry the script or region: "zh_TW", "zh_Hant_HK".
  std::string rest = tag.substr(language.size()) + "_";
  // The underscores on both sides make a mark match a whole part only; the one appended to the
  // rest lets the last part match as well.
  for (const char* mark : {"_tw_", "_hk_", "_mo_", "_hant_"}) {
    if (rest.find(mark) != std::string::npos) return kTraditional;
  }
  return kSimplified;
}

std::string Device::LanguageFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable set to an empty text counts as unset, and the next one is tried.
    if (value && *value) return LanguageFromLocale(value);
  }
  return kEnglish;
}

bool Device::IsWebAddress(std::string_view url) {
  auto startsWith = [url](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
      // Only the address is lowered, so the scheme passed in must be lower case.
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  // A space or a control character would let the text stand for something other than the
  // address it shows.
  return std::none_of(url.begin(), url.end(),
                      [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; });
}

bool Device::OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Warning("Device: not a web address, not opened: ", url);
    return false;
  }
  // Recorded before the launch is tried, so an address whose browser fails to start is listed as
  // well.
  openedUrls_.push_back(url);
  if (engine_.options().headless) return true;
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Warning("Device: cannot open ", url, ": ", SDL_GetError());
  return false;
}

void Device::RegisterPause(const void* owner, std::function<void(bool)> listener) {
  pauseListeners_.push_back(
      std::make_shared<PauseListener>(PauseListener{owner, std::move(listener)}));
}

void Device::RegisterQuit(const void* owner, std::function<void()> listener) {
  quitListeners_.push_back(
      std::make_shared<QuitListener>(QuitListener{owner, std::move(listener)}));
}

void Device::Unregister(const void* owner) {
  MarkRemoved(pauseListeners_, owner);
  MarkRemoved(quitListeners_, owner);
}

void Device::NotifyPause(bool paused) {
  if (paused == paused_) return;
  // Set before the listeners run, so isPaused() already gives them the new state and a nested call
  // with the same state returns at once.
  paused_ = paused;
  // Copying the pointers keeps the loop valid if a listener registers or unregisters, and keeps a
  // listener alive when it removes itself while running.
  auto snapshot = pauseListeners_;
  for (auto& l : snapshot) {
    if (!l->removed) l->call(paused);
  }
}

// Keeps no state, so a second call notifies the listeners again.
void Device::NotifyQuit() {
  auto snapshot = quitListeners_;
  for (auto& l : snapshot) {
    if (!l->removed) l->call();
  }
}

}  // namespace engine
