// SEAM: see flow_seam.h.
#include "game/kernel/flow_seam.h"

#include "game/kernel/links.h"
#include "source/machine/regs.h"

namespace vz {

// Logs the game flow's sound requests and passes common-table entries on to the kernel's handler
// when one is linked.
const GameVar<i16> f_nosound{"f_nosound"};
const GameArray<u32, 16> seam_sound_log{"seam_sound_log"};

namespace {
void log_request(u32 word) {
  // Shifts every word down one slot, dropping the oldest.
  for (u32 i = 0; i + 1 < seam_sound_log.count(); ++i) seam_sound_log.set(i, seam_sound_log.get(i + 1));
  seam_sound_log.set(seam_sound_log.count() - 1, word);
}
}  // namespace

void send_code_a3() { log_request(rA3); }

void triple_sound() {
  log_request(0x7E000000u | rA0);  // marks a common-table entry
  if (kernel_links.triple_sound) {
    // Keeps the caller's entry number across the linked handler.
    u32 s0 = rA0;
    kernel_links.triple_sound();
    rA0 = s0;
  }
}

void nosounds() { log_request(0); }
void clear_sound_ram() {}

}  // namespace vz
