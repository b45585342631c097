// Input: the module header (its list word taken as an offset into the input), the block list and
// the bank, the bank being the second half of the input.
#include "game/kernel/script_check.h"
#include "tests/fuzz/kernel_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const vz::u32 a = vz::fuzz::load(bytes, size);
  const vz::u32 n = static_cast<vz::u32>(size);
  if (n >= 10) vz::wr32(a + 6, a + vz::rd32(a + 6) % n);
  vz::check_block_module(a, a + n / 2, n - n / 2);
  return 0;
}
