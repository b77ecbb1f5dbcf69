/*
 * Registers review scenes for the settings, rating and consent panels, each in two languages. A
 * table pairs a scene name with a function that opens its panels, and crossing it with the
 * languages gives eight catalog entries. Nothing is built at registration: an entry builds the
 * home screen in its language when run, opens the panels over it, then ticks until they are shown.
 */
#include "game/review/setting_scenes.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/app/scene_catalog.h"
#include "engine/core/engine.h"
#include "engine/ui/panel_manager.h"
#include "game/review/start_scenes.h"
#include "game/screens/panel_gdpr.h"
#include "game/screens/panel_pop_rate.h"
#include "game/screens/panel_pop_setting.h"

namespace game {

namespace {

constexpr int kShowFrames = 30;  // a panel's show animation, with margin

struct SettingScene {
  const char* name;
  const char* summary;
  std::function<void()> open;
};

void OpenGdpr(bool introduction) {
  auto data = std::make_shared<PanelGDPRData>();
  data->showDes = introduction;
  engine::PanelManager::Of().Open<PanelGDPR>(data);
}

}  // namespace

void AddSettingScenes(engine::SceneCatalog& catalog, const StartOptions& options) {
  const SettingScene scenes[] = {
      {"settings", "the settings pop-up over the home screen",
       [] { engine::PanelManager::Of().Open<PanelPopSetting>(); }},
      {"rate", "the rating pop-up with three stars lit",
       [] {
         engine::PanelManager::Of().Open<PanelPopSetting>();
         PanelPopRate* rate = engine::PanelManager::Of().Open<PanelPopRate>();
         // Index 2 is the third star; the size check covers a panel with fewer.
         if (rate && rate->StarBtnList.size() > 2) rate->OnBtnStarClick(rate->StarBtnList[2]);
       }},
      {"gdpr", "the consent page as the settings open it", [] { OpenGdpr(false); }},
      {"gdpr-intro", "the consent page's introduction of the first start", [] { OpenGdpr(true); }},
  };
  const std::pair<const char*, engine::SystemLanguage> languages[] = {
      {"en", engine::SystemLanguage::English},
      {"zh", engine::SystemLanguage::ChineseSimplified},
  };
  for (const SettingScene& scene : scenes) {
    for (auto [suffix, language] : languages) {
      // The entry runs after this function has returned, so it holds copies of the options, the
      // opener and the language, not references into the local tables. "rate" with "zh" becomes
      // "rate-zh".
      catalog.Add(
          std::string(scene.name) + "-" + suffix,
          [options, open = scene.open, language = language](engine::Engine& e) {
            BuildHomeScene(e, WithLanguage(e, options, language));
            open();
            e.TickFrames(kShowFrames);
          },
          std::string(scene.summary) +
              (language == engine::SystemLanguage::English ? ", in English" : ", in Chinese"));
    }
  }
}

}  // namespace game
