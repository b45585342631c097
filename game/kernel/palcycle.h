// Palette cycling (a process rotating a run of colours of one palette) and the shape-shifter's
// morphs: loading the art of the form he takes, the loader step his morph scripts call, and his
// automatic turn back after a morph has lasted long enough.
#pragma once

#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

constexpr u16 kPalCycleProcId = 0x12;
// A cycling process keeps its copy of the colours in its own record; no more than this many fit.
constexpr u32 kMaxCycleColours = 80;

#pragma pack(push, 1)
struct PalCycleData : ProcData<PalCycleData, 32> {
  u16 colours[kMaxCycleColours];  // 32
};
#pragma pack(pop)
VZ_PDATA_AT(PalCycleData, colours, 32);

extern const GameArray<i16, 2> l_morph;
extern const GameVar<u32> morph_in_progress, demorph_in_progress, demorph_allowed;
// Where the turn back sleeps between the borrowed form's frames, demorph_in_progress set.
VZ_DECLARE_WAKE(turn_back_frame);
constexpr u32 kMorphMinTicks = 512;

void swpal();  // rA0 palette of rA8
inline void swpal(u32 palette) {
  rA0 = palette;
  swpal();
}
// rA10 palette id, rA11 first:count:ticks-per-step:- packed from the top byte down.
VZ_DECLARE(cycle_forward);
VZ_DECLARE(pemrypal_stuff);
void check_morph_load_a0();  // rA0 character id
inline void check_morph_load_a0(u32 character) {
  rA0 = character;
  check_morph_load_a0();
}
void check_morph_load_round();  // rA0 a player's character, rA14 the other's
inline void check_morph_load_round(u32 character, u32 other) {
  rA0 = character;
  rA14 = other;
  check_morph_load_round();
}
VZ_DECLARE(morph_loader);    // script call: rA9 past the call
void morph_load_target();    // target id: word 2 of the process stack
void am_i_xerin();           // -> rC
void back_to_xerin_check();  // may leave the caller for back_to_xerin_form
VZ_DECLARE(back_to_xerin_form);

}  // namespace vz
