// Explosions and piece lists: data-driven bursts of pieces that fly under gravity, bounce,
// splash or lie where they land, the multi-part explosion pictures, body splats, sparks and
// smoke puffs, globs, rubble, body parts, blood and the other throwers of the effect table.
//
// A piece list is a run of 28-byte groups in game memory: i16 count (0 ends the list), i16 dx,
// i16 dy, u16 gravity (fraction of a pixel), then the 20-byte piece row: u32 first frame, u32
// script, i16 x range (bit 0: also a twin flying the other way), i16 x base, i16 y range, i16 y
// base (speeds are range and base x 256), i16 ticks a frame, i16 landing kind (0-6).
#pragma once

#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// Process ids of the effects' pieces and children.
constexpr u16 kPieceId = 0x114, kSubPieceId = 0x113, kFxChildId = 0x201, kSmallBlastId = 0x10B,
              kGroundBlastId = 0x10D, kFreezeBlastId = 0x11B, kPuffMakerId = 0x18, kSparkId = 0x19;

constexpr u32 kPieceGroupBytes = 28;
constexpr u32 kPieceTwinBit = 1;
constexpr u32 kLandings = 7;

#pragma pack(push, 1)
// A flying piece's process: its ground line and landing kind; the rate cells and the shaken
// object are where the animation and shake helpers keep them in every process.
struct PieceData : ProcData<PieceData, 64> {
  u8 pad32[26];
  i16 panirate;   // 58
  i16 panicount;  // 60
  u8 pad62[2];
  i16 pground;  // 64: the ground line, whole pixels
  u8 pad66[4];
  u32 pshake_obj;  // 70
  i16 planding;    // 74: landing kind
  i16 pbounces;    // 76: landings so far
  i16 psplash;     // 78: ticks a frame of a glob's splash
  u8 pad80[2];
  u32 ptickrtn;  // 82: the falling routines' tick routine (kept clear of the stack)
};
#pragma pack(pop)
VZ_PDATA_AT(PieceData, panirate, 58);
VZ_PDATA_AT(PieceData, pground, 64);
VZ_PDATA_AT(PieceData, pshake_obj, 70);
VZ_PDATA_AT(PieceData, planding, 74);
VZ_PDATA_AT(PieceData, pbounces, 76);
VZ_PDATA_AT(PieceData, psplash, 78);

// Declares the process-data layouts of the effects' processes (start-up).
void declare_effect_kinds();

// The piece lists of the game.
extern const GameArray<u8, kPieceGroupBytes * 5 + 2> pieces_body;   // P: effects 21, 24, 27, 34, 38
extern const GameArray<u8, kPieceGroupBytes * 5 + 2> pieces_wide;   // 45
extern const GameArray<u8, kPieceGroupBytes * 5 + 2> pieces_low;    // 44
extern const GameArray<u8, kPieceGroupBytes * 3 + 2> pieces_small;  // 46
extern const GameArray<u8, kPieceGroupBytes * 4 + 2> pieces_spin;   // 37
extern const GameArray<u8, kPieceGroupBytes * 4 + 2> pieces_stab;   // 36
extern const GameArray<u8, kPieceGroupBytes * 4 + 2> pieces_sinking;    // 26
extern const GameArray<u8, kPieceGroupBytes * 5 + 2> pieces_vanishing;  // 51
extern const GameArray<u8, kPieceGroupBytes * 3 + 2> pieces_debris;     // 2

// Walks the list rA11 from the source object rA9 and spawns every piece in this tick (entered
// with jsrp; does not sleep). Registers are kept.
VZ_DECLARE(explode_pieces);
void explode_pieces_now();
// One piece of the row at rA6 (the group's row, 8 bytes in) at whole-pixel rA4 (x), rA5 (y) with
// gravity rA3; rA2 = 1 for the twin. Registers are kept.
void spawn_1_piece();
VZ_DECLARE(piece_process);  // rA8 piece, rA9 script, rA10 rate, rA11 gravity
// Flies rA8 under gravity rA11, stepping its script rA9, until it reaches the process's ground
// line (jsrp).
VZ_DECLARE(piece_fly);
VZ_DECLARE(sub_piece_process);

// Starts a process at `at` with id `id` for the object `o` (its rA8; rA9..rA11 the caller's) and
// puts the object in the main list; without a process the object goes back to the pool. Answers
// the process or 0. Registers are kept.
u32 start_with_object(u32 o, u16 id, u32 at);

// A body splat child (id 0x201): rA8 the source, rA10 the offset (y high, x low), rA11 the depth.
VZ_DECLARE(body_splat);
// Starts `count` body splats on rA8 at the packed offsets `offsets`, at `depth`.
void start_splats(const u32* offsets, u32 count, u32 depth);

}  // namespace vz
