// Process data by kind of process. Bytes 32-223 of a process record mean different things to a
// fighter's control process, a switch process, an effect and so on; each kind declares its
// layout here as a packed struct placed at offset 32, with its offsets checked at compile time,
// and the stack reserve it needs below the record's end. declare_kind sets the kind's stack
// floor so the process stack can never grow down into the layout.
//
//   struct EffectData : ProcData<EffectData, 64> {  // 64 bytes of stack reserved
//     u32 owner;                                    // 32
//     i16 frames;                                   // 36
//   };
//   VZ_PDATA_AT(EffectData, frames, 36);
//   ...
//   declare_kind<EffectData>(kFxId);                // once, where the kind's code starts up
//   pdata<EffectData>(rA13).frames = 3;
#pragma once

#include <cstddef>

#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"

namespace vz {

// Base of every layout: `Reserve` bytes of process stack kept clear of it.
template <typename Data, u32 Reserve>
struct ProcData {
  static constexpr u32 kStackReserve = Reserve;
};

// Checks that `field` of `Data` sits at record offset `offset`.
#define VZ_PDATA_AT(Data, field, offset)                                  \
  static_assert(::vz::kProcDataStart + offsetof(Data, field) == (offset), \
                #Data "::" #field " is not at record offset " #offset)

// Lock-up 20 for a layout of `size` bytes (`layout` names it) read in a process whose kind keeps
// its stack clear of fewer bytes: the stack may already have overwritten the fields.
[[noreturn]] void pdata_too_big(u32 process, const char* layout, u32 size);

template <typename Data>
const char* layout_name() {
  return __PRETTY_FUNCTION__;  // names Data; pdata_too_big picks it out
}

// The layout of `process`'s data. A kind that declared a layout must have declared room for this
// one (kinds without a declaration are not checked).
template <typename Data>
Data& pdata(u32 process) {
  static_assert(kProcDataStart + sizeof(Data) + Data::kStackReserve <= kProcSize,
                "layout and stack reserve do not fit in a process record");
  const u32 floor = stack_floor(process);
  if (floor > kProcDataStart && floor < kProcDataStart + sizeof(Data)) [[unlikely]]
    pdata_too_big(process, layout_name<Data>(), sizeof(Data));
  return view<Data>(process + kProcDataStart);
}

// Processes of `kind` (any immune bit ignored) keep their stack clear of Data.
template <typename Data>
void declare_kind(u16 kind) {
  set_stack_floor(kind, static_cast<u16>(kProcDataStart + sizeof(Data)));
}

// `process` (created under another kind's id) now carries Data: its stack is kept clear of it.
template <typename Data>
void use_layout(u32 process) {
  set_record_floor(process, static_cast<u16>(kProcDataStart + sizeof(Data)));
}

#pragma pack(push, 1)
// A fighter's control process. Every cell the fighter code names; the move cells are free for
// the move in progress, which keeps in each whatever its own code says (a 16-bit value in the
// low half).
struct FighterData : ProcData<FighterData, 64> {
  u32 pswitch;        // 32: the player's switch word (a computer fighter: its saved continuation)
  u32 pswitch2;       // 36: the same switch word again (a computer fighter: its saved rA10)
  u32 popp_obj;       // 40: the opponent's object
  u16 pans_action;    // 44: the opponent's action word the computer last answered (0 = none)
  u32 popp_proc;      // 46: the opponent's control process
  u32 pslave;         // 50: slave object of the move in progress
  u32 pscript;        // 54: current animation script
  i16 panirate;       // 58: ticks a frame; 0xFFF never advances
  i16 panicount;      // 60: ticks left on the current frame
  i16 paction;        // 62: what the fighter is doing, its category in the high byte
  i16 pground;        // 64: the fighter's integer y when standing
  i16 pflags;         // 66
  i16 pscratch;       // 68: frame counter of some reactions
  u32 pshake_obj;     // 70: move cell 1: the object shake_a8_up moves
  u16 pstrike_time;   // 74: move cell 2: ticks the air strike stays live (after a hit: blocked)
  u16 pair_level;     // 76: the air strike's level
  u32 pbutton_entry;  // 78: move cell 3: the last button entry
  u32 ptickrtn;       // 82: move cell 4: airborne tick routine (only ever a routine or 0)
  u16 pcount_word;    // 86: move cell 5: follow-up window
  u16 pwalk_ani;      // 88: the walk's animation (1 forward, 2 backward)
  u16 pwalk_dir;      // 90: move cell 6: the stick bit that started the walk or run (4, 8)
  u16 pcell6_hi;      // 92: move cell 6's high half (a computer fighter: its saved rA11 with 90)
  u32 pweapon;        // 94: move cell 7: some fighters' weapon or projectile state
  u32 pcell8;         // 98: move cell 8
  u32 pcell9;         // 102: move cell 9
  i16 pstrike;        // 106: strike number of the attack in progress
  i16 plasthit;       // 108: the attacker's action word of the last strike that reached him
  i16 pcombodmg;      // 110: damage taken in the current combo
  u8 pstrguard;       // 112: cleared by every hit
  u8 preactn;         // 113: block reactions chained since the last one finished
  u8 phitcnt;         // 114: hits of the current combo
  u8 pad115[33];      // 115-147: the rest of the data clear_pdata zeroes
};
// A switch process: runs the player's move code, so it carries the fighter's switch word and
// partner, and knows the control process it serves.
struct SwitchData : ProcData<SwitchData, 128> {
  u32 pswitch;  // 32
  u8 pad36[4];
  u32 popp_obj;  // 40
  u8 pad44[2];
  u32 popp_proc;  // 46
  u8 pad50[32];
  u32 pcontrol;  // 82: the player's control process
};
#pragma pack(pop)

VZ_PDATA_AT(FighterData, pswitch, 32);
VZ_PDATA_AT(FighterData, pswitch2, 36);
VZ_PDATA_AT(FighterData, popp_obj, 40);
VZ_PDATA_AT(FighterData, pans_action, 44);
VZ_PDATA_AT(FighterData, popp_proc, 46);
VZ_PDATA_AT(FighterData, pslave, 50);
VZ_PDATA_AT(FighterData, pscript, 54);
VZ_PDATA_AT(FighterData, panirate, 58);
VZ_PDATA_AT(FighterData, panicount, 60);
VZ_PDATA_AT(FighterData, paction, 62);
VZ_PDATA_AT(FighterData, pground, 64);
VZ_PDATA_AT(FighterData, pflags, 66);
VZ_PDATA_AT(FighterData, pscratch, 68);
VZ_PDATA_AT(FighterData, pshake_obj, 70);
VZ_PDATA_AT(FighterData, pstrike_time, 74);
VZ_PDATA_AT(FighterData, pair_level, 76);
VZ_PDATA_AT(FighterData, pbutton_entry, 78);
VZ_PDATA_AT(FighterData, ptickrtn, 82);
VZ_PDATA_AT(FighterData, pcount_word, 86);
VZ_PDATA_AT(FighterData, pwalk_ani, 88);
VZ_PDATA_AT(FighterData, pwalk_dir, 90);
VZ_PDATA_AT(FighterData, pweapon, 94);
VZ_PDATA_AT(FighterData, pcell8, 98);
VZ_PDATA_AT(FighterData, pcell9, 102);
VZ_PDATA_AT(FighterData, pstrike, 106);
VZ_PDATA_AT(FighterData, plasthit, 108);
VZ_PDATA_AT(FighterData, pcombodmg, 110);
VZ_PDATA_AT(FighterData, pstrguard, 112);
VZ_PDATA_AT(FighterData, preactn, 113);
VZ_PDATA_AT(FighterData, phitcnt, 114);
static_assert(kProcDataStart + sizeof(FighterData) == 148,
              "clear_pdata zeroes a fighter's data up to 148");
// A fighter's control process's data: the one description of the fighter fields.
inline FighterData& fighter(u32 process) { return pdata<FighterData>(process); }

// The fields the animation engine and the object utilities keep in whatever process runs them
// (a fighter, an effect, a flying piece, the game process): the fighter layout's offsets. Not
// checked against the kind's room, as every kind that animates shares these offsets.
#pragma pack(push, 1)
struct AnimFields {
  u8 pad32[8];
  u32 popp_obj;  // 40
  u8 pad44[2];
  u32 popp_proc;  // 46
  u32 pslave;     // 50
  u8 pad54[4];
  i16 panirate;   // 58
  i16 panicount;  // 60
  i16 paction;    // 62
  i16 pground;    // 64
  i16 pflags;     // 66
};
#pragma pack(pop)
#define VZ_SAME_AS_FIGHTER(field)                                            \
  static_assert(offsetof(AnimFields, field) == offsetof(FighterData, field), \
                "AnimFields::" #field " is not where the fighter layout keeps it")
VZ_SAME_AS_FIGHTER(popp_obj);
VZ_SAME_AS_FIGHTER(popp_proc);
VZ_SAME_AS_FIGHTER(pslave);
VZ_SAME_AS_FIGHTER(panirate);
VZ_SAME_AS_FIGHTER(panicount);
VZ_SAME_AS_FIGHTER(paction);
VZ_SAME_AS_FIGHTER(pground);
VZ_SAME_AS_FIGHTER(pflags);
#undef VZ_SAME_AS_FIGHTER
inline AnimFields& anim_fields(u32 process) { return view<AnimFields>(process + kProcDataStart); }

VZ_PDATA_AT(SwitchData, pswitch, 32);
VZ_PDATA_AT(SwitchData, popp_obj, 40);
VZ_PDATA_AT(SwitchData, popp_proc, 46);
VZ_PDATA_AT(SwitchData, pcontrol, 82);

// The packed y:x word (y high half, x low half) moved by another: each half adds on its own, a
// carry out of x never reaches y.
constexpr u32 add_yx(u32 a, u32 b) {
  u32 x = (a + b) & 0xFFFF;
  u32 y = ((a >> 16) + (b >> 16)) & 0xFFFF;
  return y << 16 | x;
}

}  // namespace vz
