// Building blocks the finishing scripts share: the tongue set, the cut-up body, the launched and
// dropped victim, the hand-made fall, the crushing step, the rising effect, the head palette and
// the two-on-two removal.
#pragma once

#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/types.h"

namespace vz {

// Process ids of the finishing scripts' helpers: body pieces, blood, skeletons, screams (0x201);
// the remains and object processes (8).
constexpr u16 kPieceProcId = 0x201, kFinishObjProcId = 8;

// Cells of a fighter process during a finishing move, in its move cells: the attacker's tongue
// and grab objects, the victim's first cut-up piece and the launch-and-drop flag.
inline u32 tongue_slot(u32 p) { return pdata<FighterData>(p).pcell8; }
inline void set_tongue_slot(u32 p, u32 o) { pdata<FighterData>(p).pcell8 = o; }
inline u32 grab_slot(u32 p) { return pdata<FighterData>(p).pcell9; }
inline void set_grab_slot(u32 p, u32 o) { pdata<FighterData>(p).pcell9 = o; }
inline u32 first_piece_slot(u32 p) { return pdata<FighterData>(p).pweapon; }
inline void set_first_piece_slot(u32 p, u32 o) { pdata<FighterData>(p).pweapon = o; }
inline u16 drop_flag(u32 p) { return pdata<FighterData>(p).pcount_word; }
inline void set_drop_flag(u32 p, u16 f) { pdata<FighterData>(p).pcount_word = f; }

// Where a skeleton stands on the victim, by his character: x low half, y high half.
extern const GameArray<u32, kCharacters> ochar_skel_offsets;
// x offset of the dropped victim on the attacker, by the victim's character.
extern const GameArray<i16, kCharacters> ochar_drop_xoffs;

// Where a grab object waits out of sight.
constexpr i32 kGrabParkedY = 0x5000;

// The tongue set (attacker's process; process calls).
VZ_DECLARE(tongue_out_ani);
VZ_DECLARE(tongue_out_short);
VZ_DECLARE(tongue_extend_ani);
VZ_DECLARE(tongue_in_ani);   // rA8 the grab object, rA9 its script, rA10 the piece (0: none)
VZ_DECLARE(tongue_eat_ani);  // rA9 the grab object's script, rA10 the first piece -> rA10 the next
// Victim routines.
VZ_DECLARE(r_cut_into_pieces);
VZ_DECLARE(r_launch_drop_stab);    // flag 0
VZ_DECLARE(r_launch_drop_stab_2);  // flag 1: dropped 88 px further and stopped higher
// Process call: rA8 object, rA1 starting y velocity, rA10 gravity a tick.
VZ_DECLARE(gravity_ani_ysize);
#define VZ_GRAVITY_ANI_YSIZE(yvel, gravity) \
  do {                                      \
    ::vz::rA1 = (yvel);                     \
    ::vz::rA10 = (gravity);                 \
    VZ_JSRP(::vz::a_gravity_ani_ysize);     \
  } while (0)
// Process call from the attacker: rA6 pixels the victim sinks.
VZ_DECLARE(chop_off_his_height);
// Process (id 0x100): rA8 the object to sit on, rA9 the script.
VZ_DECLARE(spawn_rising_effect);
// Plain call: rA8 the object to colour, rA11 the object whose character picks the palette.
void pick_head_pal();
// The same from the ripped bodies' palettes.
void pick_grisk_pal();
// Process call: rA0 bursts of blood drips (effect 25, rA10's blood) around rA8, 48 ticks each.
VZ_DECLARE(skeleton_blood_bursts);

// A helper process of `id` at `at` from the current one, with its rA8..rA11 and opponent cells
// (0: the pool is full).
u32 finish_helper_proc(u16 id, u32 at);
// rA8 the victim (his process current): his cut-up pieces made where he stands, chained, the
// first in his first-piece cell (0: none made); rA8 kept.
void chain_cutup_pieces();

// One piece of the victim's cut-up list: a single object of frame `ref` on the victim rA10 with
// his object id, the piece palette and depth z, inserted -> rA8 the piece (0: pool full).
void make_cutup_piece(u32 ref, i32 z);

}  // namespace vz
