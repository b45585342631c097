// SEAM: see objects_seam.h.
#include "game/kernel/objects_seam.h"

#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "source/machine/regs.h"

namespace vz {

// An empty pool drops the string and the routine still returns normally. Both halves of rA9 are
// read as signed, so 0xFFF00020 places the text at x 32, y -16.
VZ_ROUTINE(seam_p15_centered_oid) {
  VZ_BEGIN(seam_p15_centered_oid);
  if (u32 o = obj_take()) {
    DispObj& d = obj(o);
    d.osag = rA8;
    d.oid = static_cast<i16>(rA4);
    d.oflags = kScreenRel;
    set_obj_x(d, static_cast<i16>(rA9));
    set_obj_y(d, static_cast<i16>(rA9 >> 16));
    obj_insert(objlst2.addr(), o);
  }
  VZ_RETS;
  VZ_END;
}

void seam_make_solid_object() {
  rA8 = obj_take();
  rZ = rA8 ? 0 : 1;
  if (!rA8) return;
  DispObj& d = obj(rA8);
  d.oconst = static_cast<i16>(rA0);
  d.osizex = static_cast<i16>(rA3);
  d.osizey = static_cast<i16>(rA3 >> 16);
}

// The walk holds the address of the link that leads to the current object, not the object before
// it. After a removal that cell already holds the next object, so it must not advance, or a
// neighbour with the same id would be skipped.
void seam_dallobj() {
  for (u32 head : {objlst.addr(), objlst2.addr(), objlst3.addr()}) {
    for (u32 cell = head; u32 o = rd32(cell);) {
      if (oid_matches(obj(o).oid, rA0, 0xFFFFFFFF)) {
        wr32(cell, obj(o).olink);
        obj_free(o);
      } else {
        cell = o;
      }
    }
  }
}

void seam_color_oid() {
  for (u32 o = objlst2.get(); o; o = obj(o).olink)
    if (oid_matches(obj(o).oid, rA1, 0xFFFFFFFF)) obj(o).opal = static_cast<i16>(rA5);
}

}  // namespace vz
