#include "game/kernel/script_check.h"
#include "tests/fuzz/kernel_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const vz::u32 a = vz::fuzz::load(bytes, size);
  const vz::u32 hi = a + static_cast<vz::u32>(size);
  // Every combination of the walks a loader may ask for.
  for (int use = 0; use < 4; ++use) vz::check_script(a, a, hi, {(use & 1) != 0, (use & 2) != 0});
  return 0;
}
