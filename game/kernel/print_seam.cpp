// SEAM: see print_seam.h.
#include "game/kernel/print_seam.h"

#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "source/machine/regs.h"

namespace vz {

VZ_ROUTINE(seam_p15_centered_oid) {
  VZ_BEGIN(seam_p15_centered_oid);
  // When obj_take answers 0, no object is inserted and the routine still returns.
  if (u32 o = obj_take()) {
    DispObj& d = obj(o);
    d.osag = rA8;
    d.oid = static_cast<i16>(rA4);
    d.oflags = kScreenRel;
    set_obj_x(d, static_cast<i16>(rA9));
    // rA9 of 0x00100020 gives x 32 here and y 16 from the high half.
    set_obj_y(d, static_cast<i16>(rA9 >> 16));
    obj_insert(objlst2.addr(), o);
  }
  VZ_RETS;
  VZ_END;
}

}  // namespace vz
