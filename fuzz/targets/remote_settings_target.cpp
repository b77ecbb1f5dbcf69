/*
 * Parses the input as a settings document and turns each resulting value back into text; input
 * that does not parse simply ends the run with 0.
 */
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/targets/fuzz_targets.h"
#include "game/data/remote_config_service.h"

namespace bv_fuzz {

int RemoteSettings(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto values = game::RemoteConfigService::ParseSettings(text, error);
  if (!values) return 0;
  for (const auto& [key, value] : *values) (void)value.dump();  // as a text setting reads
  return 0;
}

}  // namespace bv_fuzz
