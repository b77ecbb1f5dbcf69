/*
 * Asks for the player's consent to data sharing and keeps two saved flags: the consent itself and
 * whether the question has been answered. OpenAtStart shows the introduction when the remote
 * setting is on and no answer is stored; any other opening can go straight to the consent page.
 * OnOpen loads the saved consent into Target, taps change only Target, and Save writes it back.
 * The links filled in at each opening come back through OpenLink when tapped.
 */
#include "game/screens/panel_gdpr.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/text.h"
#include "game/data/helper_util.h"
#include "game/data/remote_config_key.h"
#include "game/data/remote_config_manager.h"
#include "game/data/save_flags.h"
#include "game/data/save_manager.h"
#include "game/data/web_addresses.h"
#include "game/screens/end_widgets.h"

namespace game {

using end_widgets::Find;

namespace {

// A link as the page's texts write it.
std::string Link(const std::string& href, const std::string& label) {
  // The href given here is the string that the text's link callback later hands to OpenLink.
  return "<a href=" + href + ">" + label + "</a>";
}

}  // namespace

void PanelGDPR::OnInit() {
  engine::GameObject& body = gameObject();
  GdprLearn = body.Find("GdprLearn");
  GdprDes = body.Find("GdprDes");
  ImgSelect = Find<engine::Image>(body, "ImgSelect");
  ButtonSelect = Find<engine::Button>(body, "ButtonSelect");
  AcceptLearn = Find<engine::Button>(body, "AcceptLearn");
  CloseButton = Find<engine::Button>(body, "Close");
  BtnBack = Find<engine::Button>(body, "BtnBack");
  BtnAccept = Find<engine::Button>(body, "BtnAccept");
  BtnLearnMore = Find<engine::Button>(body, "BtnLearnMore");
  TextContentLink = Find<engine::Text>(body, "TextContentLink");
  ContentLink = Find<engine::Text>(body, "ContentLink");
  // Handlers go on once: the panel is kept between openings.
  if (ButtonSelect) ButtonSelect->AddListener([this] { SelectButton(); });
  if (AcceptLearn) AcceptLearn->AddListener([this] { Save(); });
  if (CloseButton) {
    // Closing this way counts as an answer, so the start page stays away from then on, but the
    // consent flag is not written: a tick changed beforehand is dropped.
    CloseButton->AddListener([this] {
      MarkAnswered();
      Close();
    });
  }
  if (BtnBack) BtnBack->AddListener([this] { ShowIntroduction(); });
  if (BtnAccept) BtnAccept->AddListener([this] { Accept(); });
  if (BtnLearnMore) BtnLearnMore->AddListener([this] { ShowLearn(true); });
  // The privacy-policy line opens its page wherever it is tapped.
  if (auto* whole = Find<engine::Button>(body, "TextContentLink")) {
    whole->AddListener([] { HelperUtil::PrivacyPolocy(); });
  }
  for (engine::Text* text : {TextContentLink, ContentLink}) {
    if (text) text->SetLinkCallback([this](const std::string& href) { OpenLink(href); });
  }
}

void PanelGDPR::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  const bool showDes = DataAs<PanelGDPRData>().showDes;
  // Reading the save at every opening discards a tick that was flipped last time and never saved,
  // since the panel object outlives its closing.
  Target = SaveManager::GetBool(SaveFlags::kGdpr, SaveFlags::kGdprDefault);
  ShowTick();
  FillLinks();
  if (showDes) {
    ShowIntroduction();
  } else {
    ShowLearn(false);
  }
}

void PanelGDPR::ShowIntroduction() {
  end_widgets::SetActive(GdprDes, true);
  end_widgets::SetActive(GdprLearn, false);
}

void PanelGDPR::ShowLearn(bool fromIntroduction) {
  end_widgets::SetActive(GdprDes, false);
  end_widgets::SetActive(GdprLearn, true);
  // Back leads to the introduction, so it shows only for a player who came from there.
  end_widgets::SetActive(BtnBack, fromIntroduction);
}

void PanelGDPR::ShowTick() {
  if (ImgSelect) ImgSelect->SetSprite(Target ? kTicked : kUnticked);
}

void PanelGDPR::FillLinks() {
  PrivacyPolicys = WebAddresses::PartnerAddresses();
  if (TextContentLink) {
    TextContentLink->SetText(Link(WebAddresses::Get(WebAddresses::PrivacyPolicy()),
                                  end_widgets::Text("gdpr_privacy_link")));
  }
  if (!ContentLink) return;
  std::string lines;
  // Each address serves as both target and label, one per line.
  for (const std::string& url : PrivacyPolicys) lines += Link(url, url) + "\n";
  ContentLink->SetText(lines);
}

void PanelGDPR::SelectButton() {
  // Only memory changes here; the flag is written in Save.
  Target = !Target;
  ShowTick();
}

void PanelGDPR::Save() {
  SaveManager::SetBool(SaveFlags::kGdpr, Target);
  MarkAnswered();
  Close();
}

void PanelGDPR::MarkAnswered() {
  SaveManager::SetBool(SaveFlags::kGdprAnswered, true);
}

bool PanelGDPR::IsDueAtStart() {
  // Both conditions must hold: with the remote setting off the page is not due even for a player
  // who has never answered.
  return RemoteConfigManager::Instance().GetBoolRemoteConfig(RemoteConfigKey::GDPR_POPUP) &&
         !SaveManager::GetBool(SaveFlags::kGdprAnswered, SaveFlags::kGdprAnsweredDefault);
}

bool PanelGDPR::OpenAtStart() {
  if (!IsDueAtStart()) return false;
  auto data = std::make_shared<PanelGDPRData>();
  data->showDes = true;
  engine::PanelManager::Of().Open<PanelGDPR>(data);
  return true;
}

void PanelGDPR::Accept() {
  // Target is set first because Save stores whatever it holds, even if the player had unticked
  // consent on the other page.
  Target = true;
  Save();
}

void PanelGDPR::OpenLink(const std::string& href) {
  engine().Get<engine::Device>().OpenURL(href);
}

}  // namespace game
