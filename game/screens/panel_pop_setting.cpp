/*
 * Runs the settings pop-up: OnInit finds each entry and hooks its click, and OnOpen writes the
 * labels and reads the three switches again. Music, sound and vibration are flipped through
 * SettingSwitches, which the pause screen uses as well. The remaining entries hand over to another
 * panel, HelperUtil or the device, and leave this pop-up open.
 */
#include "game/screens/panel_pop_setting.h"

#include <functional>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/text.h"
#include "game/data/helper_util.h"
#include "game/data/web_addresses.h"
#include "game/screens/btn_setting.h"
#include "game/screens/end_widgets.h"
#include "game/screens/panel_gdpr.h"
#include "game/screens/panel_pop_rate.h"
#include "game/screens/setting_switches.h"
#include "game/screens/stage_caption.h"

namespace game {

using end_widgets::Find;

void PanelPopSetting::OnInit() {
  DataAs<PanelPopSettingData>();
  engine::GameObject& body = gameObject();
  TextTitle = Find<engine::Text>(body, "TextTitle");
  TextVersion = Find<engine::Text>(body, "TextVersion");
  // Handlers go on once: the panel is kept between openings.
  auto entry = [&body](std::string_view name, std::function<void()> fn) {
    // A missing widget gives null. One without a button is still returned, so OnOpen can label it
    // although it gets no click handler.
    BtnSetting* widget = Find<BtnSetting>(body, name);
    if (widget && widget->button()) widget->button()->AddListener(std::move(fn));
    return widget;
  };
  BtnMusic = entry("BtnMusic", [this] { OnBtnMusic(); });
  BtnSound = entry("BtnSound", [this] { OnBtnSound(); });
  BtnVibrate = entry("BtnVibrate", [this] { OnBtnVibrate(); });
  BtnRate = entry("BtnRate", [this] { OnBtnRate(); });
  BtnLikeUs = entry("BtnLikeUs", [this] { OnBtnLikeUs(); });
  BtnAboutUs = entry("BtnAboutUs", [this] { OnBtnAboutUs(); });
  BtnPrivacy = entry("BtnPrivacy", [this] { OnBtnPrivacy(); });
  if (auto* close = Find<engine::Button>(body, "BtnClose")) close->AddListener([this] { Close(); });
}

void PanelPopSetting::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  DataAs<PanelPopSettingData>();
  if (TextTitle) TextTitle->SetText(end_widgets::Text("setting_title"));
  if (TextVersion) {
    TextVersion->SetText(
        LocalizedFormat("setting_version", engine().Get<engine::Device>().appVersion()));
  }
  // Built at each open from the members OnInit filled. A new entry needs a row here as well as a
  // call there, or this code never labels it.
  const std::pair<BtnSetting*, const char*> labels[] = {
      {BtnMusic, "common_music"},          {BtnSound, "common_sound"},
      {BtnVibrate, "common_vibration"},    {BtnRate, "common_rate"},
      {BtnLikeUs, "common_likeus"},        {BtnAboutUs, "setting_btn_about"},
      {BtnPrivacy, "setting_btn_privacy"},
  };
  for (auto [widget, key] : labels) {
    if (widget) widget->LocalizationText(key);
  }
  // The pause screen turns the same switches, so they are read at every open.
  SettingSwitches::Show(SettingSwitches::Kind::Music, BtnMusic);
  SettingSwitches::Show(SettingSwitches::Kind::Sound, BtnSound);
  SettingSwitches::Show(SettingSwitches::Kind::Vibrate, BtnVibrate);
}

void PanelPopSetting::OnBtnMusic() {
  if (BtnMusic) SettingSwitches::Flip(SettingSwitches::Kind::Music, *BtnMusic);
}

void PanelPopSetting::OnBtnSound() {
  if (BtnSound) SettingSwitches::Flip(SettingSwitches::Kind::Sound, *BtnSound);
}

void PanelPopSetting::OnBtnVibrate() {
  // Leaves before the buzz as well: with no widget nothing is flipped, so there is no change to
  // answer.
  if (!BtnVibrate) return;
  SettingSwitches::Flip(SettingSwitches::Kind::Vibrate, *BtnVibrate);
  // After the save: switching it off stays silent, switching it on answers with a buzz.
  HelperUtil::Vibrate(kVibrateMilliseconds);
}

void PanelPopSetting::OnBtnRate() {
  // This panel is not closed here, so the player comes back to it when the rating pop-up goes
  // away.
  engine::PanelManager::Of().Open<PanelPopRate>();
}

void PanelPopSetting::OnBtnLikeUs() {
  engine().Get<engine::Device>().OpenURL(WebAddresses::Get(WebAddresses::SocialPage()));
}

void PanelPopSetting::OnBtnAboutUs() {
  HelperUtil::PrivacyPolocy();
}

void PanelPopSetting::OnBtnPrivacy() {
  auto data = std::make_shared<PanelGDPRData>();
  // Set before Open, because the panel receives this data as it opens.
  data->showDes = false;
  engine::PanelManager::Of().Open<PanelGDPR>(data);
}

}  // namespace game
