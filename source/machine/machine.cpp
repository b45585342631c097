#include "source/machine/machine.h"

#include "source/machine/code.h"
#include "source/machine/image.h"
#include "source/machine/memory.h"
#include "source/machine/regs.h"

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
}

void machine_reset() {
  mem.release(image_end());
  image_reset();
  regs_reset();
}

}  // namespace vz
