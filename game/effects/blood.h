// Blood: short-lived effect processes that draw the drops, spurts, gushes and splats of one of
// fourteen kinds on a bleeding fighter. Pure display: nothing of a fighter's state depends on
// it, and the no-blood option switches it off at the one entry (create_blood_proc, declared with
// spray_blood below).
#pragma once

#include "game/kernel/fighter_services.h"
#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

// rA0 = blood type 0..13, rA8 = the object it comes from: a blood process (id 0x201) unless
// blood is switched off. Plain call.
VZ_DECLARE(create_blood_proc);
// create_blood_proc of type `type` on rA8, registers kept.
inline void spray_blood(u32 type) {
  u32 s0 = rA0;
  rA0 = type;
  call(a_create_blood_proc);
  rA0 = s0;
}
// The palette of a fighter's body-explosion splats, by character id.
extern const GameArray<i16, kCharacters> ochar_bldxpld_palettes;

constexpr u32 kBloodTypes = 14;
constexpr u16 kBloodId = 0x201, kBloodSoundId = 0x100;

// The table the next blood object takes its palette from (one of the two below).
extern const GameVar<u32> blood_table_addr;
// Palette numbers by character id: ordinary blood, shredding drips (the splat palettes of the
// exploding bodies are below).
extern const GameArray<i16, kCharacters> ochar_blood_palettes;
extern const GameArray<i16, kCharacters> ochar_drip_palettes;
// Where a gush starts from the line-up point, by character id: dx low half, dy high half.
extern const GameArray<u32, kCharacters> ochar_gush_offsets;
// The start routine of each blood type.
extern const GameArray<u32, kBloodTypes> blood_types;

// The blood scripts (frames of the effects' art).
extern const GameArray<u32, 8> a_blood_gush;
extern const GameArray<u32, 13> a_blood_spurt;
extern const GameArray<u32, 16> shred_drip_script;  // a_shred_drip
extern const GameArray<u32, 9> a_blood_mist;
extern const GameArray<u32, 9> a_blood_drop;
extern const GameArray<u32, 14> blood_drop_scripts_run;
extern const GameArray<u32, 4> blood_drop_scripts;  // entries 0..3 into the run
extern const GameArray<u32, 14> a_pork;

// A sprayed drop's six parameters, in its process data.
#pragma pack(push, 1)
struct BloodSprayData : ProcData<BloodSprayData, 64> {
  u32 x_range;   // 32
  u32 x_base;    // 36
  u32 y_range;   // 40
  u32 y_base;    // 44
  u32 position;  // 48: dy high half, dx low half
  u32 look;      // 52: ticks a frame high half, blood_drop_scripts entry low half
};
#pragma pack(pop)
VZ_PDATA_AT(BloodSprayData, position, 48);
VZ_PDATA_AT(BloodSprayData, look, 52);

// One shredding drip (started by type 13).
VZ_DECLARE(shred_drip);
// Entered with jsrp: rA0 ticks a frame, rA9 script, rA10 gravity; flies the object rA8 until it
// lands (falling, at ground_y - 16 or below) and stops it.
VZ_DECLARE(blood_fly);
// Entered with jsrp: rA10 volleys of a forward and a backward drop, parameters in rA0..rA5 as in
// BloodSprayData.
VZ_DECLARE(blood_spray);

}  // namespace vz
