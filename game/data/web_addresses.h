#pragma once

#include <string>
#include <vector>

namespace game {

// One web page the game links to: the remote setting that can change its address, and the
// address used until a real one is set. Defaults live on the reserved example domain, so a
// build never sends a player to a page we do not own.
struct WebAddressSetting {
  std::string key;
  std::string fallback;
};

// The game's web addresses, all in one table: the social page, the privacy policy and the
// privacy policies of the partners named on the consent page.
struct WebAddresses {
  static constexpr int kPartnerCount = 19;

  static const WebAddressSetting& SocialPage();
  static const WebAddressSetting& PrivacyPolicy();
  // The partners in the order the consent page lists them.
  static const std::vector<WebAddressSetting>& PartnerPolicies();
  // Every setting above, for the remote settings' defaults.
  static std::vector<WebAddressSetting> All();

  // The address now set for `setting`: the remote setting's value when it is a web address
  // that can stand in a link (http or https, no spaces, no markup), else its default.
  static std::string Get(const WebAddressSetting& setting);
  static std::vector<std::string> PartnerAddresses();
};

}  // namespace game
