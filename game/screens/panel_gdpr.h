#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/panel_base.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

struct PanelGDPRData : engine::PanelData {
  // Open on the introduction (the first start); the settings open the consent page itself.
  bool showDes = false;
};

// The data-sharing consent: the player ticks or unticks consent to sharing data with the
// listed partners and saves it under the "GDPR" flag. At the first start it opens on a short
// introduction (GdprDes) whose Accept gives consent at once and whose second button leads to
// the consent page, with a way back.
class PanelGDPR : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelGDPR";
  static constexpr const char* kTicked = "leaner_icon_1";
  static constexpr const char* kUnticked = "leaner_icon_2";

  // The first start's page is due: the remote setting asks for it and the player has not
  // answered it yet.
  static bool IsDueAtStart();
  // Opens the page on its introduction when it is due; returns whether it opened.
  static bool OpenAtStart();

  // Flips the consent shown (not yet saved).
  void SelectButton();
  // Saves the consent shown and closes.
  void Save();
  // Introduction: consent given, saved, closed.
  void Accept();
  // Shows the consent page (from the introduction) or the introduction again.
  void ShowLearn(bool fromIntroduction);
  void ShowIntroduction();
  // Opens a tapped link of the page in the browser.
  void OpenLink(const std::string& href);

  // The consent shown.
  bool Target = false;
  // The partners' privacy-policy addresses, in the order listed.
  std::vector<std::string> PrivacyPolicys;

  engine::GameObject* GdprLearn = nullptr;
  engine::GameObject* GdprDes = nullptr;
  engine::Image* ImgSelect = nullptr;
  engine::Button* ButtonSelect = nullptr;
  engine::Button* AcceptLearn = nullptr;
  engine::Button* CloseButton = nullptr;  // the layout's "Close"
  engine::Button* BtnBack = nullptr;
  engine::Button* BtnAccept = nullptr;     // the introduction's Accept
  engine::Button* BtnLearnMore = nullptr;  // the introduction's way to the consent page
  engine::Text* TextContentLink = nullptr;
  engine::Text* ContentLink = nullptr;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;

 private:
  void ShowTick();
  void MarkAnswered();
  void FillLinks();
};

}  // namespace game
