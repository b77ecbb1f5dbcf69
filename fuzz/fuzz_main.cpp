// One libFuzzer program per target: BV_FUZZ_TARGET names the function of fuzz_targets.h.
#include "fuzz/targets/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return bv_fuzz::BV_FUZZ_TARGET(data, size);
}
