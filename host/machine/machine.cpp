#include "host/machine/machine.h"

#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/memory.h"
#include "host/machine/regs.h"

namespace vz {

void machine_boot(u32 size) {
  if (mem.booted()) {
    machine_reset();
    return;
  }
  mem.boot(size ? size : kDefaultMemSize);
  code_count();  // lists the code addresses now: a naming fault stops start-up, not play
  image_layout();
  image_reset();
  regs_reset();
  forget_reported_faults();
}

void machine_reset() {
  mem.release(image_end());
  image_reset();
  regs_reset();
  forget_reported_faults();
}

}  // namespace vz
