// SEAM: the few display-object and text services the frame loop, the pause screen and the
// switch processes need, until the object layer lands. Each entry names the routine it stands
// for; when the object layer is merged, these become calls of the real routines and this file
// goes away. Nothing outside the frame loop, pause and switches may use it.
#pragma once

#include <string>
#include <vector>

#include "source/machine/code.h"
#include "source/machine/image.h"
#include "source/machine/memory.h"

namespace vz {

// The Character id field of a display object (`ochar`).
inline i16 seam_obj_char(u32 obj) { return rd16s(obj + 62); }

// `oinit`, `display`.
void seam_oinit();
void seam_display();
// `dlists`, `dlists_bogus`, `call_every_tick`, `f_inchoose`, `coll_boxes_on`.
extern const GameVar<u32> seam_dlists;
extern const GameArray<u32, 2> seam_dlists_bogus;
extern const GameVar<u32> seam_call_every_tick;
extern const GameVar<i16> seam_f_inchoose;
extern const GameVar<u16> seam_coll_boxes_on;
// `kilobj2` with an exact id: delete every object of the second list with that id.
void seam_kill_list2(u16 id);
// `obright` := `bright` for every object of the second list with that id.
void seam_brighten_list2(u16 id, i16 bright);
// `color_oid`: `opal` := `pal` for every object of the second list with that id.
void seam_color_list2(u16 id, i16 pal);
// `p15_centered_oid`: jsrp; rA8 = text, rA9 = y << 16 | x, rA4 = object id.
VZ_DECLARE(seam_p15_centered_oid);
// `make_solid_object` + placement + `insobj2` with object id `id`.
void seam_solid_box_list2(u16 colour, u16 width, u16 height, i16 x, i16 y, u16 id);
// `dallobj`: delete every object with that id.
void seam_dallobj(u16 id);

// What the stand-ins were asked to do, in order (for tests until the real routines land).
std::vector<std::string>& seam_log();

}  // namespace vz
