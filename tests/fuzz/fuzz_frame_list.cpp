/*
 * Checks a frame list at the input's start, bounded by the input itself.
 */
#include "game/kernel/script_check.h"
#include "tests/fuzz/kernel_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const vz::u32 a = vz::fuzz::load(bytes, size);
  vz::check_frame_list(a, a, a + static_cast<vz::u32>(size));
  return 0;
}
