/*
 * Keeps the table of linked pages and resolves a setting to the address in use. Get reads the
 * remote value at the time of the call and accepts it if it passes both checks; otherwise it logs
 * the rejected value and returns the setting's fallback. The settings themselves are
 * function-local statics, built on first use and unchanged afterwards.
 */
#include "game/data/web_addresses.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/device.h"
#include "game/data/game_config.h"
#include "game/data/remote_config_manager.h"
#include "game/data/veska_log.h"

namespace game {

namespace {

constexpr const char* kPartnerKey = "url_partner_policy_";
constexpr const char* kPartnerDefault = "https://brickvolley.example/partners/";

std::vector<WebAddressSetting> MakePartners() {
  std::vector<WebAddressSetting> partners;
  for (int i = 1; i <= WebAddresses::kPartnerCount; ++i) {
    // Holds two digits and the terminator, with one byte to spare; a partner count above 999 would
    // be cut short.
    char number[4];
    std::snprintf(number, sizeof number, "%02d", i);
    // The same number ends the key and the default address, so the first partner's key is
    // url_partner_policy_01 and the last one's ends in 19.
    partners.push_back({kPartnerKey + std::string(number), kPartnerDefault + std::string(number)});
  }
  return partners;
}

// Link texts are written as "<a href=ADDRESS>": these would end the tag early.
bool FitsInLink(const std::string& url) {
  return url.find_first_of("<>\"'") == std::string::npos;
}

}  // namespace

const WebAddressSetting& WebAddresses::SocialPage() {
  static const WebAddressSetting setting{"url_social_page", "https://brickvolley.example/social"};
  return setting;
}

const WebAddressSetting& WebAddresses::PrivacyPolicy() {
  static const WebAddressSetting setting{"url_privacy_policy", GameConfig::URL_Privacy};
  return setting;
}

const std::vector<WebAddressSetting>& WebAddresses::PartnerPolicies() {
  static const std::vector<WebAddressSetting> partners = MakePartners();
  return partners;
}

std::vector<WebAddressSetting> WebAddresses::All() {
  std::vector<WebAddressSetting> all{SocialPage(), PrivacyPolicy()};
  // Both calls return the same static vector, so the two iterators form a valid range.
  all.insert(all.end(), PartnerPolicies().begin(), PartnerPolicies().end());
  return all;
}

std::string WebAddresses::Get(const WebAddressSetting& setting) {
  std::string url = RemoteConfigManager::Instance().GetStringRemoteConfig(setting.key);
  // The markup check is needed as well as the address check, because the result is put unquoted
  // into a link tag.
  if (engine::Device::IsWebAddress(url) && FitsInLink(url)) return url;
  VeskaLog::StaticLog("", "Setting {0} is no web address ({1}); {2} is used", setting.key, url,
                      setting.fallback);
  return setting.fallback;
}

std::vector<std::string> WebAddresses::PartnerAddresses() {
  std::vector<std::string> urls;
  // Keeps the order of PartnerPolicies(), so urls[0] belongs to partner 01. A partner whose remote
  // value is rejected still gets an entry, its fallback.
  for (const WebAddressSetting& partner : PartnerPolicies()) urls.push_back(Get(partner));
  return urls;
}

}  // namespace game
